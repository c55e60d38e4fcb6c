/*
 * Builds the player's MIDI sequences. Most go through MidiOutput by setting its message fields and
 * then its send action, while the song-start controller reset goes straight to the engine and
 * stops at the first refusal. Instrument labels come from the core state's name lists. The
 * read-ahead keeps the last path and size it looked at, so repeated calls for the same next song
 * need no new look.
 */
#include "playback/player/ChannelMessages.h"

#include "core/CoreState.h"
#include "core/Settings.h"
#include "core/SongLook.h"
#include "core/ZelUtilities.h"
#include "core/mainwindow/DrumKits.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "platform/engine/MidiOutApi.h"
#include "platform/guarded/BlockingCallPool.h"
#include "platform/queue/ControllerScale.h"
#include "platform/queue/MidiCodes.h"
#include "playback/MidiOutput.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int ChorusSendValue = 127;
constexpr int ReverbSendValue = 110;

// Asks the system to read a regular file into its cache ahead of use.
void hintReadAhead(const QString &path)
{
    // The whole file is hinted (offset 0 and length 0 reach its end); a file that cannot be opened
    // is passed over silently, and the descriptor is closed at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    ::close(fd);
}
} // namespace

ChannelMessages::ChannelMessages(MidiOutput &output, const Settings &settings)
    : m_output(output), m_settings(settings)
{
}

QList<QByteArray> ChannelMessages::InitResetSysex()
{
    return {QByteArray::fromHex("F07E7F0901F7"), QByteArray::fromHex("F04110421240007F0041F7"),
            QByteArray::fromHex("F043104C00007F00F7")};
}

void ChannelMessages::sendShort(int status, int data1, int data2)
{
    // The tag is cleared to 0 on every send, and the action is set only after all three bytes are
    // in place.
    m_output.setMessage(quint8(status));
    m_output.setData1(quint8(data1));
    m_output.setData2(quint8(data2));
    m_output.setMessageTag(0);
    m_output.setAction(MidiOutput::ActionSend);
}

bool ChannelMessages::sendStraight(int status, int data1, int data2)
{
    OutputEvent e;
    e.status = quint8(status);
    e.data1 = quint8(data1);
    e.data2 = quint8(data2);
    if (mMidiOutSend(&e) != 0)
        return true;
    m_output.setError(10);
    return false;
}

void ChannelMessages::SendInstrument(int msb, int lsb, int program, int channel, int noEffects)
{
    // A value no data byte can carry (a program of -1: none set yet) leaves its message out.
    const auto fits = [](int value) { return value >= 0 && value <= 127; };
    // The channel is masked into the status byte's low bits; the same control-change status serves
    // both bank selects and both effect sends.
    const int cc = Midi::ControlChange + (channel & Midi::ChannelMask);
    if (fits(msb))
        sendShort(cc, Midi::BankSelectMsb, msb);
    if (fits(lsb))
        sendShort(cc, Midi::BankSelectLsb, lsb);
    if (fits(program))
        sendShort(Midi::ProgramChange + (channel & Midi::ChannelMask), program, 0);
    if (noEffects != 0)
        return;
    const QList<int> &controllers = masterControllers().numbers;
    // The effect sends need at least four entries in the master list; with fewer, only the bank
    // and program messages go out.
    if (controllers.size() > 3) {
        sendShort(cc, controllers[2], ChorusSendValue);
        sendShort(cc, controllers[3], ReverbSendValue);
    }
}

void ChannelMessages::MidiReset(int kind)
{
    const QList<QByteArray> resets = InitResetSysex();
    for (int entry = 0; entry < resets.size(); ++entry) {
        // Entry 0 answers kind 1, entry 1 answers kind 2 and entry 2 answers kind 3, so kind 2
        // sends only the second message. A kind above 3 sends nothing, yet the hold below still
        // applies.
        if (kind != AllResets && kind != entry + 1)
            continue;
        m_output.setMessage(Midi::SysEx);
        m_output.setBuffer(resets[entry]);
        m_output.setMessageTag(0);
        m_output.setAction(MidiOutput::ActionSend);
    }
    if (m_settings.player.DelayTimeReset > 0)
        mMidiOutHold(m_settings.player.DelayTimeReset);
}

void ChannelMessages::ResetControllers()
{
    // ResetType 2, 3 or 4 picks kind 1, 2 or 3, and ResetType 1 or less sends no reset, so kind 0
    // (all three) is never chosen here.
    if (m_settings.player.ResetStart && m_settings.player.ResetType > 1)
        MidiReset(m_settings.player.ResetType - 1);
    for (int ch = 0; ch < Channels; ++ch) {
        if (!sendStraight(Midi::ControlChange + ch, Midi::ResetAllControllers, 0))
            return;
    }
    const ChannelMixerServices::MasterControllers &masters = masterControllers();
    for (int k = 0; k < masters.numbers.size(); ++k) {
        const int controller = masters.numbers[k];
        if (controller != Midi::Volume && controller != Midi::Pan)
            continue;
        // Volume starts from 127 and pan from 64 before the master's scale and minimum apply. A
        // scale or minimum list shorter than the numbers falls back to 127 and 0, and a result of
        // -1 or below skips that controller.
        const int base = controller == Midi::Volume ? 127 : 64;
        const int scale = masters.scale.value(k, 127);
        const int min = masters.min.value(k, 0);
        const int value = ScaleValue(base, 0, 127, scale, min);
        if (value <= -1)
            continue;
        for (int ch = 0; ch < Channels; ++ch) {
            if (!sendStraight(Midi::ControlChange + ch, controller, value))
                return;
        }
    }
}

void ChannelMessages::MidiPanic()
{
    for (int ch = 0; ch < Channels; ++ch) {
        sendShort(Midi::ControlChange + ch, Midi::AllNotesOff, 0);
        sendShort(Midi::ControlChange + ch, Midi::AllSoundOff, 0);
    }
    if (MixerServices *mixer = neighbours().mixer) {
        mixer->ChannelLightsOff();
        mixer->ResetNoteStates();
    }
}

QString ChannelMessages::InstrumentName(int msb, int lsb, int program) const
{
    // A program outside the name list gives an empty name. Example: bank 0.8 with program 25 gives
    // "B:0.8.25-" followed by program 25's name.
    const QString name = coreState().ProgramNames.value(program);
    if (msb >= 1 || lsb >= 1)
        return QStringLiteral("B:%1.%2.%3-").arg(msb).arg(lsb).arg(program) + name;
    return name;
}

bool ChannelMessages::ChannelHasBank(int channel) const
{
    const ChannelPatch patch = channelPatch(channel);
    return patch.BankMsb > 0 || patch.BankLsb > 0;
}

QString ChannelMessages::ChannelInstrumentLabel(int msb, int lsb, int program) const
{
    if (msb >= 1 || lsb >= 1)
        return InstrumentName(msb, lsb, program);
    // On bank 0.0, whether the drum kit label is used depends on selectedInstrumentChannel(), not
    // on the values passed in.
    if (selectedInstrumentChannel() != Midi::DrumChannel)
        return coreState().ProgramNames.value(program);
    return DrumKitLabel(program, coreState().DrumNames);
}

QString ChannelMessages::nextSongPath(bool &known)
{
    // Sources are tried in order. The booking list comes first when booking is checked and not
    // empty, then column 11 of the database grid unless it is at its end. Otherwise the list
    // view's first selected item (1-based) is used. known turns false only without a library or at
    // the database's end.
    known = true;
    LibraryServices *library = neighbours().library;
    if (!library) {
        known = false;
        return {};
    }
    const LibraryState &state = sharedState().library;
    if (library->chkBooking() == 1 && library->bookingCount() > 0)
        return library->grdPrenText(1, 4);
    if (library->optDBFile() == 1) {
        if (library->Data1EOF()) {
            known = false;
            return {};
        }
        return library->grdDataGridText(11);
    }
    const int count = library->ListView1Count();
    int selected = 0;
    for (int item = 1; item <= count && selected == 0; ++item) {
        if (library->ListView1Selected(item))
            selected = item;
    }
    if (selected == 0)
        return state.CurrentFolder;
    // Example: with 5 items and item 3 selected, KAll mode names item 4; with item 5 selected it
    // stays on item 5.
    if (sharedState().player.KAllMode && selected < count)
        return state.CurrentFolder + library->ListView1Text(selected + 1);
    return state.CurrentFolder + library->ListView1Text(selected);
}

qint64 ChannelMessages::LoadSelectedSongFile()
{
    bool known = false;
    const QString path = nextSongPath(known);
    // An unknown next song also forgets the cached path, so the next known one is looked at anew.
    if (!known) {
        m_readAheadPath.clear();
        m_readAheadSize = 0;
        return 0;
    }
    // Other file types return 0 and leave the cached path and size as they were.
    if (GetFileType(path, true) != 1)
        return 0;
    if (path == m_readAheadPath)
        return m_readAheadSize;
    // The path is cached before the look, and the look's size is cached even when it finds no
    // file, so the same path again returns that size.
    m_readAheadPath = path;
    // The next song may lie on a server that stalls: it is looked at, and read ahead, with the
    // guard of its read.
    const SongFileStatus file = lookForSongToReadAhead(path);
    m_readAheadSize = file.size;
    if (file.isFile())
        BlockingCallPool::instance().runFileRead([path] { hintReadAhead(path); },
                                                 std::chrono::milliseconds(0));
    return m_readAheadSize;
}
