#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// The caption of a button or box in a window of fixed boxes that may be narrower than its
// design: the whole caption where the part of the control that shows is wide enough for it,
// else its shorter form, else its start cut with "…" ("…" alone where not even a letter fits,
// nothing where not even that does). A push button cut by a panel's edge shows a caption that
// is not whole from its left, in the part that shows. A caption that is not shown whole is the
// control's tool tip, before the control's own tool tip. The control shows the form that fits
// each time it or a panel around it moves or is resized.
namespace FittedCaption {

// Gives `control` the caption `whole`, and `shorter` for a control too narrow for it (none:
// the whole caption is cut).
void set(QAbstractButton &control, const QString &whole, const QString &shorter = QString());

// Width in pixels `control` needs to show `text` whole, with the style's margins, frame or
// indicator.
int neededWidth(const QAbstractButton &control, const QString &text);

} // namespace FittedCaption
