// The duplicate search over a generated library of 100,000 songs with their own files (5 %
// of them stored twice): the search's build plus grouping, against its floors, a plain loop
// that stats each file and reads its sampled span (walk_ms) and the sqlite3 tool doing the
// same database work (cli_ms). Goal: at most 1.5 x (walk_ms + cli_ms), under 10 s.
// Then the run over the first 1,000 groups with "Delete from DB", its 100 event passes per
// group included, against the sqlite3 tool running the same deletions one statement each.
// Goal: at most 2 x.
#include "core/neighbours/SharedState.h"
#include "dbtools/LibraryLink.h"
#include "dbtools/SongActionChoice.h"
#include "dbtools/SongFileActions.h"
#include "dbtools/duplicates/DuplicateScan.h"
#include "dbtools/duplicates/ShortNameRepair.h"
#include "dbtools/duplicates/frmMidiUtil.h"
#include "library/FileChecksum.h"
#include "platform/db/DbConnection.h"
#include "platform/ui/MessageBoxes.h"
#include "support/CliTiming.h"
#include "support/SongDatabases.h"
#include "support/WidgetBenchMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int GroupsTreated = 1000;

GeneratedSongLibrary &library()
{
    static GeneratedSongLibrary songs;
    return songs;
}

// Answers every box at once: Yes to the run's question, No to the offer to reuse a work table.
class FixedAnswerBoxes : public MessageBoxes {
public:
    explicit FixedAnswerBoxes(Answer answer) : m_answer(answer) { setInstance(this); }
    ~FixedAnswerBoxes() override { setInstance(nullptr); }
    using MessageBoxes::show;
    Answer show(const Box &) override { return m_answer; }

private:
    Answer m_answer;
};

class NoLibrary : public LibraryLink {
public:
    void OpenRecordSource() override {}
    DbError setRecordSource(const QString &) override { return {}; }
    void RifaiCaptionDB() override {}
    void resetGrid() override {}
    bool databaseView() const override { return true; }
    void setDatabaseView() override {}
    RecordSource *dataControl() override { return nullptr; }
    int currentRow() const override { return -1; }
};

void Walk(benchmark::State &state)
{
    for (auto _ : state) {
        qint64 sum = 0;
        char buffer[ChecksumSpan];
        for (const QString &path : library().files()) {
            QFile file(path);
            if (file.size() > 0 && file.open(QIODevice::ReadOnly))
                sum += file.read(buffer, sizeof buffer);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void Scan(benchmark::State &state)
{
    const QString path = library().copyDatabase("scan.zdb");
    FixedAnswerBoxes boxes(MessageBoxes::No); // always built anew
    for (auto _ : state) {
        DuplicateScan scan;
        scan.run(path);
        state.counters["groups"] = double(scan.groups().size());
    }
}

// The same database work by the sqlite3 tool: the songs read in ID order, the work table made
// and filled with the same rows in one transaction, then the grouping query.
void Cli(benchmark::State &state)
{
    const QString source = library().copyDatabase("cli-source.zdb");
    DuplicateScan().run(source);
    DbError error;
    auto db = openSongDatabase(source, error);
    ResultTable rows;
    db->query("SELECT ID, Name, Author, Param, Date, IDSongs, MidiFile, Length, CRC FROM "
              "DUP_DONTUSEIT",
              {}, rows);
    QByteArray script = "SELECT ID, Name, Author, Quality, Transpose, MutedCh, Codes, MidiFile "
                        "FROM [All Songs] ORDER BY ID;\n"
                        "DROP TABLE IF EXISTS DUP_DONTUSEIT;\nBEGIN;\n"
                        "CREATE TABLE DUP_DONTUSEIT (ID INTEGER, Name TEXT(255) COLLATE NOCASE, "
                        "Author TEXT(255) COLLATE NOCASE, Param TEXT(20) COLLATE NOCASE, Date "
                        "TEXT, IDSongs INTEGER, MidiFile TEXT(255), Length INTEGER, CRC "
                        "INTEGER);\n";
    const auto quoted = [](QString text) { return "'" + text.replace("'", "''").toUtf8() + "'"; };
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        script += "INSERT INTO DUP_DONTUSEIT VALUES (" + rows.text(r, 0).toUtf8();
        for (int c = 1; c < 7; ++c)
            script += "," + (rows.isNull(r, c) ? QByteArray("NULL") : quoted(rows.text(r, c)));
        script += "," + rows.text(r, 7).toUtf8() + "," + rows.text(r, 8).toUtf8() + ");\n";
    }
    script += "COMMIT;\nSelect * from [DUP_DONTUSEIT] ORDER BY Length, CRC, Param desc;\n";
    db.reset();
    timeSqliteCliScript(state, [] { return library().copyDatabase("cli.zdb"); }, script);
}

// The run over the first 1,000 groups: the other groups are taken out of the work table first,
// so that the run ends after them.
void DeleteRun(benchmark::State &state)
{
    FixedAnswerBoxes boxes(MessageBoxes::Yes);
    NoLibrary noLibrary;
    ShellSongFileActions files;
    IdentityShortPathResolver resolver;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = library().copyDatabase("delete.zdb");
        sharedState().library.DatabaseName = path;
        frmMidiUtil dialog(noLibrary, files, resolver);
        dialog.Form_Load();
        dialog.timWB_Timer();
        while (dialog.groupCount() > GroupsTreated)
            dialog.grdDop->removeRow(dialog.grdDop->rowCount() - 1);
        dialog.frmError->options[2]->setChecked(true);
        dialog.optError_Click(2);
        state.ResumeTiming();
        dialog.cmdAuto_Click();
    }
}

// The same deletions by the sqlite3 tool, one statement each.
void CliDelete(benchmark::State &state)
{
    const QString source = library().copyDatabase("cli-delete.zdb");
    DuplicateScan scan;
    scan.run(source);
    DbError error;
    auto db = openSongDatabase(source, error);
    QByteArray script;
    for (size_t g = 0; g < scan.groups().size() && g < GroupsTreated; ++g) {
        ResultTable rows;
        db->query("SELECT IDSongs, rowid FROM DUP_DONTUSEIT WHERE Length = ? AND CRC = ? ORDER "
                  "BY IDSongs",
                  {scan.groups()[g].length, scan.groups()[g].crc}, rows);
        for (qsizetype r = 1; r < rows.rowCount(); ++r)
            script += "DELETE FROM [All Songs] WHERE ID = " + rows.text(r, 0).toUtf8() +
                      ";\nDELETE FROM DUP_DONTUSEIT WHERE rowid = " + rows.text(r, 1).toUtf8() +
                      ";\n";
    }
    db.reset();
    timeSqliteCliScript(state, [&] { return source; }, script);
}

} // namespace

BENCHMARK(Walk)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(Cli)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ReportAggregatesOnly();
BENCHMARK(Scan)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(DeleteRun)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CliDelete)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char **argv)
{
    // The library is generated before any timing.
    return runWidgetBenchmarks(argc, argv, [] { library(); });
}
