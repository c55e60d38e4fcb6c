#pragma once

#include <QHash>
#include <QString>

// A language catalogue: a UTF-8 file with one "number<TAB>text" line per message, where
// "\n" in a text is a line break. Texts are cut to 1024 characters.
class MessageCatalogue {
public:
    static constexpr int MaxText = 1024;

    // Reads `path`; a missing or unreadable file gives an empty catalogue (returns false).
    bool load(const QString &path);

    // The text of `number` into `buffer`; returns its length, 0 when there is no text.
    int lookup(int number, QString &buffer) const;

    bool isEmpty() const { return m_texts.isEmpty(); }

private:
    QHash<int, QString> m_texts;
};

// The program's catalogue: set the file once, it is loaded on the first lookup and kept
// for the whole run (a change of language takes effect at the next start).
void setMessageCataloguePath(const QString &path);
QString messageCataloguePath();

// The text of message `number` of the program's catalogue; returns its length, 0 for none.
int ZelMess(int number, QString &buffer);
