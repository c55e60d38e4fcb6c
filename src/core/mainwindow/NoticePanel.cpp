#include "core/mainwindow/NoticePanel.h"

#include <QResizeEvent>

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

} // namespace

NoticePanel::NoticePanel(QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
}

void NoticePanel::setNotice(const QString &notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    // An empty panel leaves its share of the bar to the others.
    setSizePolicy(notice.isEmpty() ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                  sizePolicy().verticalPolicy());
    updateGeometry(); // the bar gives the new notice its width first
    showFitting();
}

QSize NoticePanel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int textWidth = fontMetrics().horizontalAdvance(m_notice);
    return QSize(textWidth + margins.left() + margins.right() + 2 * margin(),
                 QLabel::sizeHint().height());
}

QSize NoticePanel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

QString NoticePanel::shortened(const QString &notice, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(notice) <= width)
        return notice;
    // The longest run of whole words that fits with the mark after it.
    for (qsizetype end = notice.lastIndexOf(QLatin1Char(' ')); end > 0;
         end = notice.lastIndexOf(QLatin1Char(' '), end - 1)) {
        const QString words = notice.left(end).trimmed();
        if (!words.isEmpty() && metrics.horizontalAdvance(words + Ellipsis) <= width)
            return words + Ellipsis;
    }
    return metrics.elidedText(notice, Qt::ElideRight, width);
}

void NoticePanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void NoticePanel::showFitting()
{
    const int width = contentsRect().width() - 2 * margin();
    const QString shown = shortened(m_notice, fontMetrics(), width);
    setText(shown);
    setToolTip(shown == m_notice ? QString() : m_notice);
}
