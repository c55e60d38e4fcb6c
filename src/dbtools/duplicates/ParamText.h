#pragma once

#include <QString>
#include <QVariant>

// The work table's Param text of a song: Quality and Transpose each as at least two digits
// (-3 gives "-03"), then MutedCh and Codes without surrounding blanks when not null. Cut to
// the column's 20 characters, so a long MutedCh or Codes never stops the search.
inline constexpr int ParamTextSize = 20;

QString ParamText(const QVariant &quality, const QVariant &transpose, const QVariant &mutedCh,
                  const QVariant &codes);
