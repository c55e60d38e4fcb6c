/*
 * Draws the text itself with a QTextLayout, so that heightForWidth and paintEvent break it into
 * the same lines: both take the text through shownText and lay it out with layOut at the width
 * left inside the frame and margins, and only paintEvent then draws it.
 */
#include "platform/ui/WrappingLabel.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

QString WrappingLabel::shownText() const
{
    QString shown = text();
    // Carriage returns go and each line feed becomes a line separator, so "a\r\nb" is laid out as
    // two lines of one paragraph.
    shown.remove(QLatin1Char('\r'));
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return shown;
}

qreal WrappingLabel::layOut(QTextLayout &layout, int width) const
{
    QTextOption option;
    // Breaks between words where it can, and inside a word only when that word alone is wider than
    // the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

int WrappingLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inside = width - margins.left() - margins.right() - 2 * margin();
    QTextLayout layout(shownText(), font());
    return int(std::ceil(layOut(layout, std::max(inside, 1)))) + margins.top() + margins.bottom() +
           2 * margin();
}

void WrappingLabel::paintEvent(QPaintEvent *)
{
    const QRect area =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    QTextLayout layout(shownText(), font());
    // Kept at 1 pixel or more, so a label narrower than its margins still gets a width to wrap at.
    layOut(layout, std::max(area.width(), 1));
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    layout.draw(&painter, area.topLeft());
}
