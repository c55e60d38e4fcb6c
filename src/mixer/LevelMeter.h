#pragma once

#include <QWidget>

// The number of lit segments (0..10) for a level of 0..127.
int litSegments(int value);

// A channel's ten-segment level display (ppgrMidi): segments 1-5 light green, 6-8 yellow and
// 9-10 red; unlit segments take the button face. The player writes the level (pgrMidi).
class LevelMeter : public QWidget {
    Q_OBJECT
public:
    static constexpr int Segments = 10;
    // A segment is 60 x 120 twips with a 15-twip gap after it, at 15 twips per pixel.
    static constexpr int SegmentWidth = 4;
    static constexpr int SegmentHeight = 8;
    static constexpr int Gap = 1;

    explicit LevelMeter(QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Repaints when the level changes.
    void setValue(int value);

    // The colour of segment 1..10 when `lit` segments are lit.
    QColor segmentColour(int segment, int lit) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 0;
};
