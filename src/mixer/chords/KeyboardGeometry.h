#pragma once

// The piano keyboard of the chord window, in the picture's units (twips): key boxes, which
// key a click hits, and the note a key sounds. Every result is taken to the nearest integer.
class KeyboardGeometry {
public:
    struct Box {
        long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    struct Key {
        int octave = 0; // index from the left edge
        int key = 0;    // 0 (C) .. 11 (B)
    };

    KeyboardGeometry(double width, double height, int octaves);

    long keyWidth() const { return m_w; }
    Box keyBox(int octave, int key) const;
    Key hitTest(double x, double y) const;

    static bool isBlack(int key);
    // A black key sits between this white key and the one before (after) it.
    static bool hasBlackLeft(int key);
    static bool hasBlackRight(int key);
    // The MIDI note of a key; above 127 it must not be sent.
    static int noteNumber(const Key &k, int firstOctave)
    {
        return (k.octave + firstOctave) * 12 + k.key;
    }

private:
    long m_w;
    long m_whiteHeight;
    double m_height;
};
