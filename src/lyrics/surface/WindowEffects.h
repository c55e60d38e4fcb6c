#pragma once

#include <QString>

class LyricPicture;
class QWidget;

// Keeps a window above all others (flag -1) or releases it (flag 0); other flags do nothing.
void SetTopMost(QWidget *form, int flag);

// The about box's scan effect: from (X1, Y1) on `form`, a fan of lines to every pixel of
// `picture` placed at (dx, dy), each in that pixel's colour, column by column, then the
// closing lines in `colour` (a colour value written as a number). Coordinates are pixels.
// Pending events run between columns and rows, and the effect ends at the next one once
// `abort` is set (EffectAbort).
void PictureScanEffect(LyricPicture &form, const LyricPicture &picture, int X1, int Y1, int dx,
                       int dy, const QString &colour, const bool &abort);
