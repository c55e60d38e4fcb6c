// The quick search over a 100,000-song database, one keystroke more each time ("l", "lo",
// "lov", "love"; Name, Author and Category, karaoke only): the time from OK to the grid's
// first rows plus the count of the status line. Goal: under 30 ms per keystroke. Beside it,
// `cli_ms` is the sqlite3 tool running the same statement with SQLite's own LIKE ('%love%').
#include "dbtools/QuickSearch.h"
#include "library/RecordSource.h"
#include "library/SongFields.h"
#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int SongCount = 100000;

const char *const Words[] = {"love", "night", "heart", "dance", "blue",   "fire",  "dream",
                             "rain", "road",  "angel", "baby",  "light",  "river", "moon",
                             "star", "wild",  "home",  "time",  "lonely", "city"};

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

class BenchDatabase {
public:
    BenchDatabase()
    {
        m_path = m_dir.path() + "/bench.zdb";
        if (!QFile::copy(AppFolder::dataFolder() + "seed/Database.new", m_path))
            qFatal("no template");
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        DbError error;
        auto db = openSongDatabase(m_path, error);
        if (!db)
            qFatal("%s", qPrintable(error.description));
        std::mt19937 rng(20240611);
        db->begin();
        for (int i = 0; i < SongCount; ++i)
            db->exec("INSERT INTO [All Songs] (Name, Author, Category, Codes, MidiFile) "
                     "VALUES (?, ?, ?, ?, ?)",
                     {pick(rng, 1 + int(rng() % 4)) + QString(" %1").arg(i),
                      pick(rng, 2) + QString(" %1").arg(i % 2000), pick(rng, 1),
                      rng() % 3 ? "K" : "", QString("/songs/%1.kar").arg(i)});
        if (DbError e = db->commit())
            qFatal("%s", qPrintable(e.description));
    }
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

BenchDatabase &database()
{
    static BenchDatabase db;
    return db;
}

double cliMilliseconds(const QString &sql)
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
        p.start(tool, {"-readonly", database().path(), sql});
        p.waitForFinished(-1);
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void Keystroke(benchmark::State &state, const QString &text)
{
    QuickSearchChoice choice;
    choice.text = text;
    choice.boxes = {1, 1, 1, 0, 1};
    const QString sql = BuildQuickSearchSql(BuildSelectClause(), choice);
    RecordSource source;
    source.setDatabaseName(database().path());
    source.setRecordSource(sql);
    qint64 count = 0;
    for (auto _ : state) {
        if (DbError e = source.refresh()) {
            state.SkipWithError(qPrintable(e.description));
            return;
        }
        source.count(count);
    }
    state.counters["rows"] = double(count);
    QString peer = sql;
    peer.replace('*', '%');
    state.counters["cli_ms"] = cliMilliseconds(peer);
}

} // namespace

BENCHMARK_CAPTURE(Keystroke, l, QStringLiteral("l"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, lo, QStringLiteral("lo"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, lov, QStringLiteral("lov"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Keystroke, love, QStringLiteral("love"))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the data folder is found beside the program
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
