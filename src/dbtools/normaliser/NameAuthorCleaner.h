#pragma once

#include <QString>
#include <QStringList>

// What the normaliser proposes for a song row: the author and name candidates in the order
// found, and the texts chosen among them.
struct NameAuthorProposal {
    QStringList authors;
    QStringList names;
    QString authorText;
    QString nameText;
};

// Cleans a song's author and name as imported from file names: numbering and separators at
// the edges, karaoke and live suffixes, an author in brackets or before a hyphen, words
// written together; then sets the case. Letters are the ASCII letters, words split at white
// space. The author search and the remembered correction are the window's.
class NameAuthorCleaner {
public:
    static NameAuthorProposal clean(const QString &author, const QString &name);
    // The first character upper case, the rest lower case.
    static QString sentenceCase(const QString &text);
};
