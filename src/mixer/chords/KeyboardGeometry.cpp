/*
 * Lays out the chord keyboard in twips. Each white key is width / octaves / 7 wide, and a black
 * key straddles the gap after its white key. hitTest reverses this: it finds the white key under x
 * and moves to a black neighbour when a click in the upper band lands close to that side.
 */
#include "mixer/chords/KeyboardGeometry.h"

#include <cmath>

namespace {

constexpr int WhiteKeys[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int WhitePosition[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6}; // of the key or the
                                                                        // white key before it
constexpr double BlackBand = 0.65;  // black keys' share of the white key height
constexpr double BlackEdge = 0.375; // share of a white key's width a black key covers
constexpr long BottomMargin = 30;

long nearest(double v)
{
    return std::lround(v);
}

} // namespace

KeyboardGeometry::KeyboardGeometry(double width, double height, int octaves)
    : m_w(nearest(width / (octaves > 0 ? octaves : 1) / 7)),
      m_whiteHeight(nearest(height - BottomMargin)), m_height(height)
{
}

bool KeyboardGeometry::isBlack(int key)
{
    return key == 1 || key == 3 || key == 6 || key == 8 || key == 10;
}

bool KeyboardGeometry::hasBlackLeft(int key)
{
    return key == 2 || key == 4 || key == 7 || key == 9 || key == 11;
}

bool KeyboardGeometry::hasBlackRight(int key)
{
    return key == 0 || key == 2 || key == 5 || key == 7 || key == 9;
}

KeyboardGeometry::Box KeyboardGeometry::keyBox(int octave, int key) const
{
    const long octaveX = 7 * octave * m_w;
    const long whiteX = octaveX + WhitePosition[key] * m_w;
    if (!isBlack(key))
        return {whiteX, 0, whiteX + m_w, m_whiteHeight};
    // A black key starts three quarters into the white key before it and is half a white key wide:
    // with width 300, key 1 spans 225..375 of its octave.
    const long x = nearest(whiteX + 0.75 * m_w);
    return {x, 0, x + nearest(m_w / 2.0), nearest(BlackBand * m_whiteHeight)};
}

KeyboardGeometry::Key KeyboardGeometry::hitTest(double x, double y) const
{
    if (m_w <= 0)
        return {};
    const long px = nearest(x);
    // n counts white keys from the left edge: n / 7 is the octave and n % 7 the white key within
    // it.
    const long n = px / m_w;
    Key k{int(n / 7), WhiteKeys[n % 7]};
    if (y < BlackBand * m_height) {
        const long r = px % m_w;
        if (r < BlackEdge * m_w && hasBlackLeft(k.key))
            --k.key;
        else if (r > m_w - BlackEdge * m_w && hasBlackRight(k.key))
            ++k.key;
    }
    return k;
}
