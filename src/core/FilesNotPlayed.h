#pragma once

#include <QStringList>

// Files given to the program from outside (on the command line, by another copy, dropped) whose
// type it does not play: status panel 2 names them with the player's words for such a file.
// Nothing is said for no files.
void TellTypesNotPlayed(const QStringList &paths);
