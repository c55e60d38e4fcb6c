#include "platform/midifile/MidiFileApi.h"

#include "platform/engine/MidiOutApi.h"
#include "platform/guarded/BlockingCallPool.h"
#include "platform/guarded/GuardedLook.h"
#include "platform/guarded/ReadTimeLimit.h"
#include "platform/midifile/MidiFileCodes.h"
#include "platform/midifile/SmfReader.h"
#include "platform/midifile/SmfRecords.h"
#include "platform/queue/MidiCodes.h"
#include "platform/queue/SysExStore.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// Reads the whole regular file at `path` into `bytes`, at most SmfReader::MaxFileBytes.
// Returns a MidiFileCode: CannotOpen when the path can't be opened (errno tells why),
// ReadError for a folder or a failed read, NotMidi for anything but a regular file (a pipe
// would block forever), TooLarge past the cap.
int readRegularFile(const std::string &path, std::vector<uint8_t> &bytes, int &error)
{
    bytes.clear();
    error = 0;
    if (path.empty())
        return MidiFileCode::CannotOpen;
    // Not blocking: opening a pipe without a writer would wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return MidiFileCode::CannotOpen;
    }
    struct stat info {};
    int code = MidiFileCode::Ok;
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        code = MidiFileCode::ReadError;
    } else if (!S_ISREG(info.st_mode)) {
        code = MidiFileCode::NotMidi;
    } else if (size_t(info.st_size) > SmfReader::MaxFileBytes) {
        code = MidiFileCode::TooLarge;
    } else {
        // Read to the end rather than trusting the size, and stop one byte past the cap.
        bytes.resize(size_t(info.st_size) + 1);
        size_t filled = 0;
        while (code == MidiFileCode::Ok) {
            if (filled == bytes.size())
                bytes.resize(std::min(bytes.size() * 2, SmfReader::MaxFileBytes + 1));
            const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                code = MidiFileCode::ReadError;
            else if (n == 0)
                break;
            else
                filled += size_t(n);
            if (filled > SmfReader::MaxFileBytes)
                code = MidiFileCode::TooLarge;
        }
        bytes.resize(filled);
    }
    ::close(fd);
    if (code != MidiFileCode::Ok)
        bytes.clear();
    return code;
}

std::atomic<int> lastOpenErrno{0};

// A file on a stalled network folder can block in the kernel for minutes: while such a file
// system is mounted, it is read on a pool thread, and given up (the read left to finish alone)
// after the time limit. A file whose server has not answered an earlier look is not read.
int readWholeFile(const char *path, std::vector<uint8_t> &bytes)
{
    struct Job {
        std::string path;
        std::vector<uint8_t> bytes;
        int code = MidiFileCode::Ok;
        int error = 0;
    };
    auto job = std::make_shared<Job>();
    job->path = path ? path : "";
    job->bytes = std::move(bytes); // read into the memory the last file used
    bytes.clear();
    const GuardedLook::Outcome outcome = GuardedLook::attempt(
        QByteArray::fromStdString(job->path),
        [job] { job->code = readRegularFile(job->path, job->bytes, job->error); },
        std::chrono::milliseconds(guardedReadTimeLimit()));
    if (outcome == GuardedLook::Outcome::NoThread) {
        lastOpenErrno = EAGAIN; // the system's own word for it
        return MidiFileCode::CannotOpen;
    }
    if (outcome == GuardedLook::Outcome::GivenUp) {
        lastOpenErrno = 0;
        return MidiFileCode::ReadTooSlow;
    }
    lastOpenErrno = job->error;
    bytes = std::move(job->bytes);
    return job->code;
}

// The engine's one open file.
class OpenFile {
public:
    int open(const char *path, MidiFileHeader &header)
    {
        const std::lock_guard lock(m_memory);
        closeFile();
        const int code = readWholeFile(path, m_bytes);
        if (code != MidiFileCode::Ok) {
            SmfRecords::fillHeader(m_song, header); // of the song closeFile() emptied
            return code;
        }
        SmfReader::read(m_bytes.data(), m_bytes.size(), m_song, m_spare);
        SmfRecords::fillHeader(m_song, header);
        const int result = m_song.code;
        if (MidiFileCode::isFailure(result))
            closeFile();
        m_open = !MidiFileCode::isFailure(result);
        return result;
    }

    bool get(MidiFileMessage &message)
    {
        const int32_t number = message.number;
        if (number < 1 || size_t(number) > m_song.messages.size()) {
            message = MidiFileMessage{};
            message.number = number;
            return false;
        }
        const size_t index = size_t(number - 1);
        SmfRecords::fillMessage(m_song, index, message);
        if (message.status == Midi::SysEx)
            message.sysExP = sysExReference(index);
        return true;
    }

    void close()
    {
        const std::lock_guard lock(m_memory);
        closeFile();
    }

    // True when this reader has less room than a warm-up for a file of `bytes` makes.
    bool wantsWarmUp(size_t bytes)
    {
        const std::lock_guard lock(m_memory);
        return m_bytes.capacity() < bytes;
    }

    // Takes the memory a warm-up made present in place of its own, unless a song is open
    // (whose messages are being read) or it has as much already.
    void adopt(std::vector<uint8_t> &bytes, std::vector<SmfMessage> &messages,
               std::vector<SmfMessage> &spare)
    {
        const std::lock_guard lock(m_memory);
        if (m_open || bytes.capacity() <= m_bytes.capacity())
            return;
        m_bytes.swap(bytes);
        m_song.messages.swap(messages);
        m_spare.swap(spare);
    }

private:
    // The file's bytes and the lists of its messages keep their memory for the next song, up
    // to KeptBytes: the first touch of fresh memory costs a large song more than its read.
    void closeFile()
    {
        m_open = false;
        m_song.clear();
        m_bytes.clear();
        m_sysExRefs.clear();
        const size_t kept = m_bytes.capacity() +
                            (m_song.messages.capacity() + m_spare.capacity()) * sizeof(SmfMessage);
        if (kept > KeptBytes) {
            m_song = SmfSong{};
            std::vector<SmfMessage>().swap(m_spare);
            std::vector<uint8_t>().swap(m_bytes);
        }
    }

    // The message's whole data goes into the engine's store the first time it is handed out;
    // a message read again keeps its reference while the store still holds it.
    uint32_t sysExReference(size_t index)
    {
        SysExStore &store = SysExStore::instance();
        const auto found = m_sysExRefs.find(index);
        if (found != m_sysExRefs.end() && !store.get(found->second).isEmpty())
            return found->second;
        const SmfMessage &m = m_song.messages[index];
        const QByteArray data(reinterpret_cast<const char *>(m_song.data(m)),
                              qsizetype(m.dataLength));
        const uint32_t ref = store.add(data);
        m_sysExRefs[index] = ref;
        return ref;
    }

    static constexpr size_t KeptBytes = 64u << 20;

    std::vector<uint8_t> m_bytes;
    SmfSong m_song;
    std::vector<SmfMessage> m_spare; // the reader's work list
    std::unordered_map<size_t, uint32_t> m_sysExRefs;
    // Held by an open, a close and a warm-up's hand-over; messages are read without it, only
    // while a song is open.
    std::mutex m_memory;
    bool m_open = false;
};

// Never destroyed: a warm-up still running at exit must find it alive.
OpenFile &openFile()
{
    static OpenFile *file = new OpenFile;
    return *file;
}

// A warm-up makes room for a song file of this size: 300,000 messages or more.
constexpr size_t WarmUpFileBytes = 1536u << 10;

std::atomic<int> g_lastVocalistChannel{-1};

} // namespace

int midiFileOpenErrno()
{
    return lastOpenErrno.load();
}

int32_t mMidiFileOpen(const char *pathUtf8, MidiFileHeader *header)
{
    MidiFileHeader local;
    MidiFileHeader &h = header ? *header : local;
    g_lastVocalistChannel = h.vocalist;
    setEmulatorVocalistChannel(h.vocalist);
    return openFile().open(pathUtf8, h);
}

void warmUpMidiFileMemory()
{
    OpenFile &file = openFile();
    if (!file.wantsWarmUp(WarmUpFileBytes))
        return;
    const size_t messageCount = SmfReader::messagesReservedFor(WarmUpFileBytes);
    std::vector<uint8_t> bytes;
    std::vector<SmfMessage> messages, spare;
    // Filled once, so that every page is present, then emptied: the room stays.
    bytes.resize(WarmUpFileBytes);
    messages.resize(messageCount);
    spare.resize(messageCount);
    bytes.clear();
    messages.clear();
    spare.clear();
    file.adopt(bytes, messages, spare);
}

void startMidiFileWarmUp()
{
    // With no thread to spare the first large song makes its memory itself.
    BlockingCallPool::instance().start(warmUpMidiFileMemory);
}

int32_t mMidiFileGetMessage(MidiFileMessage *message)
{
    if (message == nullptr)
        return 0;
    return openFile().get(*message) ? 1 : 0;
}

int32_t mMidiFileClose()
{
    openFile().close();
    return 1;
}

int lastVocalistChannel()
{
    return g_lastVocalistChannel;
}
