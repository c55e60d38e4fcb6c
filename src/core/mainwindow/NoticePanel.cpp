#include "core/mainwindow/NoticePanel.h"

#include <QResizeEvent>

#include <algorithm>

namespace {

const QString Ellipsis = QStringLiteral("\u2026");
// The letters a panel with a notice keeps in sight however short the bar: the host sees there
// is a notice, and reads it whole in the tool tip.
constexpr int LeastLetters = 3;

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
    return QSize(widthFor(m_notice), QLabel::sizeHint().height());
}

QSize NoticePanel::minimumSizeHint() const
{
    const QString least = m_notice.left(LeastLetters) + Ellipsis;
    const int width = m_notice.isEmpty() ? 0 : std::min(widthFor(m_notice), widthFor(least));
    return QSize(width, QLabel::minimumSizeHint().height());
}

int NoticePanel::widthFor(const QString &text) const
{
    const QMargins margins = contentsMargins();
    return fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 2 * margin();
}

QString NoticePanel::shortened(const QString &notice, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(notice) <= width)
        return notice;
    // The longest run of whole words that fits with the mark after it. A longer run is never
    // narrower, so the blanks are searched by halves: a notice may be a tag of many thousand
    // words.
    qsizetype firstLetter = 0;
    while (firstLetter < notice.size() && notice[firstLetter].isSpace())
        ++firstLetter;
    QList<qsizetype> blanks; // the blanks after a word
    for (qsizetype at = notice.indexOf(QLatin1Char(' '), firstLetter); at >= 0;
         at = notice.indexOf(QLatin1Char(' '), at + 1))
        blanks << at;
    auto fits = [&](qsizetype end) {
        return metrics.horizontalAdvance(notice.left(end).trimmed() + Ellipsis) <= width;
    };
    qsizetype low = 0, high = blanks.size(); // blanks[low..high) are still open
    qsizetype best = -1;
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (fits(blanks[middle])) {
            best = blanks[middle];
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (best > 0)
        return notice.left(best).trimmed() + Ellipsis;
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
