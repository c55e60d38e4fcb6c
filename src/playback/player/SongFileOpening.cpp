#include "playback/player/SongFileOpening.h"

#include "platform/guarded/BlockingCallPool.h"
#include "playback/MidiFile.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <future>

namespace {
// A file opened within this time is taken at once: most songs are, and the round trip
// through the event loop would cost more than the wait. Well under a frame, so the window never
// misses one; long enough for a large song's parse (300,000 messages) to have the processor
// to itself on a busy or single-core machine instead of sharing it with the event loop.
constexpr std::chrono::milliseconds QuickOpen{10};
} // namespace

void SongFileOpening::open(MidiFile &reader)
{
    m_inProgress = true;
    const MidiFile &file = reader;
    MidiFile::Opened opened;
    bool done = false;
    if (QCoreApplication::instance()) {
        // One of the pool's long-lived threads: a thread of its own for each file would pay
        // every time for starting it and for fresh memory to parse into. With no thread to
        // spare the file is opened here (its read keeps its own guard).
        QEventLoop loop;
        const std::future<void> finished = BlockingCallPool::instance().start([&] {
            opened = file.openInEngine();
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
        if (finished.valid()) {
            if (finished.wait_for(QuickOpen) != std::future_status::ready)
                loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
            finished.wait();
            done = true;
        }
    }
    if (!done)
        opened = file.openInEngine();
    reader.takeOpened(opened);
    m_inProgress = false;
}
