#pragma once

#include "core/neighbours/ChordServices.h"

#include <QObject>
#include <QString>

class ChordView;

// The chord engine's choices and memory, and whether the chords window is shown: the channel
// the window analyses, the recognition scan, the channel and pitch-class key analysed last and
// the chord moved into the history last. It is their only writer and announces what the window
// shows; the player and the core reach it as ChordServices.
class ChordState : public QObject, public ChordServices {
    Q_OBJECT
public:
    static constexpr int Automatic = -1;

    explicit ChordState(QObject *parent = nullptr);

    bool chordsShown() const override { return m_shown; }
    void setChordsShown(bool shown);

    // The channel the window analyses (0-based), Automatic: the engine chooses.
    int channel() const { return m_channel; }
    void setChannel(int channel);
    int scanMode() const override { return m_scanMode; }
    void setScanMode(int mode);

    // The channel analysed last (-1 all channels or none) and its pitch-class key.
    int lastChannel() const { return m_lastChannel; }
    void setLastChannel(int channel) { m_lastChannel = channel; }
    const QString &lastKey() const { return m_lastKey; }
    void setLastKey(const QString &key) { m_lastKey = key; }
    const QString &lastHistoryEntry() const { return m_lastHistoryEntry; }

    void forgetLastChord() override;
    void forgetLastHistoryEntry() override { m_lastHistoryEntry.clear(); }

    // The engine named `name`; `previous`, the chord shown until now, moves into the history
    // unless it is empty or the entry moved in last.
    void recognise(const QString &name, const QString &previous);
    // The history is emptied (a new song).
    void clearHistory();

    // Keeps `view` showing the chord and the history as they are announced, until `context`
    // goes.
    void connectView(ChordView &view, QObject *context) const;

signals:
    void shownChanged(bool shown);
    void choiceChanged(int channel, int scanMode);
    void chordRecognised(const QString &name);
    // `entry` goes on top of the history, newest first.
    void historyAdded(const QString &entry);
    void historyCleared();

private:
    bool m_shown = false;
    int m_channel = Automatic;
    int m_scanMode = -1;
    int m_lastChannel = -1;
    QString m_lastKey;
    QString m_lastHistoryEntry;
};
