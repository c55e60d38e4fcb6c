/*
 * Builds one channel's row of controls at fixed pixel positions: a coloured panel holding the on
 * and solo buttons, four 0..127 sliders laid left to right, then the level meter with the on label
 * over it and the program label below. Each slider's changes are forwarded as sliderChanged with
 * that slider's entry index. An event filter gives the second slider a right-click reset and turns
 * a left release on the program label into programLabelClicked. resizeEvent keeps the program
 * label filling the width right of the level column.
 */
#include "mixer/ChannelStrip.h"

#include "mixer/LevelMeter.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace {

// Geometry in pixels (15 twips each): panel, then four sliders, then level and instrument.
constexpr int PanelWidth = 46;
constexpr int SliderLeft = 48;
constexpr int SliderWidths[4] = {32, 30, 30, 30};
constexpr int SliderGap = 2;
constexpr int LevelLeft = 180;

} // namespace

ChannelStrip::ChannelStrip(int channel, QWidget *parent)
    : QFrame(parent), m_channel(channel), m_picBut(new QWidget(this)),
      m_cmdOn(new QPushButton(m_picBut)), m_cmdSolo(new QPushButton("S", m_picBut)),
      m_ppgrMidi(new LevelMeter(this)), m_lblOn(new QLabel(this)), m_lblProgram(new QLabel(this))
{
    setObjectName(QString("picMidi(%1)").arg(channel));
    m_cmdOn->setObjectName(QString("cmdOn(%1)").arg(channel));
    m_cmdSolo->setObjectName(QString("cmdSolo(%1)").arg(channel));
    m_lblOn->setObjectName(QString("lblOn(%1)").arg(channel));
    m_lblProgram->setObjectName(QString("lblProgram(%1)").arg(channel));
    // Width is LevelLeft + 60 = 240 pixels; resizeEvent sizes the program label from whatever
    // width the strip ends up with.
    resize(LevelLeft + 60, Height);
    m_picBut->setGeometry(0, 0, PanelWidth, Height);
    m_cmdOn->setGeometry(2, 2, 24, Height - 4);
    m_cmdSolo->setGeometry(28, 2, 16, Height - 4);
    // The buttons take focus by Tab only, so clicking them does not pull focus; the panel itself
    // takes click focus.
    for (QPushButton *b : {m_cmdOn, m_cmdSolo})
        b->setFocusPolicy(Qt::TabFocus);
    m_picBut->setFocusPolicy(Qt::ClickFocus);

    // Slider x positions come out as 48, 82, 114 and 146, so the last one ends at 176, just before
    // the level column at 180.
    int x = SliderLeft;
    for (int entry = 0; entry < 4; ++entry) {
        auto *s = new QSlider(Qt::Horizontal, this);
        s->setRange(0, 127);
        s->setGeometry(x, 3, SliderWidths[entry], Height - 6);
        x += SliderWidths[entry] + SliderGap;
        // valueChanged also fires while the slider is dragged.
        connect(s, &QSlider::valueChanged, this,
                [this, entry](int value) { emit sliderChanged(entry, value); });
        m_sliders[std::size_t(entry)] = s;
    }
    // Only the second slider and the program label are filtered; eventFilter checks for exactly
    // these two.
    m_sliders[1]->installEventFilter(this);
    m_lblProgram->installEventFilter(this);

    m_ppgrMidi->move(LevelLeft, 2);
    // The on label gets the meter's position, width and segment height, so it covers the meter's
    // area.
    m_lblOn->setGeometry(LevelLeft, 2, m_ppgrMidi->width(), LevelMeter::SegmentHeight);
    m_lblOn->setAutoFillBackground(true);
    // A font set in pixels is scaled to 4/5 with a floor of 1 pixel (10 px becomes 8); otherwise
    // its point size is scaled by 0.8.
    QFont small = m_lblProgram->font();
    if (small.pixelSize() > 0)
        small.setPixelSize(std::max(1, small.pixelSize() * 4 / 5));
    else
        small.setPointSizeF(small.pointSizeF() * 0.8);
    m_lblProgram->setFont(small);
    m_lblProgram->move(LevelLeft, 11);
}

void ChannelStrip::setPgrMidi(int value)
{
    // Kept here for pgrMidi(); the meter repaints only when the value differs from its own.
    m_level = value;
    m_ppgrMidi->setValue(value);
}

bool ChannelStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sliders[1] && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // setValue emits valueChanged, and so sliderChanged(1, 64), only when the value actually
        // changes; returning true swallows the press so the slider does not also jump.
        m_sliders[1]->setValue(64); // pan centre, sent through the change handler
        return true;
    }
    if (watched == m_lblProgram && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A release counts only inside the label's own rect, so a press dragged off the label does
        // nothing; every release is still consumed.
        if (mouse->button() == Qt::LeftButton &&
            m_lblProgram->rect().contains(mouse->position().toPoint()))
            emit programLabelClicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void ChannelStrip::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // For a width of 240 the label is 60 wide and 11 high (Height 22 minus its top of 11); a strip
    // narrower than 180 gives width 0.
    m_lblProgram->resize(std::max(0, width() - LevelLeft), Height - 11);
}
