#include "playback/player/SongFileOpening.h"

#include "playback/MidiFile.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
// A file opened within this time is taken at once: most songs are, and the round trip
// through the event loop would cost more than the wait.
constexpr std::chrono::milliseconds QuickOpen{2};
} // namespace

void SongFileOpening::open(MidiFile &reader)
{
    m_inProgress = true;
    const MidiFile &file = reader;
    MidiFile::Opened opened;
    bool done = false;
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        std::mutex mutex;
        std::condition_variable finishedCv;
        bool finished = false;
        try {
            std::thread worker([&] {
                MidiFile::Opened result = file.openInEngine();
                {
                    const std::lock_guard lock(mutex);
                    opened = result;
                    finished = true;
                }
                finishedCv.notify_one();
                QMetaObject::invokeMethod(
                    &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
            });
            bool quick = false;
            {
                std::unique_lock lock(mutex);
                quick = finishedCv.wait_for(lock, QuickOpen, [&] { return finished; });
            }
            if (!quick)
                loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
            worker.join();
            done = true;
        } catch (const std::system_error &) {
            // No thread to spare: the file is opened here, as before.
        }
    }
    if (!done)
        opened = file.openInEngine();
    reader.takeOpened(opened);
    m_inProgress = false;
}
