#pragma once

#include <QFrame>

#include <array>

class LevelMeter;
class QLabel;
class QPushButton;
class QSlider;

// The controls of one MIDI channel in the mixer (picMidi): the on/mute and solo buttons on
// their coloured panel, the four controller sliders, the level display and the instrument
// label. It holds no rules: frmIndic connects to its signals.
class ChannelStrip : public QFrame {
    Q_OBJECT
public:
    static constexpr int Height = 22; // pixels

    ChannelStrip(int channel, QWidget *parent = nullptr);

    int channel() const { return m_channel; }

    QPushButton *cmdOn() const { return m_cmdOn; }
    QPushButton *cmdSolo() const { return m_cmdSolo; }
    QWidget *picBut() const { return m_picBut; }
    // sliOut, sliC1, sliC2, sliC3 by controller entry 0..3.
    QSlider *slider(int entry) const { return m_sliders[std::size_t(entry)]; }
    LevelMeter *ppgrMidi() const { return m_ppgrMidi; }
    QLabel *lblOn() const { return m_lblOn; }
    QLabel *lblProgram() const { return m_lblProgram; }

    // The level value (pgrMidi, 0..127); it repaints the level display.
    int pgrMidi() const { return m_level; }
    void setPgrMidi(int value);

signals:
    // A channel slider changed (also while dragged): entry 0..3 and its value.
    void sliderChanged(int entry, int value);
    // The instrument label was clicked with the left button.
    void programLabelClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_channel;
    int m_level = 0;
    QWidget *m_picBut;
    QPushButton *m_cmdOn;
    QPushButton *m_cmdSolo;
    std::array<QSlider *, 4> m_sliders{};
    LevelMeter *m_ppgrMidi;
    QLabel *m_lblOn;
    QLabel *m_lblProgram;
};
