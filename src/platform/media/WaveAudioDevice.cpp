#include "platform/media/WaveAudioDevice.h"

#include "platform/shell/SafeCopy.h"
#include "platform/shell/WorkLock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Where a WAV file's sizes stand, from its first 4 KiB.
struct WaveLayout {
    qint64 dataHeader = 0; // offset of the data chunk's header
    quint32 claimed = 0;   // the data size the header claims
    int blockAlign = 0;    // of the format chunk; 0 when it has none
    qint64 dataStart() const { return dataHeader + 8; }
};

std::optional<WaveLayout> readWaveLayout(QFile &file)
{
    file.seek(0);
    const QByteArray head = file.read(4096);
    if (!head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    WaveLayout layout;
    for (qint64 at = 12; at + 8 <= head.size();) {
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + at + 4);
        const QByteArray id = head.mid(int(at), 4);
        if (id == "fmt " && at + 8 + 14 <= head.size())
            layout.blockAlign = qFromLittleEndian<quint16>(head.constData() + at + 8 + 12);
        if (id == "data") {
            layout.dataHeader = at;
            layout.claimed = size;
            return layout;
        }
        at += 8 + qint64(size) + (size & 1);
    }
    return std::nullopt;
}

// Gives the file the sizes of the whole samples it holds after its data header, cutting a
// sample left half written. Written in place, so no space is needed.
bool finishWaveSizes(QFile &file, const WaveLayout &layout, int align)
{
    align = std::max(1, align);
    const qint64 data = std::max<qint64>(0, file.size() - layout.dataStart()) / align * align;
    uchar sizes[4];
    qToLittleEndian<quint32>(quint32(data), sizes);
    if (!file.resize(layout.dataStart() + data) || !file.seek(layout.dataHeader + 4) ||
        file.write(reinterpret_cast<const char *>(sizes), 4) != 4)
        return false;
    qToLittleEndian<quint32>(quint32(layout.dataStart() + data - 8), sizes);
    return file.seek(4) && file.write(reinterpret_cast<const char *>(sizes), 4) == 4 &&
           file.flush();
}

} // namespace

struct WaveAudioDevice::Alias {
    WaveFormat format; // PCM, 22,050 Hz, 16 bit, stereo until set
    bool timeInMs = true;
    std::unique_ptr<AudioRecordSource> source;
    AudioFileEncoder encoder;
    AudioEncoderChoice choice;
    QString workFile;
    std::int64_t bytes = 0; // PCM taken in
    bool recording = false;
    bool recorded = false; // a finished work file waits to be saved
    bool limitReached = false;
    int failure = 0;
    // On the work file while `recording`: another copy of the program started meanwhile on the
    // same program folder leaves it alone.
    std::unique_ptr<WorkLock> lock;
};

namespace {

// What the recorder can take: 1-2 channels, 8 or 16 bits, 8000-48000 Hz.
bool recordable(const WaveFormat &f)
{
    return f.formatTag == WaveFormat::PcmTag && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec >= 8000 &&
           f.samplesPerSec <= 48000;
}

} // namespace

WaveAudioDevice::WaveAudioDevice(SourceFactory sources, QString workFolder)
    : m_sources(std::move(sources)), m_workFolder(std::move(workFolder))
{
}

// Only `close` lets a recording go: one still open when the device ends (the program ends
// without the host having decided about it) is finished and its work file left in place.
WaveAudioDevice::~WaveAudioDevice()
{
    for (auto &entry : m_aliases) {
        Alias &a = *entry.second;
        if (a.recording)
            stop(a);
        if (a.recorded)
            a.workFile.clear();
    }
    while (!m_aliases.empty())
        close(m_aliases.begin()->first);
}

int WaveAudioDevice::sendString(const QString &command, QString *answer)
{
    if (log)
        log(command);
    const QStringList w = command.simplified().split(' ');
    const QString verb = w.value(0).toLower();
    if (verb == "open") {
        if (w.size() == 6 && w[1].toLower() == "new" && w[2].toLower() == "type" &&
            w[3].toLower() == "waveaudio" && w[4].toLower() == "alias")
            return open(w[5].toLower());
        return UnknownCommand;
    }
    if (w.size() < 2)
        return UnknownCommand;
    const QString name = w[1].toLower();
    if (verb == "close")
        return close(name);
    const auto found = m_aliases.find(name);
    if (found == m_aliases.end())
        return NotOpen;
    Alias &a = *found->second;
    if (verb == "seek" && w.size() == 4 && w[2].toLower() == "to" && w[3].toLower() == "start")
        return 0;
    if (verb == "set")
        return set(a, w.mid(2));
    if (verb == "status" && w.size() == 3 && w[2].toLower() == "length") {
        pump();
        if (a.recording && !a.failure && a.encoder.failed())
            noteEncoderFailure(a);
        const std::int64_t ms =
            a.format.avgBytesPerSec ? a.bytes * 1000 / a.format.avgBytesPerSec : 0;
        if (answer)
            *answer = QString::number(a.timeInMs ? ms : a.bytes);
        return a.failure ? a.failure : (a.limitReached ? int(WavLimitReached) : 0);
    }
    if (verb == "record" && w.size() == 2)
        return record(a);
    if (verb == "stop" && w.size() == 2)
        return stop(a);
    if (verb == "save") {
        // The path is the rest of the line as it was sent.
        static const QRegularExpression head(QStringLiteral("^\\s*save\\s+\\S+\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = head.match(command);
        if (!m.hasMatch())
            return UnknownCommand;
        return save(a, command.mid(m.capturedEnd()).trimmed());
    }
    return UnknownCommand;
}

int WaveAudioDevice::open(const QString &alias)
{
    if (m_aliases.count(alias))
        return AliasInUse;
    m_aliases[alias] = std::make_unique<Alias>();
    return 0;
}

int WaveAudioDevice::close(const QString &alias)
{
    const auto found = m_aliases.find(alias);
    if (found == m_aliases.end())
        return NotOpen;
    Alias &a = *found->second;
    if (a.source)
        a.source->stop();
    a.source.reset();
    a.encoder.stop();
    if (!a.workFile.isEmpty())
        QFile::remove(a.workFile);
    m_aliases.erase(found);
    return 0;
}

int WaveAudioDevice::set(Alias &a, const QStringList &words)
{
    if (words.size() == 3 && words[0].toLower() == "time" && words[1].toLower() == "format") {
        const QString unit = words[2].toLower();
        if (unit != "bytes" && unit != "ms")
            return UnknownCommand;
        a.timeInMs = unit == "ms";
        return 0;
    }
    if (words.isEmpty() || words.size() % 2 != 0)
        return UnknownCommand;
    WaveFormat f = a.format;
    for (int i = 0; i < words.size(); i += 2) {
        bool ok = false;
        const uint value = words[i + 1].toUInt(&ok);
        const QString key = words[i].toLower();
        if (!ok)
            return UnknownCommand;
        if (key == "alignment")
            f.blockAlign = std::uint16_t(value);
        else if (key == "bitspersample")
            f.bitsPerSample = std::uint16_t(value);
        else if (key == "samplespersec")
            f.samplesPerSec = value;
        else if (key == "channels")
            f.channels = std::uint16_t(value);
        else if (key == "bytespersec")
            f.avgBytesPerSec = value;
        else
            return UnknownCommand;
    }
    if (f.blockAlign != f.channels * f.bitsPerSample / 8 ||
        f.avgBytesPerSec != f.blockAlign * f.samplesPerSec || !recordable(f))
        return FormatRefused;
    if (a.recording)
        return FormatRefused;
    a.format = f;
    return 0;
}

int WaveAudioDevice::record(Alias &a)
{
    if (a.recording)
        return 0;
    a.source = m_sources ? m_sources() : nullptr;
    if (!a.source)
        return NoSource;
    if (!a.workFile.isEmpty())
        QFile::remove(a.workFile);
    a.choice = m_choice;
    QDir().mkpath(m_workFolder);
    // A name of its own, created exclusively: the encoder writes over it.
    QTemporaryFile work(QDir(m_workFolder).filePath("AudioWork-XXXXXX." + a.choice.extension()));
    work.setAutoRemove(false);
    if (!work.open()) {
        a.source.reset();
        a.workFile.clear();
        return EncoderFailed;
    }
    a.workFile = work.fileName();
    work.close();
    // Before the encoder writes its header.
    a.lock = std::make_unique<WorkLock>(a.workFile, WorkLock::File::OfTheWork);
    a.lock->take();
    a.bytes = 0;
    a.recorded = a.limitReached = false;
    a.failure = 0;
    AudioFileEncoder::Settings settings;
    settings.path = a.workFile;
    settings.choice = a.choice;
    settings.rate = int(a.format.samplesPerSec);
    settings.bits = a.format.bitsPerSample;
    settings.channels = a.format.channels;
    if (!a.encoder.open(settings)) {
        a.source.reset();
        a.lock.reset();
        QFile::remove(a.workFile);
        return EncoderFailed;
    }
    if (!a.source->start(a.format, [this, &a](const QByteArray &pcm, int frames) {
            takeBlock(a, pcm, frames);
        })) {
        a.encoder.stop();
        a.source.reset();
        a.lock.reset();
        QFile::remove(a.workFile);
        return FormatRefused;
    }
    a.recording = true;
    return 0;
}

void WaveAudioDevice::takeBlock(Alias &a, const QByteArray &pcm, int frames)
{
    if (!a.recording || a.limitReached || a.failure)
        return;
    const int align = std::max<int>(1, a.format.blockAlign);
    if (a.choice.kind == AudioEncoderChoice::Kind::Wav && a.bytes + pcm.size() > wavDataLimit) {
        frames = int((wavDataLimit - a.bytes) / align);
        a.limitReached = true;
    }
    if (frames <= 0)
        return;
    if (!a.encoder.add(pcm.constData(), frames))
        noteEncoderFailure(a);
    else
        a.bytes += std::int64_t(frames) * align;
}

void WaveAudioDevice::noteEncoderFailure(Alias &a)
{
    a.failure = a.encoder.diskFull() ? int(DiskFull) : int(EncoderFailed);
    a.encoder.stop(); // closes the work file with what reached the disk
}

// Keeps what a full disk let through: a WAV file gets the sizes of its whole samples in its
// header; MP3 and Ogg play up to their last whole frame as they are.
bool WaveAudioDevice::keepCutRecording(Alias &a)
{
    QFile file(a.workFile);
    if (!file.open(QIODevice::ReadWrite) || file.size() == 0)
        return false;
    if (a.choice.kind != AudioEncoderChoice::Kind::Wav)
        return true;
    const std::optional<WaveLayout> layout = readWaveLayout(file);
    return layout && finishWaveSizes(file, *layout, a.format.blockAlign);
}

void WaveAudioDevice::finishKilledRecordings()
{
    QDirIterator found(m_workFolder, {QStringLiteral("AudioWork-*")}, QDir::Files);
    while (found.hasNext()) {
        const QString path = found.next();
        if (QFileInfo(path).suffix().compare(QLatin1String("WAV"), Qt::CaseInsensitive) != 0)
            continue;
        WorkLock lock(path, WorkLock::File::OfTheWork); // one another copy records into stays
        QFile file(path);
        if (lock.take() != 0 || !file.open(QIODevice::ReadWrite))
            continue;
        // The encoder writes its final sizes only as the recording ends: until then the
        // header claims 2 GB.
        const std::optional<WaveLayout> layout = readWaveLayout(file);
        if (layout && layout->dataStart() + layout->claimed > file.size())
            finishWaveSizes(file, *layout, layout->blockAlign);
    }
}

void WaveAudioDevice::pump()
{
    for (auto &entry : m_aliases) {
        if (entry.second->recording)
            entry.second->source->pull();
    }
}

bool WaveAudioDevice::recording() const
{
    for (const auto &entry : m_aliases) {
        if (entry.second->recording)
            return true;
    }
    return false;
}

int WaveAudioDevice::stop(Alias &a)
{
    if (!a.recording)
        return 0;
    a.source->pull();
    a.source->drain();
    a.source->stop();
    a.recording = false;
    a.source.reset();
    const auto release = qScopeGuard([&a] { a.lock.reset(); });
    if (a.failure == DiskFull) {
        a.recorded = keepCutRecording(a);
        if (a.recorded)
            return DiskFull;
        QFile::remove(a.workFile);
        return EncoderFailed;
    }
    // Without a single buffer an encoder never rewrites the sizes it wrote for a stream still
    // open (a WAV header would claim 2 GB): such a recording is no file at all.
    if (a.failure || a.bytes == 0) {
        a.encoder.stop();
        QFile::remove(a.workFile);
        return a.failure ? EncoderFailed : NothingRecorded;
    }
    if (!a.encoder.finish()) {
        QFile::remove(a.workFile);
        return EncoderFailed;
    }
    // A recording cut at the WAV limit is complete up to there.
    a.recorded = true;
    return 0;
}

int WaveAudioDevice::save(Alias &a, const QString &path)
{
    m_failureReason.clear();
    if (a.recording || !a.recorded || path.isEmpty())
        return NotRecorded;
    // The save dialog has asked before replacing; automatic names are new.
    const int error = copyFileThroughWorkFile(a.workFile, path, true, CopyPermissions::OfNewFile);
    if (error != 0) {
        m_failureReason = QString::fromLocal8Bit(std::strerror(error));
        return NotSaved;
    }
    return 0;
}
