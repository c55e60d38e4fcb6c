/*
 * Builds the strip's buttons once, in twips turned into pixels, and mirrors the MarkerList's
 * captions, enabled states, highlight, scroll buttons and loop box on each refresh. Marker clicks
 * go to MarkerJump with the button's index, the scroll buttons page the list and hand the keyboard
 * back, and loop box clicks go to MarkerJump as well. A button held down by the mouse shows an
 * asterisk until it is released.
 */
#include "playback/markers/MarkerStrip.h"

#include "playback/markers/MarkerJump.h"
#include "playback/markers/MarkerList.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
// Integer division drops the remainder: 1050 twips at 15 to a pixel gives 70 pixels, 59 twips
// gives 3.
constexpr int px(int twips)
{
    return twips / TwipsPerPixel;
}
const QColor LoopOnText(0x00, 0x80, 0x00);  // palette colour 2
const QColor LoopOffText(0xFF, 0x00, 0x00); // palette colour 12
const QString HeldCaption = QStringLiteral("*");
} // namespace

MarkerStrip::MarkerStrip(MarkerList &markers, MarkerJump &jump, QCheckBox &chkLoop, QWidget *parent)
    : QWidget(parent), m_markers(markers), m_jump(jump), m_chkLoop(chkLoop)
{
    setObjectName(QStringLiteral("picMarker"));
    setFixedHeight(px(Height));
    for (int i = 0; i <= MarkerList::LastButton; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmdMarker%1").arg(i));
        b->setGeometry(px(buttonLeft(i)), 0, px(ButtonWidth), px(Height));
        b->setAutoFillBackground(true);
        // Press and release only swap the caption; the jump comes from clicked, which Qt emits
        // only when the release lands on the same button.
        connect(b, &QPushButton::pressed, this, [this, i] { cmdMarker_MouseDown(i); });
        connect(b, &QPushButton::released, this, [this, i] { cmdMarker_MouseUp(i); });
        connect(b, &QPushButton::clicked, this,
                [this, i] { m_jump.cmdMarker_Click(i, MarkerJump::Origin::Mouse); });
        cmdMarker[size_t(i)] = b;
    }
    auto scroll = [this](const char *name, const QString &text, int left) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(left), 0, px(ScrollWidth), px(Height));
        return b;
    };
    cmdMarkerPrev = scroll("cmdMarkerPrev", QStringLiteral("<"), ButtonWidth);
    cmdMarkerNext = scroll("cmdMarkerNext", QStringLiteral(">"), ButtonWidth + ScrollWidth);
    // The hook is read at click time, so it may be set after construction or left unset.
    auto focusSongList = [this] {
        if (FocusSongList)
            FocusSongList();
    };
    connect(cmdMarkerPrev, &QPushButton::clicked, this, [this, focusSongList] {
        m_markers.PreviousMarkerPage();
        focusSongList();
    });
    connect(cmdMarkerNext, &QPushButton::clicked, this, [this, focusSongList] {
        m_markers.NextMarkerPage();
        focusSongList();
    });
    connect(&m_chkLoop, &QCheckBox::clicked, this, [this] { chkLoop_Click(); });
    m_chkLoop.setAutoFillBackground(true);
    refresh();
}

// Button 1 starts at 1050 + 600 = 1650 twips, right of Index and both scroll buttons; button 3
// starts at 1650 + 2 × 1050 = 3750.
int MarkerStrip::buttonLeft(int i)
{
    // "Index" and the two scroll buttons come first.
    return i == 0 ? 0 : ButtonWidth + 2 * ScrollWidth + (i - 1) * ButtonWidth;
}

int MarkerStrip::buttonsFitting(int widthTwips)
{
    int shown = 0;
    for (int i = 1; i <= MarkerList::LastButton; ++i)
        if (buttonLeft(i) + ButtonWidth <= widthTwips)
            shown = i;
    return shown;
}

void MarkerStrip::Form_Resize(int scaleWidthTwips, int frameHeightPx)
{
    // The frame height in pixels is turned into twips and taken off the width, together with the
    // Left margin.
    const int stripWidth = scaleWidthTwips - Left - TwipsPerPixel * frameHeightPx;
    setGeometry(px(Left), 0, std::max(0, px(stripWidth)), px(Height));
    const int shown = buttonsFitting(stripWidth);
    for (int i = 1; i <= MarkerList::LastButton; ++i)
        cmdMarker[size_t(i)]->setVisible(i <= shown);
    m_markers.setButtonsShown(shown);
}

void MarkerStrip::refresh()
{
    // Button 0 never takes the highlight colour; the normal colour is read from its palette on
    // every refresh.
    const QColor normal = cmdMarker[0]->palette().color(QPalette::Button);
    const QColor current = palette().color(QPalette::ToolTipBase);
    for (int i = 0; i <= MarkerList::LastButton; ++i) {
        const MarkerButton &state = m_markers.button(i);
        QPushButton *b = cmdMarker[size_t(i)];
        // A held button keeps its asterisk through a repaint caused by a change in the list.
        b->setText(i == m_held ? HeldCaption : state.caption);
        b->setToolTip(state.toolTip);
        b->setEnabled(state.enabled);
        if (i > 0) {
            QPalette p = b->palette();
            p.setColor(QPalette::Button, state.highlighted ? current : normal);
            b->setPalette(p);
        }
    }
    cmdMarkerPrev->setEnabled(m_markers.prevEnabled());
    cmdMarkerNext->setEnabled(m_markers.nextEnabled());

    // The box's signals are blocked while it is set from the list, so this repaint sends nothing
    // out of it.
    const QSignalBlocker block(&m_chkLoop);
    m_chkLoop.setEnabled(m_markers.loopEnabled());
    m_chkLoop.setChecked(m_markers.loopOn());
    QPalette p = m_chkLoop.palette();
    p.setColor(QPalette::WindowText, m_markers.loopOn() ? LoopOnText : LoopOffText);
    p.setColor(QPalette::Window, m_markers.loopOn() ? current : normal);
    m_chkLoop.setPalette(p);
}

void MarkerStrip::cmdMarker_MouseDown(int i)
{
    m_held = i;
    cmdMarker[size_t(i)]->setText(HeldCaption);
}

void MarkerStrip::cmdMarker_MouseUp(int i)
{
    m_held = -1;
    cmdMarker[size_t(i)]->setText(m_markers.button(i).caption);
}

void MarkerStrip::chkLoop_Click()
{
    m_jump.chkLoop_Click(m_chkLoop.isChecked());
}
