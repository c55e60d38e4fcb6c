// The folder view on generated folders. FillFileList of 5,000 files of mixed types (goal
// under 300 ms, and at most 3x `plain_ms`, a QDirIterator + QFileInfo listing of the same
// folder in the same run); opening a tree node with 2,000 sub-folders that each hold one
// (goal under 500 ms, beside `plain_ms`, the listing of those folders and of each one's
// first sub-folder).
#include "library/browser/DirTree.h"
#include "library/frmDataGrid.h"
#include "platform/IniFile.h"
#include "platform/guarded/GuardedLook.h"
#include "support/WidgetBenchMain.h"

#include "core/Settings.h"
#include "core/neighbours/SharedState.h"
#include "platform/AppFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace {

// Benchmarks the folder window's file list fill and a directory tree node's expansion over folders
// written once into a shared temporary directory, reporting beside each a plain QDirIterator
// listing of the same folders as a floor. The setup lambda in main sets ZELVIO_HOME to a folder
// inside that directory and writes the folders before any run. window() builds the window on first
// use, and the teardown lambda frees it before the application ends.
constexpr int FileCount = 5000;
constexpr int FolderCount = 2000;

// A static local, so every function shares one temporary folder, removed at program exit.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString filesFolder()
{
    return scratch().path() + QStringLiteral("/files");
}

QString foldersFolder()
{
    return scratch().path() + QStringLiteral("/folders");
}

void makeFolders()
{
    static const char *const types[] = {"kar", "mid", "MID", "midi", "mp3",
                                        "wav", "txt", "zip", "avi",  "jpg"};
    QDir().mkpath(filesFolder());
    for (int i = 0; i < FileCount; ++i) {
        // i % 10 cycles the ten types, so each gets 500 files, with "MID" beside "mid" as a
        // separate case.
        QFile f(filesFolder() + QStringLiteral("/song %1.%2").arg(i).arg(types[i % 10]));
        f.open(QIODevice::WriteOnly);
        // Sizes run from 100 to 5,099 bytes, because i % 5000 equals i while i < 5000; file 42
        // holds 142 bytes.
        f.write(QByteArray(100 + i % 5000, 'x'));
    }
    for (int i = 0; i < FolderCount; ++i)
        QDir().mkpath(foldersFolder() + QStringLiteral("/Folder %1/inner").arg(i));
}

double plainFileListingMs()
{
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    QDirIterator it(filesFolder(), QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // Size and modified time are read so the floor does per-file metadata work; the sum goes
        // to DoNotOptimize so the loop is kept.
        bytes += info.size() + info.lastModified().toSecsSinceEpoch();
    }
    benchmark::DoNotOptimize(bytes);
    return double(timer.nsecsElapsed()) / 1e6;
}

double plainFolderListingMs()
{
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    QDirIterator it(foldersFolder(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        // Each folder's listing only checks for a first sub-folder; every folder was made with
        // "inner", so found should reach 2,000.
        QDirIterator inner(it.next(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        found += inner.hasNext() ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
    return double(timer.nsecsElapsed()) / 1e6;
}

// The window kept between runs; freed before the application ends.
std::unique_ptr<frmDataGrid> &windowSlot()
{
    static std::unique_ptr<frmDataGrid> w;
    return w;
}

frmDataGrid &window()
{
    std::unique_ptr<frmDataGrid> &w = windowSlot();
    if (!w) {
        // CurDir is stored before the window is built and loaded, and only on the first call.
        IniFile(AppFolder::settingsFile())
            .writeString(QStringLiteral("DATABASE"), QStringLiteral("CurDir"), filesFolder());
        w = std::make_unique<frmDataGrid>(Settings::instance().display);
        // Mounts returns an empty list, so no volumes are offered.
        w->Mounts = [] { return QList<VolumeMount>(); };
        w->Form_Load();
    }
    return *w;
}

void FillFileList(benchmark::State &state)
{
    frmDataGrid &w = window();
    for (auto _ : state)
        w.FillFileList();
    // Both counters are set after the timed loop, so the plain listing is not part of the measured
    // time.
    state.counters["files"] = double(w.ListView1->topLevelItemCount());
    state.counters["plain_ms"] = plainFileListingMs();
}

void ExpandNode(benchmark::State &state)
{
    QTreeWidget tree;
    int children = 0;
    for (auto _ : state) {
        // Clearing the tree and adding the root node are paused, so only readChildren is timed.
        state.PauseTiming();
        tree.clear();
        LookBudget budget;
        QTreeWidgetItem *node =
            DirTree::addNode(&tree, nullptr, foldersFolder(), QStringLiteral("Folders"), budget);
        state.ResumeTiming();
        DirTree::readChildren(node);
        children = node->childCount();
    }
    state.counters["folders"] = double(children);
    state.counters["plain_ms"] = plainFolderListingMs();
}

} // namespace

BENCHMARK(FillFileList)->Unit(benchmark::kMillisecond);
BENCHMARK(ExpandNode)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(
        argc, argv,
        [] {
            // Runs before any benchmark: the variable is set, its folder is made, then the files
            // and folders are written.
            qputenv("ZELVIO_HOME", QFile::encodeName(scratch().path() + QStringLiteral("/app")));
            QDir().mkpath(scratch().path() + QStringLiteral("/app"));
            makeFolders();
        },
        [] { windowSlot().reset(); });
}
