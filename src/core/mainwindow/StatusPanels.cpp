/*
 * Lays out a row of notice panels in one widget by hand, without a Qt layout. Each panel wants the
 * width of its whole notice and can shrink to its least width. The static share function decides
 * the widths, and layOut places the panels left to right. Empty panels count as width 0 and take
 * no spacing. The layout runs again on a resize, on a notice set here, and on a layout request
 * that a panel posts.
 */
#include "core/mainwindow/StatusPanels.h"

#include "core/mainwindow/NoticePanel.h"

#include <QEvent>
#include <QStyle>

#include <algorithm>

namespace {

// What `widths` take with `spacing` between each two that are not empty.
int total(const QList<int> &widths, int spacing)
{
    // For widths {100, 0, 50} with spacing 6 this gives 150 + 6 = 156, because the empty middle
    // panel adds no gap.
    int sum = 0;
    int shown = 0;
    for (int width : widths) {
        sum += width;
        shown += width > 0 ? 1 : 0;
    }
    return sum + std::max(0, shown - 1) * spacing;
}

} // namespace

StatusPanels::StatusPanels(int count, QWidget *parent) : QWidget(parent)
{
    for (int i = 0; i < count; ++i)
        m_panels << new NoticePanel(this);
}

void StatusPanels::setNotice(int index, const QString &notice)
{
    m_panels.at(index)->setNotice(notice);
    updateGeometry();
    layOut();
}

QSize StatusPanels::sizeHint() const
{
    const int height = m_panels.isEmpty() ? 0 : m_panels.first()->sizeHint().height();
    return QSize(total(needs(), spacing()), height);
}

QSize StatusPanels::minimumSizeHint() const
{
    const int height = m_panels.isEmpty() ? 0 : m_panels.first()->minimumSizeHint().height();
    return QSize(total(leasts(), spacing()), height);
}

QList<int> StatusPanels::share(int room, const QList<int> &needs, const QList<int> &leasts,
                               int spacing)
{
    QList<int> widths = needs;
    // For needs {200, 120, 80}, leasts {40, 30, 20}, spacing 6 and room 300, 112 pixels are
    // lacking. The last panel gives 60 and drops to 20, the middle one gives 52 and drops to 68,
    // and the result is {200, 68, 20}.
    int lacking = total(needs, spacing) - room;
    for (qsizetype i = widths.size() - 1; i >= 0 && lacking > 0; --i) {
        // A panel gives at most what lies above its least. A least missing from the list counts as
        // 0. When the leasts themselves exceed the room, the widths stop at the leasts and the row
        // runs past the widget.
        const int given = std::min(lacking, widths[i] - std::min(widths[i], leasts.value(i)));
        widths[i] -= given;
        lacking -= given;
    }
    return widths;
}

bool StatusPanels::event(QEvent *event)
{
    // A panel's new notice asks for a new share.
    if (event->type() == QEvent::LayoutRequest) {
        // A panel's updateGeometry posts this request to the panel's parent. It is passed up so
        // the status bar learns the new size hints, and the panels are placed again at once.
        updateGeometry();
        layOut();
    }
    return QWidget::event(event);
}

void StatusPanels::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void StatusPanels::layOut()
{
    const QList<int> widths = share(width(), needs(), leasts(), spacing());
    int x = 0;
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        m_panels[i]->setGeometry(x, 0, widths[i], height());
        // An empty panel keeps its x and takes width 0, so it leaves neither room nor a gap.
        if (widths[i] > 0)
            x += widths[i] + spacing();
    }
}

int StatusPanels::spacing() const
{
    return style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
}

QList<int> StatusPanels::needs() const
{
    return widths(&NoticePanel::sizeHint);
}

QList<int> StatusPanels::leasts() const
{
    return widths(&NoticePanel::minimumSizeHint);
}

QList<int> StatusPanels::widths(QSize (NoticePanel::*hint)() const) const
{
    QList<int> widths;
    for (const NoticePanel *panel : m_panels)
        widths << (panel->notice().isEmpty() ? 0 : (panel->*hint)().width());
    return widths;
}
