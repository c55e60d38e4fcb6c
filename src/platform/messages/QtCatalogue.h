#pragma once

#include <QString>

// Words of the program's own that Qt's dialogs show where Qt's catalogues have none in the
// host's language: the types of a folder and of an SQLite database in a file chooser's list.
struct QtChooserWords {
    QString folder;
    QString sqliteDatabase;
};

// Qt's own texts (the buttons of message and input boxes, the file chooser, the print preview)
// in a language of Qt's catalogues: `name` is the suffix of its file qtbase_<name>.qm in Qt's
// translations folder ("it", "pt_PT"), and `words` go before them. Portugal's Portuguese
// ("pt_PT"), which Qt has no file of, takes Brazil's with Portugal's words for the file
// chooser's own texts. An empty name, or a language whose file is missing, leaves Qt's own
// English. A later call replaces the language of an earlier one. Returns true when the
// catalogue was found and is in use.
bool useQtCatalogue(const QString &name, const QtChooserWords &words = {});

// The program's name in the host's language for the files of MIME type `mimeType`
// ("application/vnd.sqlite3"); empty where it gives none and Qt's name stands. Safe on any
// thread: a file chooser names the types of its files on a thread of its own.
QString ownFileTypeName(const QString &mimeType);
