#pragma once

#include <QString>

// Qt's own texts (the buttons of message and input boxes, the file chooser, the print preview)
// in a language of Qt's catalogues: `name` is the suffix of its file qtbase_<name>.qm in Qt's
// translations folder ("it", "pt_BR"). An empty name, or a language whose file is missing,
// leaves Qt's own English. A later call replaces the language of an earlier one. Returns true
// when the catalogue was found and is in use.
bool useQtCatalogue(const QString &name);
