#include "platform/media/WaveAudioDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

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

WaveAudioDevice::~WaveAudioDevice()
{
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
    a.workFile = QDir(m_workFolder).filePath("AudioWork." + a.choice.extension());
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
        return EncoderFailed;
    }
    if (!a.source->start(a.format, [this, &a](const QByteArray &pcm, int frames) {
            takeBlock(a, pcm, frames);
        })) {
        a.encoder.stop();
        a.source.reset();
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
        a.failure = EncoderFailed;
    else
        a.bytes += std::int64_t(frames) * align;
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
    const bool finished = a.encoder.finish();
    if (!finished || a.failure) {
        QFile::remove(a.workFile);
        return EncoderFailed;
    }
    // A recording cut at the WAV limit is complete up to there.
    a.recorded = true;
    return 0;
}

int WaveAudioDevice::save(Alias &a, const QString &path)
{
    if (a.recording || !a.recorded || path.isEmpty())
        return NotRecorded;
    const QFileInfo target(path);
    const QString part = target.dir().filePath("." + target.fileName() + ".part");
    QFile::remove(part);
    if (!QFile::copy(a.workFile, part)) {
        QFile::remove(part);
        return NotSaved;
    }
    // The save dialog has asked before replacing; automatic names are new.
    if (target.exists())
        QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return NotSaved;
    }
    return 0;
}
