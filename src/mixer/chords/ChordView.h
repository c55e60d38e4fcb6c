#pragma once

#include <QString>

// What the chord engine shows in the chord window. Colours are console palette numbers;
// -1 draws a key released (white or black).
class ChordView {
public:
    virtual ~ChordView() = default;

    // Fore colour of the channel button optCh(index): index 0 automatic, channel + 1.
    virtual void setChannelButtonColour(int index, int colour) = 0;
    virtual QString chordCaption() const = 0; // lblChord
    virtual void setChord(const QString &caption, int colour) = 0;
    virtual QString previousChords() const = 0; // txtPrevChords, newest first
    virtual void setPreviousChords(const QString &text) = 0;
    virtual void setChannelCaption(const QString &text) = 0; // lblCh
    virtual bool normalizedChords() const = 0;               // chkNormC checked
    // Every key released; lblCh and lblChord emptied.
    virtual void ClearKeyboard() = 0;
    // One key: octave index from the left edge, key 0..11, its colour and whether the keys
    // beside it are pressed (their colour, or -1).
    virtual void DrawKey(int octave, int key, int colour, int left, int right) = 0;
};
