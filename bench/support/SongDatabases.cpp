/*
 * Builds song databases and song libraries for the benchmarks from the program's empty template,
 * and times the sqlite3 tool on them. GeneratedSongDatabase copies the template and fills it with
 * rows from a fixed-seed generator in one transaction. GeneratedSongLibrary also writes a MIDI
 * file for each song through SmfWriter and inserts one row per file written. Its content is
 * derived from the song index alone, so a given count gives the same content every time. The
 * timing functions run the tool as a child process and return -1 when it is not on the path.
 */
#include "support/SongDatabases.h"

#include "platform/AppFolder.h"
#include "platform/db/DbConnection.h"
#include "support/SmfWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int AuthorCount = 2000;
constexpr int CategoryCount = 40;

const char *const Words[] = {
    "love",     "night",  "heart",  "dance",    "blue",    "fire",   "dream",    "rain",
    "summer",   "road",   "angel",  "baby",     "light",   "river",  "moon",     "star",
    "wild",     "home",   "time",   "sweet",    "broken",  "golden", "little",   "crazy",
    "lonely",   "silver", "happy",  "midnight", "ocean",   "sunday", "forever",  "tonight",
    "paradise", "memory", "shadow", "thunder",  "whisper", "garden", "mountain", "city"};

// Each call advances rng by `words` draws, so the order of calls fixes every later value.
QString pick(std::mt19937 &rng, int words)
{
    QStringList out;
    for (int i = 0; i < words; ++i) {
        QString w = QString::fromLatin1(Words[rng() % std::size(Words)]);
        w[0] = w[0].toUpper();
        out << w;
    }
    return out.join(' ');
}

// Twenty bytes inside the first sampled block after the text "song <i>": their sum makes up
// for the digits of i and adds i / 60, so that songs of one length (equal i % 60 and digit
// count) never share a checksum and only the stored copies form duplicate groups.
QByteArray sampledTag(int i)
{
    // Example: i = 125 gives digits 8 and i / 60 = 2, so sum = 1000 - 8 + 2 = 994.
    int digits = 0;
    for (int n = i; n > 0; n /= 10)
        digits += n % 10;
    const int sum = 1000 - digits + i / 60; // within 0 .. 20 x 255 for up to 240,000 songs
    QByteArray tag(20, '\0');
    for (int j = 0; j < tag.size(); ++j)
        tag[j] = char(std::clamp(sum - 255 * j, 0, 255));
    return tag;
}

} // namespace

int benchSongCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("ZELVIO_BENCH_SONGS", &ok);
    // A value that is not a number, or is zero or negative, falls back to 100,000.
    return ok && count > 0 ? count : 100000;
}

bool copyEmptyDatabase(const QString &path)
{
    if (!QFile::copy(AppFolder::dataFolder() + "seed/Database.new", path))
        return false;
    // The copy is made owner-writable whatever permissions the template has.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

GeneratedSongDatabase::GeneratedSongDatabase(int songCount)
{
    // Kept between runs in ZELVIO_BENCH_DB_DIR when set: a million songs take a while to write.
    const QString keep = qEnvironmentVariable("ZELVIO_BENCH_DB_DIR");
    if (!keep.isEmpty()) {
        // The count is part of the name, so each count keeps its own file; an existing file is
        // reused without checking its rows.
        m_path = QStringLiteral("%1/songs-%2.zdb").arg(keep).arg(songCount);
        if (QFileInfo::exists(m_path))
            return;
        QDir().mkpath(keep);
        // The fill goes to a .part file that is renamed only after the commit, so an interrupted
        // run never leaves a half-filled file under the final name. A leftover .part is removed
        // first because QFile::copy does not overwrite.
        const QString partial = m_path + QStringLiteral(".part");
        QFile::remove(partial);
        if (!copyEmptyDatabase(partial))
            qFatal("no template at %s", qPrintable(AppFolder::dataFolder() + "seed/Database.new"));
        const QString done = m_path;
        // fill() writes to m_path, so m_path points at the partial file until the rename.
        m_path = partial;
        fill(songCount);
        if (!QFile::rename(partial, done))
            qFatal("cannot keep %s", qPrintable(done));
        m_path = done;
        return;
    }
    // Without the folder, the file lives in m_dir and is deleted with the object.
    m_path = m_dir.path() + "/bench.zdb";
    if (!copyEmptyDatabase(m_path))
        qFatal("no template at %s", qPrintable(AppFolder::dataFolder() + "seed/Database.new"));
    fill(songCount);
}

void GeneratedSongDatabase::fill(int songCount)
{
    DbError error;
    auto db = openSongDatabase(m_path, error);
    if (!db)
        qFatal("%s", qPrintable(error.description));
    // With a fixed seed the rows depend only on songCount. Authors and categories are drawn first,
    // so they also shift every song's draws.
    std::mt19937 rng(20240611);
    QStringList authors, categories;
    for (int i = 0; i < AuthorCount; ++i)
        authors << pick(rng, 2) + QString(" %1").arg(i);
    for (int i = 0; i < CategoryCount; ++i)
        categories << pick(rng, 1) + QString(" %1").arg(i);
    // All inserts go into one transaction; nothing is visible until the commit.
    db->begin();
    for (int i = 0; i < songCount; ++i) {
        // Per song the draws come in this order: word count, words, author, transpose (-6..6),
        // category, quality (0..5). Codes is "K" unless i is a multiple of 3.
        const QString title = pick(rng, 1 + int(rng() % 4)) + QString(" %1").arg(i);
        const QString author = authors[int(rng() % AuthorCount)];
        db->exec("INSERT INTO [All Songs] (Name, Author, Transpose, ITempo, IVolume, "
                 "MelodyCh, MutedCh, Category, Codes, Quality, MidiFile) "
                 "VALUES (?, ?, ?, 0, 0, 0, '', ?, ?, ?, ?)",
                 {title, author, int(rng() % 13) - 6, categories[int(rng() % CategoryCount)],
                  i % 3 ? "K" : "", int(rng() % 6),
                  QString("/songs/%1/%2.kar").arg(author, title)});
    }
    if (DbError e = db->commit())
        qFatal("%s", qPrintable(e.description));
}

double sqliteCliMilliseconds(const QString &path, const QString &sql)
{
    const QString tool = QStandardPaths::findExecutable("sqlite3");
    if (tool.isEmpty())
        return -1;
    std::vector<double> runs;
    // Five runs; after sorting, runs[2] is the median. The exit status is not checked.
    for (int i = 0; i < 5; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(tool, {"-readonly", path, sql});
        p.waitForFinished(-1);
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

GeneratedSongLibrary::GeneratedSongLibrary(int songCount)
{
    m_path = m_dir.path() + "/library.zdb";
    if (!copyEmptyDatabase(m_path))
        qFatal("no template at %s", qPrintable(AppFolder::dataFolder() + "seed/Database.new"));
    DbError error;
    auto db = openSongDatabase(m_path, error);
    if (!db)
        qFatal("%s", qPrintable(error.description));
    // Song i goes to folder i % 1000.
    constexpr int Folders = 1000;
    for (int f = 0; f < Folders; ++f)
        QDir().mkpath(QStringLiteral("%1/songs/%2").arg(m_dir.path()).arg(f));
    // Any open failure or short write ends the program.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    };
    db->begin();
    for (int i = 0; i < songCount; ++i) {
        SmfWriter writer(0);
        SmfTrack &t = writer.addTrack();
        // The text comes before the tag, which places the tag right after "song <i>".
        t.text(0, "song " + QByteArray::number(i));
        t.meta(0, 0x7F, sampledTag(i));
        // Every hundredth song carries a 16,200-byte text event.
        if (i % 100 == 0)
            t.text(0, QByteArray(16200, 'p'));
        if (i % 10 == 0) {
            for (int l = 0; l < 400; ++l)
                t.lyric(30, "la ");
        }
        // Writes i % 60 + 1 notes of 60 ticks each; for example, i = 125 gives 6 notes on pitches
        // 40 to 45.
        for (int n = 0; n <= i % 60; ++n)
            t.noteOn(0, 0, 40 + n, 100).noteOff(60, 0, 40 + n);
        const QByteArray bytes = writer.toBytes();
        const QString folder = QStringLiteral("%1/songs/%2/").arg(m_dir.path()).arg(i % Folders);
        QStringList paths{folder + QStringLiteral("Song %1.mid").arg(i)};
        // Every twentieth song is written a second time, with the same bytes, under a .kar name in
        // the same folder.
        if (i % 20 == 0)
            paths << folder + QStringLiteral("Copy of song %1.kar").arg(i);
        for (const QString &path : paths) {
            write(path, bytes);
            m_files << path;
            // Each file gets its own row; a copy shares its original's Name, Author, Quality and
            // Codes.
            db->exec("INSERT INTO [All Songs] (Name, Author, Transpose, Quality, Codes, MidiFile) "
                     "VALUES (?, ?, 0, ?, ?, ?)",
                     {QStringLiteral("Song %1").arg(i), QStringLiteral("Author %1").arg(i % 2000),
                      i % 6, i % 10 == 0 ? "K" : "", path});
        }
    }
    if (DbError e = db->commit())
        qFatal("%s", qPrintable(e.description));
}

QString GeneratedSongLibrary::copyDatabase(const QString &name) const
{
    const QString path = m_dir.path() + "/" + name;
    // Removed first because QFile::copy fails when the target already exists.
    QFile::remove(path);
    if (!QFile::copy(m_path, path))
        qFatal("cannot copy the database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

double sqliteCliScriptMilliseconds(const QString &path, const QByteArray &script)
{
    const QString tool = QStandardPaths::findExecutable("sqlite3");
    if (tool.isEmpty())
        return -1;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    // The database is opened writable and the script is fed on stdin; closing the write channel
    // sends end of input so the tool exits. This is a single run, not a median.
    p.start(tool, {path});
    p.write(script);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e6;
}
