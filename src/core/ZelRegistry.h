#pragma once

#include <QString>
#include <QStringList>

// The program's file associations with the desktop: a take-over makes Zelvio the default
// player of a type and keeps the type's former default to give back; a soft pass only adds
// "&Play in Zelvio" to the program that has the type, and takes over the types nobody has.
// Every pass also writes the program's desktop entry, which puts it in "Open with" lists.

// What went wrong in a pass: the files or programs whose writes failed, and whether
// xdg-mime is missing altogether.
struct AssociationFailures {
    QStringList files;
    bool noXdgMime = false;
};

// The text up to its first NUL; `text` itself is cut as well.
QString TrimNull(QString &text);

// A pass over the types whose mask character ("*" at the type's position in the file-type
// table) selects them; the archive type never takes part. True when every write succeeded.
bool AssociateFiles(bool takeOver, const QString &mask, AssociationFailures *failures = nullptr);
// Gives every type back to its former default and deletes the program's classes. False when
// some extension had no default at all (or a write failed).
bool UnassociateFiles(AssociationFailures *failures = nullptr);
// One character per file-type table entry: "*" where the type is the program's.
QString GetAssociationState();

// The program unpacks archives itself: this names the built-in extractor, so that the song
// list offers its extract entry.
QString FindZipProgram();
