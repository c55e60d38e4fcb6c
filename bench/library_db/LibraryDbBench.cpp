// The song grid over a 100,000-song database, without a window: (a) opening the default
// record source up to its first rows, (b) sorting by Name and by Author, both ways, (c) the
// count of the status line. Beside each figure, `cli_ms` is the sqlite3 command-line tool
// running the same SQL on the same file (output to /dev/null): the floor, process start
// included. For (a) and (b) that SQL is the pass over the IDs, the bulk of the work; the
// grid then reads the rows in view by ID.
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

#include <algorithm>
#include <random>

namespace {

constexpr int SongCount = 100000;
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

class BenchDatabase {
public:
    BenchDatabase()
    {
        m_path = m_dir.path() + "/bench.zdb";
        const QString templ = AppFolder::dataFolder() + "seed/Database.new";
        if (!QFile::copy(templ, m_path))
            qFatal("no template at %s", qPrintable(templ));
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        fill();
    }
    const QString &path() const { return m_path; }

private:
    void fill()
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
        for (int i = 0; i < SongCount; ++i) {
            const QString title = pick(rng, 1 + int(rng() % 4)) + QString(" %1").arg(i);
            const QString author = authors[int(rng() % AuthorCount)];
            db->exec("INSERT INTO [All Songs] (Name, Author, Transpose, ITempo, IVolume, "
                     "MelodyCh, MutedCh, Category, Codes, Quality, MidiFile) "
                     "VALUES (?, ?, ?, 0, 0, 0, '', ?, 'K', ?, ?)",
                     {title, author, int(rng() % 13) - 6, categories[int(rng() % CategoryCount)],
                      int(rng() % 6), QString("/songs/%1/%2.kar").arg(author, title)});
        }
        if (DbError e = db->commit())
            qFatal("%s", qPrintable(e.description));
    }

    QTemporaryDir m_dir;
    QString m_path;
};

BenchDatabase &database()
{
    static BenchDatabase db;
    return db;
}

// Median wall time of the sqlite3 tool running `sql`, in ms; -1 when the tool is missing.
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

void OpenFirstRows(benchmark::State &state)
{
    RecordSource source;
    source.setDatabaseName(database().path());
    source.setRecordSource(DefaultRecordSource());
    for (auto _ : state) {
        if (DbError e = source.refresh())
            state.SkipWithError(qPrintable(e.description));
        benchmark::DoNotOptimize(source.model().fieldText(0, SongField::Name));
    }
    state.counters["rows"] = double(source.model().rowCount());
    QString sql;
    source.database()->idsStatement(DefaultRecordSource(), "ID", {}, sql);
    state.counters["cli_ms"] = cliMilliseconds(sql);
}

void Sort(benchmark::State &state, const QString &column, bool descending)
{
    RecordSource source;
    source.setDatabaseName(database().path());
    source.setRecordSource(DefaultRecordSource());
    source.refresh();
    for (auto _ : state) {
        if (DbError e = source.sort(column, descending))
            state.SkipWithError(qPrintable(e.description));
        benchmark::DoNotOptimize(source.model().fieldText(0, SongField::Name));
    }
    QString sql;
    source.database()->idsStatement(DefaultRecordSource(), "ID", {column, descending}, sql);
    state.counters["cli_ms"] = cliMilliseconds(sql);
}

void Count(benchmark::State &state)
{
    RecordSource source;
    source.setDatabaseName(database().path());
    source.setRecordSource(DefaultRecordSource());
    source.refresh();
    qint64 rows = 0;
    for (auto _ : state) {
        if (DbError e = source.count(rows))
            state.SkipWithError(qPrintable(e.description));
    }
    state.counters["rows"] = double(rows);
    QString sql;
    source.database()->countStatement(DefaultRecordSource(), sql);
    state.counters["cli_ms"] = cliMilliseconds(sql);
}

void configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    database(); // build the file before any timing
    configure(benchmark::RegisterBenchmark("a_OpenFirstRows", OpenFirstRows));
    configure(benchmark::RegisterBenchmark("b_Sort/Name", Sort, QString("Name"), false));
    configure(benchmark::RegisterBenchmark("b_Sort/Name_desc", Sort, QString("Name"), true));
    configure(benchmark::RegisterBenchmark("b_Sort/Author", Sort, QString("Author"), false));
    configure(benchmark::RegisterBenchmark("b_Sort/Author_desc", Sort, QString("Author"), true));
    configure(benchmark::RegisterBenchmark("c_Count", Count));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
