#pragma once

class QFont;
class QWidget;

// The font of the windows' control panels, whose buttons, boxes and labels sit in fixed
// boxes. It is set in pixels, as the boxes are, so that a caption keeps its width against
// its box whatever resolution the screen reports.
QFont panelFont();

// Gives `window` and every control inside it the panel font.
void usePanelFont(QWidget &window);
