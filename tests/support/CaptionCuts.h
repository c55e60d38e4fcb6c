#pragma once

#include "support/DrawnTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyleOption>

#include <algorithm>

// Whether the captions of a window's buttons, boxes and labels show whole: each caption,
// measured with the control's own font and style and placed where the control draws it, against
// the part of the control that shows inside its window. A caption the control shortens with
// "…" shows whole when its tool tip reads the whole of it.
namespace CaptionCuts {

// Width in pixels that a control needs to show `text` whole: the text with its & marks
// taken as the style draws them, plus the style's margins, frame or indicator.
inline int neededWidth(const QWidget &control, const QString &text)
{
    const QFontMetrics metrics(control.font());
    if (const auto *label = qobject_cast<const QLabel *>(&control)) {
        const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
        const int frame = label->width() - label->contentsRect().width();
        return metrics.size(flags, text).width() + frame + 2 * label->margin() +
               std::max(0, label->indent());
    }
    const QSize textSize = metrics.size(Qt::TextShowMnemonic, text);
    QStyleOptionButton option;
    option.initFrom(&control);
    option.text = text;
    QStyle::ContentsType type = QStyle::CT_PushButton;
    if (qobject_cast<const QCheckBox *>(&control))
        type = QStyle::CT_CheckBox;
    else if (qobject_cast<const QRadioButton *>(&control))
        type = QStyle::CT_RadioButton;
    // Measured on a wide text: a push button's own minimum width must not count.
    constexpr int Wide = 1000;
    const QSize withMargins =
        control.style()->sizeFromContents(type, &option, QSize(Wide, textSize.height()), &control);
    return textSize.width() + withMargins.width() - Wide;
}

// The part of `control` that shows inside its window, in the control's own coordinates: its
// box cut by every panel it sits in. Empty for a control parked out of sight.
inline QRect shownPart(const QWidget &control, const QWidget &window)
{
    const QPoint origin = control.mapTo(&window, QPoint(0, 0));
    QRect shown(origin, control.size());
    for (const QWidget *panel = control.parentWidget(); panel && panel != &window;
         panel = panel->parentWidget())
        shown &= QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size());
    shown &= window.rect();
    return shown.translated(-origin);
}

// The width of the part of `control` that shows inside its window; 0 out of sight.
inline int shownWidth(const QWidget &control, const QWidget &window)
{
    const QRect shown = shownPart(control, window);
    return shown.isEmpty() ? 0 : shown.width();
}

// Whether push button `control` draws its caption from its left rather than centred on it.
inline bool drawsCaptionAtLeft(QWidget &control, int needed)
{
    DrawnTexts drawn(control.size());
    control.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    return !drawn.starts.isEmpty() && drawn.starts.first().x() + needed / 2 < control.width() / 2;
}

// Where across `control` its caption, `needed` pixels with its margins, lies: a push button
// centres it unless it draws it from its left, a box starts it at its left, a label places it
// by its alignment.
inline std::pair<int, int> captionSpan(QWidget &control, int needed)
{
    const int width = control.width();
    Qt::Alignment alignment = Qt::AlignHCenter;
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        alignment = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    else if (!qobject_cast<const QPushButton *>(&control) || drawsCaptionAtLeft(control, needed))
        alignment = Qt::AlignLeft;
    if (alignment & Qt::AlignRight)
        return {width - needed, width};
    if (alignment & Qt::AlignHCenter)
        return {(width - needed) / 2, (width - needed) / 2 + needed};
    return {0, needed};
}

// The one-line caption of a button, box or label; empty for a wrapping label, which has
// the lines it needs.
inline QString captionOf(const QWidget &control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        return label->wordWrap() ? QString() : label->text();
    return {};
}

// Each button, box and label shown in `window` whose caption is wider than its box, or than
// the part of it that shows: "window/object: "caption" needs N px, has M"; and each caption
// shortened with "…" whose tool tip does not read it whole.
inline QStringList cutCaptions(const QString &windowName, QWidget &window)
{
    QApplication::processEvents(); // layouts settle
    QStringList cuts;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        const QString text = captionOf(*control);
        if (!control->isVisibleTo(&window))
            continue;
        const QRect shown = shownPart(*control, window);
        if (shown.isEmpty())
            continue;
        if (text.isEmpty()) {
            // A button of words (its tool tip) shows at least "…" where that fits.
            const auto *button = qobject_cast<const QAbstractButton *>(control);
            const QString ellipsis(QChar(0x2026));
            if (button && button->icon().isNull() && !button->toolTip().isEmpty() &&
                neededWidth(*control, ellipsis) <= shown.width())
                cuts << QStringLiteral("%1/%2: shows nothing of \"%3\" in %4 px")
                            .arg(windowName, control->objectName(), button->toolTip())
                            .arg(shown.width());
            continue;
        }
        const int needed = neededWidth(*control, text);
        const auto [from, to] = captionSpan(*control, needed);
        if (from < shown.left() || to > shown.right() + 1)
            cuts << QStringLiteral("%1/%2: \"%3\" needs %4 px, has %5")
                        .arg(windowName, control->objectName(), text)
                        .arg(needed)
                        .arg(shown.width());
        else if (text.endsWith(QChar(0x2026)) && !control->toolTip().startsWith(text.chopped(1)))
            cuts << QStringLiteral("%1/%2: \"%3\" is cut, its tool tip \"%4\" does not read it")
                        .arg(windowName, control->objectName(), text, control->toolTip());
    }
    return cuts;
}

} // namespace CaptionCuts
