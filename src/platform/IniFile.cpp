#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <memory>
#include <mutex>
#include <optional>

#include <sys/stat.h>
#include <time.h>

namespace {

struct RawFile {
    QByteArray bytes;
    bool exists = false;
};

RawFile load(const QString &path)
{
    RawFile raw;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        raw.bytes = f.readAll();
        raw.exists = true;
    }
    return raw;
}

// One line of the file with its byte range, so a write can keep everything else byte for byte.
struct Line {
    QString text; // without CR/LF
    qsizetype begin = 0;
    qsizetype textEnd = 0; // where CR/LF start; bytes, not characters: the file may hold
                           // bytes that are not UTF-8, and a write must not shift them
    qsizetype end = 0;     // past the line end characters
};

QList<Line> split(const QByteArray &bytes)
{
    QList<Line> out;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', pos);
        qsizetype stop = nl < 0 ? bytes.size() : nl;
        qsizetype textEnd = stop;
        if (textEnd > pos && bytes[textEnd - 1] == '\r')
            --textEnd;
        Line l;
        l.text = QString::fromUtf8(bytes.mid(pos, textEnd - pos));
        l.begin = pos;
        l.textEnd = textEnd;
        l.end = nl < 0 ? bytes.size() : nl + 1;
        out << l;
        pos = l.end;
    }
    return out;
}

std::optional<QString> sectionName(const QString &line)
{
    QString t = line.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool isComment(const QString &line)
{
    return line.trimmed().startsWith(';');
}

// Where a key sits: the line index of the key (or -1), and the last line of its section.
struct Location {
    int keyLine = -1;
    int sectionLine = -1;
    int lastLineOfSection = -1;
};

Location locate(const QList<Line> &lines, const QString &section, const QString &key)
{
    Location loc;
    const QString wantSection = section.trimmed();
    const QString wantKey = key.trimmed();
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &text = lines[i].text;
        if (auto name = sectionName(text)) {
            if (loc.sectionLine >= 0 && inSection)
                inSection = false;
            if (loc.sectionLine < 0 && name->compare(wantSection, Qt::CaseInsensitive) == 0) {
                loc.sectionLine = i;
                loc.lastLineOfSection = i;
                inSection = true;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!text.trimmed().isEmpty())
            loc.lastLineOfSection = i;
        if (isComment(text) || loc.keyLine >= 0)
            continue;
        qsizetype eq = text.indexOf('=');
        if (eq < 0)
            continue;
        if (text.left(eq).trimmed().compare(wantKey, Qt::CaseInsensitive) == 0)
            loc.keyLine = i;
    }
    return loc;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

namespace {

// Every key of a file, parsed once: the first section of each name, the first of two equal
// keys in it, names case-folded. Start-up reads hundreds of keys; re-reading and re-splitting
// the whole file for each made a large file take seconds.
struct KeyIndex {
    // "section" U+001F "key", both case-folded: one table, however many sections.
    QHash<QString, QString> values;
};

QString indexKey(const QString &section, const QString &key)
{
    return section + QChar(0x1F) + key;
}

// What a file is now: a write through a save file makes a new inode, an outside edit a new
// time stamp or size.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

std::shared_ptr<const KeyIndex> buildIndex(const QByteArray &bytes)
{
    auto index = std::make_shared<KeyIndex>();
    QSet<QString> seenSections;
    QString current;
    bool inSection = false;
    // Straight over the bytes: a large file has hundreds of thousands of lines.
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', pos);
        const qsizetype next = nl < 0 ? bytes.size() : nl + 1;
        qsizetype stop = nl < 0 ? bytes.size() : nl;
        if (stop > pos && bytes[stop - 1] == '\r')
            --stop;
        const QByteArrayView raw = QByteArrayView(bytes).sliced(pos, stop - pos);
        pos = next;
        const QByteArrayView line = raw.trimmed();
        if (line.startsWith('[') && line.contains(']')) {
            current = QString::fromUtf8(line.sliced(1, line.indexOf(']') - 1)).trimmed()
                          .toCaseFolded();
            inSection = !seenSections.contains(current); // the first section of a name wins
            seenSections.insert(current);
            continue;
        }
        if (!inSection || line.startsWith(';'))
            continue;
        const qsizetype eq = raw.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = indexKey(
            current, QString::fromUtf8(raw.first(eq)).trimmed().toCaseFolded());
        if (!index->values.contains(key))
            index->values.insert(key, QString::fromUtf8(raw.sliced(eq + 1)));
    }
    return index;
}

// File time stamps are coarse (a few ms): a file changed again within that time may keep its
// stamp. A cached index is trusted on its stamp alone only when the file's time is older than
// the parse by more than this; a younger file is compared byte for byte.
constexpr qint64 StampTrustNs = 2'000'000'000;

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 nowNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

// The index of the file as it is now, kept while the file does not change.
std::shared_ptr<const KeyIndex> indexOf(const QString &path)
{
    struct Cached {
        FileStamp stamp;
        qint64 parsedAtNs = 0;
        QByteArray bytes;
        std::shared_ptr<const KeyIndex> index;
    };
    static std::mutex mutex;
    static QHash<QString, Cached> cache;

    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp)
        return nullptr;
    Cached cached;
    {
        const std::lock_guard lock(mutex);
        const auto it = cache.constFind(path);
        if (it != cache.constEnd() && it->stamp == *stamp) {
            if (nanoseconds(stamp->modified) + StampTrustNs < it->parsedAtNs)
                return it->index;
            cached = *it;
        }
    }
    const qint64 readAt = nowNs();
    RawFile raw = load(path);
    if (!raw.exists)
        return nullptr;
    if (cached.index && raw.bytes == cached.bytes)
        return cached.index;
    auto index = buildIndex(raw.bytes);
    const std::lock_guard lock(mutex);
    if (cache.size() > 8)
        cache.clear();
    cache.insert(path, Cached{*stamp, readAt, raw.bytes, index});
    return index;
}

const QString *findValue(const KeyIndex *index, const QString &section, const QString &key)
{
    if (!index)
        return nullptr;
    const auto k = index->values.constFind(
        indexKey(section.trimmed().toCaseFolded(), key.trimmed().toCaseFolded()));
    return k == index->values.constEnd() ? nullptr : &*k;
}

} // namespace

QString IniFile::readString(const QString &section, const QString &key, const QString &def,
                            int maxChars) const
{
    const auto index = indexOf(m_path);
    const QString *found = findValue(index.get(), section, key);
    QString value = found ? *found : def;
    if (maxChars >= 0 && value.size() > maxChars)
        value.truncate(maxChars);
    return value;
}

qint64 IniFile::readInt(const QString &section, const QString &key, qint64 def) const
{
    const auto index = indexOf(m_path);
    const QString *found = findValue(index.get(), section, key);
    return found ? parseLeadingInt(*found) : def;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const auto index = indexOf(m_path);
    return findValue(index.get(), section, key) != nullptr;
}

qint64 IniFile::parseLeadingInt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    qint64 value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (value < (qint64(1) << 40)) // enough for any setting, no overflow on junk
            value = value * 10 + (text[i].unicode() - '0');
        ++i;
    }
    return negative ? -value : value;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    RawFile raw = load(m_path);
    if (!raw.exists && QFileInfo::exists(m_path))
        return false; // there but unreadable: writing now would throw its other keys away
    QByteArray out = raw.bytes;
    QList<Line> lines = split(raw.bytes);
    Location loc = locate(lines, section, key);
    const QByteArray newline = raw.bytes.contains("\r\n") || !raw.exists ? "\r\n" : "\n";

    if (loc.keyLine >= 0) {
        const Line &l = lines[loc.keyLine];
        qsizetype valueBegin = raw.bytes.indexOf('=', l.begin) + 1;
        out.replace(valueBegin, l.textEnd - valueBegin, value.toUtf8());
    } else if (loc.sectionLine >= 0) {
        const Line &after = lines[loc.lastLineOfSection];
        QByteArray insert = (key + "=" + value).toUtf8() + newline;
        qsizetype at = after.end;
        if (at == out.size() && !out.isEmpty() && !out.endsWith('\n'))
            insert.prepend(newline);
        out.insert(at, insert);
    } else {
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += newline;
        out += ("[" + section + "]").toUtf8() + newline + (key + "=" + value).toUtf8() + newline;
    }

    return save(out);
}

bool IniFile::save(const QByteArray &bytes)
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    bool inSection = false;
    for (const Line &l : split(load(m_path).bytes)) {
        if (auto name = sectionName(l.text)) {
            inSection = name->compare(section.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = l.text.indexOf('=');
        if (inSection && eq >= 0 && !isComment(l.text))
            out << l.text.left(eq).trimmed();
    }
    return out;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Line &l : split(load(m_path).bytes)) {
        if (auto name = sectionName(l.text))
            out << *name;
    }
    return out;
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    RawFile raw = load(m_path);
    const QList<Line> lines = split(raw.bytes);
    const Location loc = locate(lines, section, key);
    if (loc.keyLine < 0)
        return true;
    const Line &l = lines[loc.keyLine];
    return save(raw.bytes.remove(l.begin, l.end - l.begin));
}

bool IniFile::deleteSection(const QString &section)
{
    RawFile raw = load(m_path);
    const QList<Line> lines = split(raw.bytes);
    const Location loc = locate(lines, section, QString());
    if (loc.sectionLine < 0)
        return true;
    // The section runs to the next section's header (blank lines before it stay).
    const qsizetype begin = lines[loc.sectionLine].begin;
    const qsizetype end = lines[loc.lastLineOfSection].end;
    return save(raw.bytes.remove(begin, end - begin));
}

bool IniFile::writeInt(const QString &section, const QString &key, qint64 value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("-1") : QStringLiteral("0"));
}

QStringList IniFile::lines() const
{
    QStringList out;
    RawFile raw = load(m_path);
    for (const Line &l : split(raw.bytes))
        out << l.text;
    return out;
}
