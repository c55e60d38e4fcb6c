#include "platform/IniFile.h"

#include "platform/SaveFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>
#include <time.h>

namespace {

struct RawFile {
    QByteArray bytes;
    bool exists = false;
};

// Only a regular file is read: opening a pipe or a device named in the settings (a desktop
// file, say) would wait for a writer that never comes. Such a file counts as unreadable, so
// it is never written either.
RawFile load(const QString &path)
{
    RawFile raw;
    if (!QFileInfo(path).isFile())
        return raw;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        raw.bytes = f.readAll();
        raw.exists = true;
    }
    return raw;
}

// One line of the file as a byte range, so a write can keep everything else byte for byte
// (the file may hold bytes that are not UTF-8, and a write must not shift them).
struct Line {
    qsizetype begin = 0;
    qsizetype textEnd = 0; // where CR/LF start
    qsizetype end = 0;     // past the line end characters
};

// Walks the lines of `bytes` from `pos` to `stop`, straight over the bytes: a large file has
// hundreds of thousands of lines and no line becomes a QString unless it is looked at.
class LineCursor {
public:
    LineCursor(QByteArrayView bytes, qsizetype pos, qsizetype stop)
        : m_bytes(bytes), m_pos(pos), m_stop(stop)
    {
    }

    bool next(Line &line)
    {
        if (m_pos >= m_stop)
            return false;
        const qsizetype nl = m_bytes.sliced(0, m_stop).indexOf('\n', m_pos);
        const qsizetype stop = nl < 0 ? m_stop : nl;
        line.begin = m_pos;
        line.textEnd = stop > m_pos && m_bytes[stop - 1] == '\r' ? stop - 1 : stop;
        line.end = nl < 0 ? m_stop : nl + 1;
        m_pos = line.end;
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos;
    qsizetype m_stop;
};

QByteArrayView textOf(QByteArrayView bytes, const Line &l)
{
    return bytes.sliced(l.begin, l.textEnd - l.begin);
}

bool isAscii(QByteArrayView text)
{
    for (const char c : text) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

// Names match without case: both sides are kept case-folded as UTF-8.
std::string foldedName(const QString &name)
{
    return name.trimmed().toCaseFolded().toStdString();
}

std::string foldedName(QByteArrayView raw)
{
    if (!isAscii(raw))
        return foldedName(QString::fromUtf8(raw));
    const QByteArrayView t = raw.trimmed();
    std::string out(t.size(), '\0');
    for (qsizetype i = 0; i < t.size(); ++i)
        out[i] = (t[i] >= 'A' && t[i] <= 'Z') ? char(t[i] + ('a' - 'A')) : t[i];
    return out;
}

// The name between "[" and "]" of a section header line.
std::optional<QByteArrayView> headerName(QByteArrayView text)
{
    const QByteArrayView t = text.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return t.sliced(1, close - 1);
}

bool isBlank(QByteArrayView text)
{
    return isAscii(text) ? text.trimmed().isEmpty() : QString::fromUtf8(text).trimmed().isEmpty();
}

bool isComment(QByteArrayView text)
{
    return text.trimmed().startsWith(';');
}

// Where a section and a key in it sit, found in one pass over the lines.
struct Location {
    std::optional<Line> keyLine;
    std::optional<Line> sectionLine;
    Line lastLineOfSection; // its last line that is not blank
};

// Calls `visit(line, text, header)` on each line in order, `header` holding the section name
// of a header line; stops when `visit` returns false.
template <typename Visit> void forEachLine(QByteArrayView bytes, Visit visit)
{
    LineCursor cursor(bytes, 0, bytes.size());
    Line line;
    while (cursor.next(line)) {
        const QByteArrayView text = textOf(bytes, line);
        if (!visit(line, text, headerName(text)))
            return;
    }
}

// The first section of the name, and the first of two equal keys in it.
Location locate(QByteArrayView bytes, const QString &section, const QString &key)
{
    Location loc;
    const std::string wantSection = foldedName(section);
    const std::string wantKey = foldedName(key);
    bool inSection = false;
    forEachLine(bytes, [&](const Line &line, QByteArrayView text, const auto &name) {
        if (name) {
            if (inSection)
                return false;
            if (foldedName(*name) == wantSection) {
                loc.sectionLine = line;
                loc.lastLineOfSection = line;
                inSection = true;
            }
            return true;
        }
        if (!inSection)
            return true;
        if (!isBlank(text))
            loc.lastLineOfSection = line;
        if (loc.keyLine || isComment(text))
            return true;
        const qsizetype eq = text.indexOf('=');
        if (eq >= 0 && foldedName(text.first(eq)) == wantKey)
            loc.keyLine = line;
        return true;
    });
    return loc;
}

// A hash of a name as it matches: ASCII letters lowered, other text case-folded first.
quint64 foldedHash(QByteArrayView raw)
{
    std::string folded;
    QByteArrayView name = raw.trimmed();
    if (!isAscii(raw)) {
        folded = foldedName(raw);
        name = folded;
    }
    quint64 hash = 14695981039346656037ull; // FNV-1a
    for (const char c : name) {
        hash ^= uchar((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (!isAscii(a) || !isAscii(b))
        return foldedName(a) == foldedName(b);
    a = a.trimmed();
    b = b.trimmed();
    return a.size() == b.size() && qstrnicmp(a.data(), b.data(), a.size()) == 0;
}

// Names (of sections, or of the keys of one section) found without case: an open-addressing
// table over byte ranges of the file, so that a file of 300,000 names costs no allocation per
// name. The first of two equal names wins; each name carries a byte range of its own.
// Offsets are 32-bit: the table stays small, and a settings file is far below 4 GiB.
class NameTable {
public:
    struct Entry {
        quint32 nameBegin;
        quint32 nameSize;
        quint32 payloadBegin;
        quint32 payloadSize;
    };

    NameTable(QByteArrayView bytes, std::vector<Entry> entries)
        : m_bytes(bytes), m_entries(std::move(entries))
    {
        size_t capacity = 16;
        while (capacity < m_entries.size() + m_entries.size() / 2)
            capacity *= 2;
        m_slots.assign(capacity, Slot{});
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const QByteArrayView name = nameOf(m_entries[i]);
            const quint64 hash = foldedHash(name);
            Slot &slot = m_slots[slotOf(name, hash)];
            if (slot.index < 0)
                slot = Slot{quint32(hash >> 32), qint32(i)};
        }
    }

    // The entry of the name, or null.
    const Entry *find(QByteArrayView name) const
    {
        const Slot &slot = m_slots[slotOf(name, foldedHash(name))];
        return slot.index < 0 ? nullptr : &m_entries[size_t(slot.index)];
    }

private:
    struct Slot {
        quint32 tag = 0; // the high half of the name's hash
        qint32 index = -1;
    };

    QByteArrayView nameOf(const Entry &e) const { return m_bytes.sliced(e.nameBegin, e.nameSize); }

    size_t slotOf(QByteArrayView name, quint64 hash) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot &s = m_slots[slot];
            if (s.index < 0 || (s.tag == quint32(hash >> 32) &&
                                sameName(nameOf(m_entries[size_t(s.index)]), name)))
                return slot;
        }
    }

    QByteArrayView m_bytes;
    std::vector<Entry> m_entries;
    std::vector<Slot> m_slots;
};

// A settings file parsed for reading. Sections are found when first asked for, by one scan of
// the headers not yet seen, and remembered; the keys of a section are indexed when the section
// is first asked for. Start-up reads hundreds of keys from a handful of sections, and a large
// file has hundreds of thousands of sections that no read asks for.
class ParsedIni {
public:
    explicit ParsedIni(QByteArray bytes) : m_bytes(std::move(bytes))
    {
        if (m_bytes.size() > qsizetype(std::numeric_limits<quint32>::max()))
            m_scanned = m_bytes.size(); // offsets are 32-bit: such a file holds no section
    }

    const QByteArray &bytes() const { return m_bytes; }

    std::optional<QString> value(const QString &section, const QString &key) const
    {
        const std::lock_guard lock(m_mutex);
        const std::optional<NameTable::Entry> s = sectionNamed(foldedName(section));
        if (!s)
            return std::nullopt;
        const NameTable::Entry *k = keysOf(*s).find(foldedName(key));
        if (!k)
            return std::nullopt;
        return QString::fromUtf8(QByteArrayView(m_bytes).sliced(k->payloadBegin, k->payloadSize));
    }

private:
    // A section header seen: where its line begins, and its name's key.
    struct Header {
        quint32 line;
        quint32 key;
    };
    // A header line read: the name between its brackets (trimmed) and where the next line,
    // the section's body, begins.
    struct HeaderLine {
        QByteArrayView name;
        qsizetype bodyBegin = 0;
    };

    static bool isBlankByte(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    }

    // The line at `line` if it is a header: its first byte past the blanks is "[" and a "]"
    // follows on the line. Only lines that begin with "[" are read here, and those are short:
    // they are walked byte by byte.
    std::optional<HeaderLine> readHeaderLine(qsizetype line) const
    {
        const char *const end = m_bytes.constData() + m_bytes.size();
        const char *p = m_bytes.constData() + line;
        while (p < end && isBlankByte(*p))
            ++p;
        if (p == end || *p != '[')
            return std::nullopt;
        const char *name = p + 1;
        const char *close = name;
        while (close < end && *close != ']' && *close != '\n')
            ++close;
        if (close == end || *close != ']')
            return std::nullopt;
        const auto *nl = static_cast<const char *>(std::memchr(close, '\n', size_t(end - close)));
        const qsizetype bodyBegin = nl ? nl + 1 - m_bytes.constData() : m_bytes.size();
        while (name < close && isBlankByte(*name))
            ++name;
        while (close > name && isBlankByte(close[-1]))
            --close;
        return HeaderLine{QByteArrayView(name, close), bodyBegin};
    }

    // A name reduced to its length and first letter (lowered), which the headers seen are
    // compared by before their names are: a large file has hundreds of thousands of headers
    // and start-up asks for a handful of names. A name that is not ASCII may fold to another
    // length: it has the key Unfolded, which only a full comparison can match.
    static constexpr quint32 Unfolded = 0xFFFFFFFF;
    static quint32 keyOf(QByteArrayView name)
    {
        uchar high = 0;
        for (const char c : name)
            high |= uchar(c);
        if (high >= 0x80)
            return Unfolded;
        const char first = name.isEmpty() ? '\0' : name[0];
        return quint32(name.size()) << 8 |
               uchar((first >= 'A' && first <= 'Z') ? first + ('a' - 'A') : first);
    }

    static bool matches(QByteArrayView name, const std::string &folded)
    {
        if (!isAscii(name))
            return foldedName(name) == folded;
        if (size_t(name.size()) != folded.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char c = name[i];
            if (((c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c) != folded[size_t(i)])
                return false;
        }
        return true;
    }

    // Reads headers on from where the last scan stopped; false at the end of the file. The
    // scan goes from one "[" to the next: the lines between, most of a large file, cost
    // nothing of their own.
    bool scanNextHeader() const
    {
        // Room for the most headers the file can hold (one a line of "[]"), so the list never
        // moves: only the part used is ever touched.
        if (m_scanned == 0)
            m_headers.reserve(size_t(m_bytes.size() / 3 + 1));
        const char *const bytes = m_bytes.constData();
        const char *const end = bytes + m_bytes.size();
        const char *const start = bytes + m_scanned; // where a line begins
        for (const char *p = start; p < end; ++p) {
            p = static_cast<const char *>(std::memchr(p, '[', size_t(end - p)));
            if (!p)
                break;
            const char *lineBegin = p;
            while (lineBegin > start && isBlankByte(lineBegin[-1]))
                --lineBegin;
            if (lineBegin > start && lineBegin[-1] != '\n')
                continue; // text before the "[": no header
            if (const auto header = readHeaderLine(lineBegin - bytes)) {
                m_headers.push_back({quint32(lineBegin - bytes), keyOf(header->name)});
                m_scanned = header->bodyBegin;
                return true;
            }
        }
        m_scanned = m_bytes.size();
        return false;
    }

    // The section of the header at `index`: its body runs up to the next header's line.
    NameTable::Entry sectionAt(size_t index) const
    {
        if (index + 1 == m_headers.size())
            scanNextHeader();
        const quint32 end =
            index + 1 < m_headers.size() ? m_headers[index + 1].line : quint32(m_bytes.size());
        const HeaderLine h = *readHeaderLine(m_headers[index].line);
        return {quint32(h.name.data() - m_bytes.constData()), quint32(h.name.size()),
                quint32(h.bodyBegin), quint32(end - h.bodyBegin)};
    }

    // The first section of the name, or nothing.
    std::optional<NameTable::Entry> sectionNamed(const std::string &folded) const
    {
        if (const auto asked = m_asked.find(folded); asked != m_asked.end())
            return asked->second;
        const quint32 key = keyOf(folded);
        const auto candidate = [key](const Header &h) { return h.key == key || h.key == Unfolded; };
        std::optional<NameTable::Entry> found;
        for (size_t i = 0;; ++i) {
            i = size_t(std::find_if(m_headers.begin() + qsizetype(i), m_headers.end(), candidate) -
                       m_headers.begin());
            if (i == m_headers.size() && !scanNextHeader())
                break;
            if (candidate(m_headers[i]) &&
                matches(readHeaderLine(m_headers[i].line)->name, folded)) {
                found = sectionAt(i);
                break;
            }
        }
        m_asked.emplace(folded, found);
        return found;
    }

    const NameTable &keysOf(const NameTable::Entry &section) const
    {
        std::unique_ptr<NameTable> &keys = m_keys[section.payloadBegin];
        if (keys)
            return *keys;
        std::vector<NameTable::Entry> entries;
        LineCursor cursor(m_bytes, section.payloadBegin,
                          qsizetype(section.payloadBegin) + section.payloadSize);
        Line line;
        while (cursor.next(line)) {
            const QByteArrayView text = textOf(m_bytes, line);
            const qsizetype eq = text.indexOf('=');
            if (eq >= 0 && !isComment(text))
                entries.push_back({quint32(line.begin), quint32(eq), quint32(line.begin + eq + 1),
                                   quint32(text.size() - eq - 1)});
        }
        keys = std::make_unique<NameTable>(m_bytes, std::move(entries));
        return *keys;
    }

    QByteArray m_bytes;
    mutable std::mutex m_mutex;
    // The headers seen so far, in file order, with the offsets of their lines.
    mutable std::vector<Header> m_headers;
    mutable qsizetype m_scanned = 0; // where the scan for headers goes on
    // The sections asked for by folded name, found or not.
    mutable std::unordered_map<std::string, std::optional<NameTable::Entry>> m_asked;
    // The keys of the sections asked for, by the section's body offset.
    mutable std::unordered_map<quint32, std::unique_ptr<NameTable>> m_keys;
};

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

// File time stamps are coarse (a few ms): a file changed again within that time may keep its
// stamp. A cached parse is trusted on its stamp alone only when the file's time is older than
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

// The file as it is now, parsed once and kept while the file does not change.
std::shared_ptr<const ParsedIni> parsedFile(const QString &path)
{
    struct Cached {
        FileStamp stamp;
        qint64 parsedAtNs = 0;
        std::shared_ptr<const ParsedIni> parsed;
    };
    static std::mutex mutex;
    static QHash<QString, Cached> cache;

    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp)
        return nullptr;
    std::shared_ptr<const ParsedIni> candidate;
    {
        const std::lock_guard lock(mutex);
        const auto it = cache.constFind(path);
        if (it != cache.constEnd() && it->stamp == *stamp) {
            if (nanoseconds(stamp->modified) + StampTrustNs < it->parsedAtNs)
                return it->parsed;
            candidate = it->parsed;
        }
    }
    const qint64 readAt = nowNs();
    RawFile raw = load(path);
    if (!raw.exists)
        return nullptr;
    if (candidate && raw.bytes == candidate->bytes())
        return candidate;
    auto parsed = std::make_shared<const ParsedIni>(std::move(raw.bytes));
    const std::lock_guard lock(mutex);
    if (cache.size() > 8)
        cache.clear();
    cache.insert(path, Cached{*stamp, readAt, parsed});
    return parsed;
}

std::optional<QString> valueIn(const QString &path, const QString &section, const QString &key)
{
    const auto parsed = parsedFile(path);
    return parsed ? parsed->value(section, key) : std::nullopt;
}

// Sets one key in `bytes`: the value of its first line, a new line at the end of its section,
// or a new section at the end of the file.
void setValue(QByteArray &bytes, const QByteArray &newline, const QString &section,
              const QString &key, const QString &value)
{
    const Location loc = locate(bytes, section, key);
    if (loc.keyLine) {
        const Line &l = *loc.keyLine;
        const qsizetype valueBegin = bytes.indexOf('=', l.begin) + 1;
        bytes.replace(valueBegin, l.textEnd - valueBegin, value.toUtf8());
    } else if (loc.sectionLine) {
        QByteArray insert = (key + "=" + value).toUtf8() + newline;
        const qsizetype at = loc.lastLineOfSection.end;
        if (at == bytes.size() && !bytes.isEmpty() && !bytes.endsWith('\n'))
            insert.prepend(newline);
        bytes.insert(at, insert);
    } else {
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += newline;
        bytes += ("[" + section + "]").toUtf8() + newline + (key + "=" + value).toUtf8() + newline;
    }
}

// A write the file would read back under another section or key, or as several lines.
bool changesStructure(const QString &section, const QString &key, const QString &value)
{
    return !IniFile::fitsOnOneLine(section) || !IniFile::fitsOnOneLine(key) ||
           !IniFile::fitsOnOneLine(value) || section.contains(QLatin1Char(']')) ||
           key.contains(QLatin1Char('='));
}

QString intText(qint64 value)
{
    return QString::number(value);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::readString(const QString &section, const QString &key, const QString &def,
                            int maxChars) const
{
    QString value = valueIn(m_path, section, key).value_or(def);
    if (maxChars >= 0 && value.size() > maxChars)
        value.truncate(maxChars);
    return value;
}

qint64 IniFile::readInt(const QString &section, const QString &key, qint64 def) const
{
    const std::optional<QString> found = valueIn(m_path, section, key);
    return found ? parseLeadingInt(*found) : def;
}

int IniFile::readLong(const QString &section, const QString &key, int def) const
{
    return int(std::clamp<qint64>(readInt(section, key, def), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return valueIn(m_path, section, key).has_value();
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
    return writeStrings(section, {{key, value}});
}

bool IniFile::writeStrings(const QString &section, const QList<KeyValue> &values)
{
    QList<Batch::Write> writes;
    for (const KeyValue &kv : values)
        writes.append({section, kv.first, kv.second});
    return writeAll(writes);
}

bool IniFile::fitsOnOneLine(QStringView value)
{
    return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
}

bool IniFile::writeAll(const QList<Batch::Write> &writes)
{
    m_lastWriteRefused = std::any_of(writes.begin(), writes.end(), [](const Batch::Write &w) {
        return changesStructure(w.section, w.key, w.value);
    });
    if (m_lastWriteRefused)
        return false;
    const RawFile raw = load(m_path);
    if (!raw.exists && QFileInfo::exists(m_path))
        return false; // there but unreadable: writing now would throw its other keys away
    const QByteArray newline = raw.bytes.contains("\r\n") || !raw.exists ? "\r\n" : "\n";
    QByteArray out = raw.bytes;
    for (const Batch::Write &w : writes)
        setValue(out, newline, w.section, w.key, w.value);
    return save(out);
}

void IniFile::Batch::writeString(const QString &section, const QString &key, const QString &value)
{
    m_writes.append({section, key, value});
}

void IniFile::Batch::writeInt(const QString &section, const QString &key, qint64 value)
{
    writeString(section, key, intText(value));
}

void IniFile::Batch::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, boolText(value));
}

bool IniFile::Batch::commit()
{
    const QList<Write> writes = std::exchange(m_writes, {});
    return writes.isEmpty() || m_file.writeAll(writes);
}

bool IniFile::save(const QByteArray &bytes)
{
    QSaveFile file(m_path);
    QString reason;
    return saveWhole(file, bytes, reason);
}

QStringList IniFile::keys(const QString &section) const
{
    const QByteArray bytes = load(m_path).bytes;
    const std::string want = foldedName(section);
    QStringList out;
    bool inSection = false;
    forEachLine(bytes, [&](const Line &, QByteArrayView text, const auto &name) {
        const qsizetype eq = text.indexOf('=');
        if (name)
            inSection = foldedName(*name) == want;
        else if (inSection && eq >= 0 && !isComment(text))
            out << QString::fromUtf8(text.first(eq)).trimmed();
        return true;
    });
    return out;
}

QStringList IniFile::sections() const
{
    const QByteArray bytes = load(m_path).bytes;
    QStringList out;
    forEachLine(bytes, [&](const Line &, QByteArrayView, const auto &name) {
        if (name)
            out << QString::fromUtf8(*name).trimmed();
        return true;
    });
    return out;
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    RawFile raw = load(m_path);
    const Location loc = locate(raw.bytes, section, key);
    if (!loc.keyLine)
        return true;
    const Line &l = *loc.keyLine;
    return save(raw.bytes.remove(l.begin, l.end - l.begin));
}

bool IniFile::deleteSection(const QString &section)
{
    RawFile raw = load(m_path);
    const Location loc = locate(raw.bytes, section, QString());
    if (!loc.sectionLine)
        return true;
    // The section runs to the next section's header (blank lines before it stay).
    const qsizetype begin = loc.sectionLine->begin;
    const qsizetype end = loc.lastLineOfSection.end;
    return save(raw.bytes.remove(begin, end - begin));
}

bool IniFile::writeInt(const QString &section, const QString &key, qint64 value)
{
    return writeString(section, key, intText(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, boolText(value));
}

QStringList IniFile::lines() const
{
    const QByteArray bytes = load(m_path).bytes;
    QStringList out;
    LineCursor cursor(bytes, 0, bytes.size());
    Line line;
    while (cursor.next(line))
        out << QString::fromUtf8(textOf(bytes, line));
    return out;
}
