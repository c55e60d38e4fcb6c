#pragma once

#include <QString>
#include <QStringList>

// The command line as one text: the arguments joined with single blanks. A relative path
// with an extension becomes absolute first, because a running copy that receives the text works
// in another folder. Nothing is looked at: a folder on a server that stopped answering holds
// no start.
QString JoinCommandLine(const QStringList &arguments, const QString &workingFolder);

// A name found in a text of names: where it starts and how long it is.
struct CommandName {
    int start = 0;
    int length = 0;
    bool endsText = false; // no blank follows the name
};

// The name that starts at `position`, or nothing when the rest of the text has no ".".
// A name ends at the first blank that comes right before a "/" and follows a "." in the
// name's last path component; otherwise it runs to the end of the text, so one path with
// blanks and dots in it stays whole.
bool NextCommandName(const QString &text, int position, CommandName &name);

// The names of a text of file names, in order (NextCommandName).
QStringList CommandNames(const QString &text);

// Splits a text of file names and returns how many it found. With `book` set, each name of a
// known type is booked in order, stopping at the first refused booking (which is not
// counted). With `clean` set, NULs become blanks and the text is trimmed, in place.
int ParseCommandFiles(QString &text, bool book, bool clean);

// The text after a leading "/QUEUE" (any case) and the one character after it; else the text.
QString WithoutQueuePrefix(const QString &text);
