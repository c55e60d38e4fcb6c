#include "support/SongDatabases.h"

#include "platform/AppFolder.h"
#include "platform/db/DbConnection.h"

#include <QElapsedTimer>
#include <QFile>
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

} // namespace

bool copyEmptyDatabase(const QString &path)
{
    if (!QFile::copy(AppFolder::dataFolder() + "seed/Database.new", path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

GeneratedSongDatabase::GeneratedSongDatabase(int songCount)
{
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
    std::mt19937 rng(20240611);
    QStringList authors, categories;
    for (int i = 0; i < AuthorCount; ++i)
        authors << pick(rng, 2) + QString(" %1").arg(i);
    for (int i = 0; i < CategoryCount; ++i)
        categories << pick(rng, 1) + QString(" %1").arg(i);
    db->begin();
    for (int i = 0; i < songCount; ++i) {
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
