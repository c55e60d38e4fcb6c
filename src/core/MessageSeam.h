#pragma once

#include <QString>

// Stand-in for the message lookup until the language module is merged: the catalogue text,
// else the default, else "!!?!!".
QString GetMessageText(int number, const QString &defaultText);
