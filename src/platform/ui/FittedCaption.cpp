#include "platform/ui/FittedCaption.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

const auto FitterName = QStringLiteral("fittedCaption");

// The panels around `control` inside its window (a sub-window's contents), innermost first.
QList<QWidget *> panelsAround(QWidget &control)
{
    QList<QWidget *> panels;
    for (QWidget *w = &control; !w->isWindow(); w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        if (!parent || qobject_cast<QMdiSubWindow *>(parent))
            break;
        panels << parent;
    }
    return panels;
}

// The widths a caption of `control` may take in the part of the control that shows inside the
// panels around it: centred on the whole button (a push button's own place for it), and from
// the control's left edge (a box's place, and a push button's where its right part is cut).
struct CaptionRoom {
    int centred = 0;
    int fromLeft = 0;
};

CaptionRoom captionRoom(QAbstractButton &control)
{
    QRect shown = control.rect();
    for (const QWidget *panel : panelsAround(control))
        shown &= QRect(control.mapFrom(panel, QPoint(0, 0)), panel->size());
    if (shown.isEmpty())
        return {};
    const int fromLeft = shown.left() == 0 ? shown.right() + 1 : 0;
    if (!qobject_cast<const QPushButton *>(&control))
        return {fromLeft, fromLeft};
    const int centre = control.width() / 2;
    return {2 * std::max(0, std::min(centre - shown.left(), shown.right() + 1 - centre)), fromLeft};
}

// Draws a push button's caption from its left: for a button a panel's edge cuts past its
// middle, whose centred caption would not show. One for all such buttons, living with the
// application; a style sheet would do the same but loses the button's inherited font when it
// is taken away again.
class CaptionAtLeftStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element != CE_PushButtonLabel || !button || !button->icon.isNull()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const int margin = proxy()->pixelMetric(PM_ButtonMargin, option, widget) / 2;
        proxy()->drawItemText(painter, button->rect.adjusted(margin, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                              button->palette, button->state & State_Enabled, button->text,
                              QPalette::ButtonText);
    }
};

QStyle *captionAtLeftStyle()
{
    static QPointer<CaptionAtLeftStyle> style;
    if (!style) {
        style = new CaptionAtLeftStyle;
        style->setParent(qApp);
    }
    return style;
}

// Keeps the caption of its parent control fitted to the part of the control that shows.
class CaptionFitter : public QObject {
public:
    explicit CaptionFitter(QAbstractButton &control)
        : QObject(&control), m_control(control), m_ownToolTip(control.toolTip())
    {
        setObjectName(FitterName);
        control.installEventFilter(this);
        // A panel moved or resized shows more or less of the control.
        for (QWidget *panel : panelsAround(control))
            panel->installEventFilter(this);
    }

    void set(const QString &whole, const QString &shorter)
    {
        m_whole = whole;
        m_shorter = shorter;
        fit();
    }

    void fit()
    {
        const CaptionRoom room = captionRoom(m_control);
        // A push button cut by a panel's edge shows a caption that is not whole from its left,
        // in the part that shows, where more of it fits there.
        const bool atLeft = qobject_cast<const QPushButton *>(&m_control) &&
                            room.fromLeft > room.centred &&
                            FittedCaption::neededWidth(m_control, m_whole) > room.centred;
        m_fitting = true;
        QStyle *style = atLeft ? captionAtLeftStyle() : nullptr;
        if (m_control.style() != (style ? style : QApplication::style()))
            m_control.setStyle(style);
        const QString shown = fitting(atLeft ? room.fromLeft : room.centred);
        m_control.setText(shown);
        QString tip = m_ownToolTip;
        if (shown != m_whole && m_whole != m_ownToolTip)
            tip = m_ownToolTip.isEmpty() ? m_whole : m_whole + QLatin1Char('\n') + m_ownToolTip;
        m_control.setToolTip(tip);
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_control) {
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
                fit();
            return false;
        }
        switch (event->type()) {
        case QEvent::ToolTipChange:
            if (!m_fitting) { // the control's own tool tip
                m_ownToolTip = m_control.toolTip();
                fit();
            }
            break;
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::FontChange:
            fit();
            break;
        case QEvent::StyleChange:
            if (!m_fitting) // not the caption's own alignment
                fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The whole caption where it fits `room`, else the shorter one, else a start of it cut.
    QString fitting(int room) const
    {
        if (FittedCaption::neededWidth(m_control, m_whole) <= room)
            return m_whole;
        const QString shown = m_shorter.isEmpty() ? m_whole : m_shorter;
        return FittedCaption::neededWidth(m_control, shown) <= room ? shown : cut(shown, room);
    }

    // The longest start of `text` that, followed by "…", fits `room`: "…" alone where not even
    // its first letter does, nothing where not even that does.
    QString cut(const QString &text, int room) const
    {
        const QChar ellipsis(0x2026);
        for (qsizetype length = text.size() - 1; length >= 0; --length) {
            const QString start = text.left(length).trimmed() + ellipsis;
            if (FittedCaption::neededWidth(m_control, start) <= room)
                return start;
        }
        return QString();
    }

    QAbstractButton &m_control;
    QString m_whole, m_shorter, m_ownToolTip;
    bool m_fitting = false;
};

} // namespace

namespace FittedCaption {

void set(QAbstractButton &control, const QString &whole, const QString &shorter)
{
    auto *fitter = control.findChild<CaptionFitter *>(FitterName, Qt::FindDirectChildrenOnly);
    if (!fitter)
        fitter = new CaptionFitter(control);
    fitter->set(whole, shorter);
}

int neededWidth(const QAbstractButton &control, const QString &text)
{
    const QSize textSize = control.fontMetrics().size(Qt::TextShowMnemonic, text);
    QStyleOptionButton option;
    option.initFrom(&control);
    option.text = text;
    QStyle::ContentsType type = QStyle::CT_PushButton;
    if (qobject_cast<const QCheckBox *>(&control))
        type = QStyle::CT_CheckBox;
    else if (qobject_cast<const QRadioButton *>(&control))
        type = QStyle::CT_RadioButton;
    // Measured on a wide text, so that a push button's least width of the style does not count.
    constexpr int Wide = 1000;
    const QSize withMargins =
        control.style()->sizeFromContents(type, &option, QSize(Wide, textSize.height()), &control);
    return textSize.width() + withMargins.width() - Wide;
}

} // namespace FittedCaption
