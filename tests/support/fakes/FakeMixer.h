#pragma once

#include "core/neighbours/MixerServices.h"
#include "core/neighbours/SongRequest.h"
#include "support/MemoryWindow.h"
#include "support/fakes/CallLog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The mixer window as the core and the player reach it: its controls as memory windows, each
// call in the log, the chord answers as the test sets them.
class FakeMixer : public MixerServices {
public:
    explicit FakeMixer(CallLog &log) : m_log(log) {}
    // Out of line: the fake's virtual functions are compiled once, in its own file.
    ~FakeMixer() override;

    MemoryWindow frmIndic{0, 0, 3000, 5000};
    MixerControlSizes sizes;
    QList<MixerControlPlacement> placements; // what the arrangement gave the controls
    QStringList chordNames{"Am", "C", "G7", "Dm"};
    QStringList parsedChords;
    QList<qint32> parsedChordIndices;
    int songChordCount = 0;
    int chordMark = 0;
    int chordShift = 0;

    void ApplyChannelDisplays() override { m_log.add("ApplyChannelDisplays"); }
    void loadMixer() override;
    void LoadChords() override { m_log.add("LoadChords"); }
    void toggleChordWindow() override
    {
        m_log.add("toggleChordWindow");
        if (onChordsClick)
            onChordsClick();
    }
    // What the Chords button does to the chord state (FakeNeighbours: shows or hides).
    std::function<void()> onChordsClick;
    void SetProgram(int) override {}
    void showSoundPad() override { m_log.add("frmWaveSound"); }
    void showBankDialog() override {}
    void printSongBook(const SongRequest &song) override
    {
        m_log.add("printSongBook");
        printed << song;
    }
    void ApplySongParams(const SongRequest &, bool) override { m_log.add("ApplySongParams"); }
    QList<SongRequest> printed; // the songs whose song book was printed
    void AddSongBookLyric(const QString &text, qint32 time, int line, int position) override
    {
        m_log.add(QStringLiteral("AddSongBookLyric %1@%2 %3:%4")
                      .arg(text)
                      .arg(time)
                      .arg(line)
                      .arg(position));
    }
    void AddSongBookChord(qint32 time) override
    {
        m_log.add(QStringLiteral("AddSongBookChord %1").arg(time));
    }
    // The channels' level displays pgrMidi.
    int pgrMidi(int channel) const override { return levels.at(size_t(channel)); }
    void setPgrMidi(int channel, int value) override { levels.at(size_t(channel)) = value; }
    std::array<int, 16> levels{};
    // Every text given to ParseChordSymbol is a new chord of the song; ChordType knows the
    // texts in `chordNames`.
    QString ParseChordSymbol(const QString &text, qint32 index, int) override
    {
        parsedChords << text;
        parsedChordIndices << index;
        chordMark = ++songChordCount;
        chordShift = 1;
        return text;
    }
    int ChordMark() const override { return chordMark; }
    int ChordShift() const override { return chordShift; }
    int ChordType(const QString &text) override { return chordNames.contains(text) ? 1 : 0; }
    int SongChordCount() const override { return songChordCount; }
    MixerControlSizes controlSizes() const override { return sizes; }
    void placeControls(const MixerControlPlacement &placement) override { placements << placement; }

    // The player's calls at song start, panic and stop.
    void ResetChannelIndicators() override { m_log.add("ResetChannelIndicators"); }
    void SetChannelLabels() override { m_log.add("SetChannelLabels"); }
    void ResetMixerControls() override { m_log.add("ResetMixerControls"); }
    void ResetNoteStates() override { m_log.add("ResetNoteStates"); }
    void ChannelLightsOff() override { m_log.add("ChannelLightsOff"); }
    void setLblProgram(int channel, const QString &caption) override
    {
        lblProgram[size_t(channel & 15)] = caption;
    }
    void setImgVocVisible(bool visible) override { imgVoc = visible; }
    void setLblKey(const QString &text) override { lblKey = text; }
    void setLblTempo(const QString &text) override { lblTempo = text; }
    void ClearKeyboard() override { m_log.add("ClearKeyboard"); }
    void clearPrevChords() override { m_log.add("clearPrevChords"); }
    void resetChordChannelButtons() override { m_log.add("resetChordChannelButtons"); }
    void ChordNoteEvent(int channel, int note, int value) override
    {
        m_log.add(QStringLiteral("ChordNoteEvent %1 %2 %3").arg(channel).arg(note).arg(value));
    }
    void RecognizeChord() override { m_log.add("RecognizeChord"); }
    QString LastChordName() const override { return lastChordName; }
    QString TranslateChordText(const QString &coded) const override { return coded; }
    QString SongChord(int n) const override { return parsedChords.value(n - 1); }
    QString lastChordName;

    std::array<QString, 16> lblProgram;
    bool imgVoc = false;
    QString lblKey, lblTempo;

private:
    CallLog &m_log;
};
