/*
 * Unpacks the ".zip" items selected in the library list. SelectedZipPaths builds their full paths
 * from the list and CurrentFolder. ExtractSelectedZips hands each archive to extractOne, which
 * runs the ZipExtractor on a worker thread while a nested event loop keeps the progress dialog
 * live. It then gathers each archive's problems into the lines of a single report box.
 * BusyMainWindow holds the main frame disabled for the whole run, and one atomic cancel flag is
 * shared by the dialog, the worker and the loop over archives.
 */
#include "core/ZipExtraction.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "platform/guarded/ThreadStart.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

// Disables the main window and shows the wait pointer for its lifetime, whatever way the
// run ends.
class BusyMainWindow {
public:
    // The cast gives null when the frame is no QWidget, and the QPointer turns null if the window
    // is destroyed meanwhile. In either case the destructor only restores the cursor.
    BusyMainWindow() : m_window(dynamic_cast<QWidget *>(neighbours().frame))
    {
        if (m_window)
            m_window->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyMainWindow()
    {
        QApplication::restoreOverrideCursor();
        if (m_window)
            m_window->setEnabled(true);
    }
    BusyMainWindow(const BusyMainWindow &) = delete;
    BusyMainWindow &operator=(const BusyMainWindow &) = delete;

private:
    QPointer<QWidget> m_window;
};

// A report longer than this shows its first lines and a count of the rest, so the box fits
// the screen; an entry's name is shortened in the middle for the same reason.
constexpr int ReportLines = 10;
constexpr int NameChars = 60;

QString shortName(const QString &name)
{
    if (name.size() <= NameChars)
        return name;
    // A 100-character name becomes its first 29 characters, an ellipsis and its last 29, 59 in
    // all.
    return name.left(NameChars / 2 - 1) + QChar(0x2026) + name.right(NameChars / 2 - 1);
}

QString problemLine(ZipExtractor::Problem p)
{
    using namespace MessageNumber;
    // p is taken by value, so shortening the name leaves the caller's problem list as it was.
    p.name = shortName(p.name);
    switch (p.kind) {
    case ZipExtractor::Problem::Outside:
        return GetMessageText(ZipEntryOutside).arg(p.name);
    case ZipExtractor::Problem::Link:
    case ZipExtractor::Problem::Device:
    case ZipExtractor::Problem::Encrypted:
        return GetMessageText(ZipEntrySkipped).arg(p.name);
    case ZipExtractor::Problem::Exists:
        return GetMessageText(ZipEntryKept).arg(p.name);
    case ZipExtractor::Problem::Failed:
        // Failed leaves the switch for the line after it, which also shows the reason.
        break;
    }
    return GetMessageText(ZipEntryFailed).arg(p.name, p.reason);
}

// Runs one archive on a worker thread while the progress window keeps its events going.
ZipExtractor::Result extractOne(const ZipExtractor &extractor, const QString &archive,
                                const QString &folder, QProgressDialog &progress,
                                std::atomic<bool> &cancel)
{
    // Atomic because the worker writes these while the timer on the GUI thread reads them.
    std::atomic<qint64> done{0}, total{0};
    ZipExtractor::Result result;
    QEventLoop loop;
    std::thread worker;
    // The worker captures these locals by reference; they stay alive because join below runs
    // before the function returns.
    const bool started = startThread(worker, [&] {
        result = extractor.extract(archive, folder, &cancel, [&](qint64 d, qint64 t) {
            done = d;
            total = t;
        });
        // The quit is queued to the loop's thread, so a worker that finishes before exec starts
        // still ends the loop once exec runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (!started) {
        // The system has no thread to spare: the archive is not opened, and the report says so.
        result.archiveError = QString::fromLocal8Bit(std::strerror(EAGAIN));
        return result;
    }
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
        // The maximum stays at least 1 while the total is still unknown.
        progress.setMaximum(int(std::max<qint64>(total, 1)));
        progress.setValue(int(done));
    });
    tick.start(100);
    loop.exec();
    // The loop ends only after the worker's last statement has queued the quit, so this join
    // returns promptly.
    worker.join();
    return result;
}

} // namespace

QStringList SelectedZipPaths()
{
    QStringList paths;
    const LibraryServices *list = neighbours().library;
    const QString folder = AddBackslash(sharedState().library.CurrentFolder);
    // The list may be absent, giving no paths. Its items are numbered from 1, and names are
    // trimmed of blanks before the case-insensitive extension test.
    for (int item = 1; list && item <= list->ListView1Count(); ++item) {
        const QString name = TrimBlanks(list->ListView1Text(item));
        if (list->ListView1Selected(item) && GetExtension(name).toUpper() == QLatin1String("ZIP"))
            paths << folder + name;
    }
    return paths;
}

void ExtractSelectedZips(const ZipExtractor &extractor)
{
    using namespace MessageNumber;
    const QStringList archives = SelectedZipPaths();
    if (archives.isEmpty())
        return;
    const QString folder = sharedState().library.CurrentFolder;
    QStringList remarks;
    bool cancelled = false;
    {
        // This block's end restores the main window and closes the progress dialog before the
        // report box appears.
        BusyMainWindow busy;
        QProgressDialog progress(QString(), GetMessageText(654), 0, 1);
        progress.setWindowTitle(QString::fromUtf8(AppTitle));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(300);
        std::atomic<bool> cancel{false};
        // Set on the GUI thread; the extractor reads it through its pointer and stops after the
        // current entry.
        QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });
        for (const QString &archive : archives) {
            const QString name = FileNameOfPath(archive);
            progress.setLabelText(GetMessageText(ExtractingArchive).arg(name));
            const ZipExtractor::Result result =
                extractOne(extractor, archive, folder, progress, cancel);
            // An archive that failed as a whole gets one line. Otherwise, an archive with problems
            // gets a header naming it, and each problem follows indented.
            if (!result.archiveError.isEmpty())
                remarks
                    << GetMessageText(ZipArchiveFailed).arg(shortName(name), result.archiveError);
            else if (!result.problems.isEmpty())
                remarks << shortName(name) + QLatin1Char(':');
            for (const ZipExtractor::Problem &p : result.problems)
                remarks << QStringLiteral("    ") + problemLine(p);
            // Either the extractor's own result or the flag stops the remaining archives.
            if (result.cancelled || cancel) {
                cancelled = true;
                break;
            }
        }
    }
    if (remarks.size() > ReportLines) {
        // With 14 remarks the first 9 are kept and a tenth line counts the 5 dropped. The cancel
        // line is appended after this cut, so it always shows.
        const qsizetype left = remarks.size() - (ReportLines - 1);
        remarks.resize(ReportLines - 1);
        remarks << GetMessageText(ZipReportMore).arg(left);
    }
    if (cancelled)
        remarks << GetMessageText(ExtractionCancelled);
    // A run with no problems and no cancel shows no box.
    if (remarks.isEmpty())
        return;
    MessageBoxes::instance().show(
        GetMessageText(ExtractionReport) + QLatin1Char('\n') + remarks.join(QLatin1Char('\n')),
        QString::fromUtf8(AppTitle), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}
