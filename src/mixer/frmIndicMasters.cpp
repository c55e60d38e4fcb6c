// The master section of frmIndic: master sliders, tempo, key, chords and options buttons, and
// the window's keyboard handling.

#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "mixer/ChannelMixer.h"
#include "mixer/ConsolePalette.h"
#include "mixer/MixerContext.h"
#include "mixer/frmIndic.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>

using namespace ConsolePalette;

namespace {

// "+5", "-3", "+0": the value with a sign in front.
QString signedText(int value)
{
    const QString text = QString::number(value);
    return text.startsWith('-') ? text : "+" + text;
}

} // namespace

void frmIndic::sliMC_Change(int i)
{
    QSlider *slider = sliMC(i);
    if (i < m_table.count())
        showValueTip(slider, i);
    if (m_mixerLoading || i >= m_channels.masterControllers().numbers.size())
        return;
    m_channels.setMasterScale(i, slider->value());
}

void frmIndic::showMaster(int i, int value)
{
    QSlider *slider = sliMC(i);
    if (slider->value() != value) {
        const QSignalBlocker quiet(slider);
        slider->setValue(value);
        if (i < m_table.count())
            showValueTip(slider, i);
    }
    if (i >= 1)
        paintText(lblMast(i), value != 0 ? Red : Black);
}

void frmIndic::sliMC_MousePress(int i, Qt::MouseButton button)
{
    if (i == 0)
        m_channels.setSavedMasterLevel(-1);
    if (button == Qt::RightButton)
        sliMC(i)->setValue(i == 0 ? 100 : 0);
}

void frmIndic::udTempo_Change()
{
    // Held while the change is applied (the control stays enabled so a drag goes on).
    if (m_applyingTempo)
        return;
    m_applyingTempo = true;
    m_channels.setTempo(m_udTempo->value());
    showTempo(m_channels.tempo());
    m_applyingTempo = false;
}

// The tempo the channel mixer holds, whoever set it: the bar moves without sending again.
void frmIndic::showTempo(int percent)
{
    if (m_udTempo->value() != percent) {
        const QSignalBlocker quiet(m_udTempo);
        m_udTempo->setValue(percent);
    }
    m_lblpTempo->setText(signedText(percent) + "%");
}

void frmIndic::udTrans_Change()
{
    if (m_applyingTrans)
        return;
    m_applyingTrans = true;
    m_channels.setTranspose(m_udTrans->value());
    showKey(m_channels.transpose());
    m_applyingTrans = false;
}

void frmIndic::showKey(int semitones)
{
    if (m_udTrans->value() != semitones) {
        const QSignalBlocker quiet(m_udTrans);
        m_udTrans->setValue(semitones);
    }
    m_lblTrans->setText(signedText(semitones));
}

void frmIndic::cmdChords_Click()
{
    const bool shown = onChordsToggled && onChordsToggled();
    paintPanel(m_picChords, shown ? Green : Red);
    moveFocusToPanic();
    arrangeWindows();
}

void frmIndic::cmdOptions_Click()
{
    openOptionsOnMixerPage();
}

bool frmIndic::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent *>(event)->button();
        for (int i = 0; i < ControllerTable::MaxEntries; ++i) {
            if (watched != sliMC(i))
                continue;
            sliMC_MousePress(i, button);
            return button == Qt::RightButton;
        }
        if (watched == m_lblpTempo || watched == m_lblTempo) {
            m_udTempo->setValue(0);
            return true;
        }
        if (watched == m_lblKey || watched == m_lblTrans) {
            m_udTrans->setValue(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmIndic::handleKeyDown(QKeyEvent *event)
{
    return handleSongListKeys(event);
}

// The typed characters reach the shortcut dispatcher through its key filter on this window;
// here the window's own keys: F2 and the Ctrl keys of the library.
void frmIndic::keyPressEvent(QKeyEvent *event)
{
    if (!handleKeyDown(event))
        QWidget::keyPressEvent(event);
}
