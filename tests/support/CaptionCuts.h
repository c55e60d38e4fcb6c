#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QStyleOption>

#include <algorithm>

// Whether the captions of a window's buttons, boxes and labels show whole: each caption's
// width, measured with the control's own font and style, against the part of the control
// that shows inside its window.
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

// The part of `control` that shows inside its window: its own box cut by every panel it
// sits in. Empty for a control parked out of sight.
inline int shownWidth(const QWidget &control, const QWidget &window)
{
    QRect shown(control.mapTo(&window, QPoint(0, 0)), control.size());
    for (const QWidget *panel = control.parentWidget(); panel && panel != &window;
         panel = panel->parentWidget())
        shown &= QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size());
    shown &= window.rect();
    return shown.isEmpty() ? 0 : shown.width();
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

// Each button, box and label shown in `window` whose caption is wider than its box:
// "window/object: "caption" needs N px, has M".
inline QStringList cutCaptions(const QString &windowName, QWidget &window)
{
    QApplication::processEvents(); // layouts settle
    QStringList cuts;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        const QString text = captionOf(*control);
        if (text.isEmpty() || !control->isVisibleTo(&window))
            continue;
        const int box = shownWidth(*control, window);
        const int needed = neededWidth(*control, text);
        if (box > 0 && needed > box)
            cuts << QStringLiteral("%1/%2: \"%3\" needs %4 px, has %5")
                        .arg(windowName, control->objectName(), text)
                        .arg(needed)
                        .arg(box);
    }
    return cuts;
}

} // namespace CaptionCuts
