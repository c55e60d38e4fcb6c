#include "platform/ui/FittedCaption.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QMdiSubWindow>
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

// The width a caption of `control` may take: the part of the control that shows inside the
// panels around it, a push button's caption being centred on the whole button.
int captionRoom(QAbstractButton &control)
{
    QRect shown = control.rect();
    for (const QWidget *panel : panelsAround(control))
        shown &= QRect(control.mapFrom(panel, QPoint(0, 0)), panel->size());
    if (shown.isEmpty())
        return 0;
    if (!qobject_cast<const QPushButton *>(&control))
        return shown.right() + 1;
    const int centre = control.width() / 2;
    return 2 * std::max(0, std::min(centre - shown.left(), shown.right() + 1 - centre));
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
        const int room = captionRoom(m_control);

        QString shown = m_whole;
        if (FittedCaption::neededWidth(m_control, m_whole) > room) {
            shown = m_shorter.isEmpty() ? m_whole : m_shorter;
            if (FittedCaption::neededWidth(m_control, shown) > room)
                shown = cut(shown, room);
        }
        m_fitting = true;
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
        case QEvent::StyleChange:
            fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The longest start of `text` that, followed by "…", fits `room`; nothing when not even
    // its first letter does.
    QString cut(const QString &text, int room) const
    {
        const QChar ellipsis(0x2026);
        for (qsizetype length = text.size() - 1; length >= 1; --length) {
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
