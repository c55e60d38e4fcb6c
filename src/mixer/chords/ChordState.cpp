/*
 * Keeps the chords window's shown flag and its channel and scan choices, clamped to their ranges,
 * and emits a signal only when a value really changes. recognise always announces the new name,
 * but moves the previous one into the history only if it differs from the entry moved there last.
 * connectView turns these signals into calls on a ChordView.
 */
#include "mixer/chords/ChordState.h"

#include "mixer/ConsolePalette.h"
#include "mixer/chords/ChordView.h"

#include <algorithm>

namespace {
constexpr int KeyLength = 6; // the chord engine's pitch-class keys
}

ChordState::ChordState(QObject *parent) : QObject(parent) {}

void ChordState::setChordsShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged(shown);
}

void ChordState::setChannel(int channel)
{
    // The range runs from Automatic (-1) to 15, and values outside it are pulled to the nearer
    // end, so 20 becomes 15.
    channel = std::clamp(channel, int(Automatic), 15);
    if (channel == m_channel)
        return;
    m_channel = channel;
    emit choiceChanged(m_channel, m_scanMode);
}

void ChordState::setScanMode(int mode)
{
    mode = std::clamp(mode, -1, 1);
    if (mode == m_scanMode)
        return;
    m_scanMode = mode;
    emit choiceChanged(m_channel, m_scanMode);
}

void ChordState::forgetLastChord()
{
    m_lastChannel = -1;
    m_lastKey = QString(KeyLength, QChar(0));
}

void ChordState::recognise(const QString &name, const QString &previous)
{
    emit chordRecognised(name);
    // Comparing with the last entry moved in means that announcing the same previous chord twice
    // adds it to the history once.
    if (previous.isEmpty() || previous == m_lastHistoryEntry)
        return;
    m_lastHistoryEntry = previous;
    emit historyAdded(previous);
}

void ChordState::clearHistory()
{
    emit historyCleared();
}

void ChordState::connectView(ChordView &view, QObject *context) const
{
    connect(this, &ChordState::chordRecognised, context,
            [&view](const QString &name) { view.setChord(name, ConsolePalette::Red); });
    connect(this, &ChordState::historyAdded, context, [&view](const QString &entry) {
        view.setPreviousChords(entry + QStringLiteral("\r\n") + view.previousChords());
    });
    connect(this, &ChordState::historyCleared, context,
            [&view] { view.setPreviousChords(QString()); });
}
