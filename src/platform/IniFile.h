#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// A settings file with private-profile semantics: section and key names trimmed and matched
// without case, the value is everything after the first "=" (trailing blanks kept), ";" starts
// a comment line, the first of two equal keys wins (and the first of two equal sections).
// Every read sees the file as it is now: the file is parsed once and parsed again when it
// changes.
// Writes change only the value of the first matching line and go through an atomic save.
// Nothing is escaped: a write that would change the file's structure (a line break anywhere,
// a "]" in a section name, a "=" in a key) is refused whole, and lastWriteRefused() says so.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // The value, or `def` when the file, section or key is missing. At most `maxChars`
    // characters are returned (a negative limit keeps the whole value).
    QString readString(const QString &section, const QString &key, const QString &def,
                       int maxChars = -1) const;

    // Leading blanks skipped, then an optional sign and digits; no digits gives 0.
    // A missing key gives `def`.
    qint64 readInt(const QString &section, const QString &key, qint64 def) const;
    // readInt held within a Long (32 bits): a value beyond it reads as the Long's nearest
    // end, never as the low bits left of it.
    int readLong(const QString &section, const QString &key, int def) const;

    // True when the key exists in the section.
    bool hasKey(const QString &section, const QString &key) const;

    // Replaces the value, adds the key at the end of its section or the section at the end
    // of the file. Returns false (and leaves the old file whole) when the file can't be written.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInt(const QString &section, const QString &key, qint64 value);
    bool writeBool(const QString &section, const QString &key, bool value);

    // Several keys of one section, each written as writeString does, in one save: the file
    // holds all of them or none.
    using KeyValue = std::pair<QString, QString>;
    bool writeStrings(const QString &section, const QList<KeyValue> &values);

    // Writes staged across sections, each following the rules of writeString, and saved
    // together by commit(): the file holds all of them or none. Nothing reaches the file
    // before commit(), so reads in between see the file as it was.
    class Batch {
    public:
        explicit Batch(IniFile &file) : m_file(file) {}

        void writeString(const QString &section, const QString &key, const QString &value);
        void writeInt(const QString &section, const QString &key, qint64 value);
        void writeBool(const QString &section, const QString &key, bool value);

        bool isEmpty() const { return m_writes.isEmpty(); }
        // Saves the staged writes once and clears them; false (and the old file whole) when
        // the file can't be written.
        bool commit();

    private:
        struct Write {
            QString section, key, value;
        };
        IniFile &m_file;
        QList<Write> m_writes;
        friend class IniFile;
    };

    // The key names of a section in file order, and the section names in file order.
    QStringList keys(const QString &section) const;
    QStringList sections() const;

    // Removes the first matching key line, or a section with all its lines. Removing what is
    // not there succeeds; false when the file can't be written.
    bool deleteKey(const QString &section, const QString &key);
    bool deleteSection(const QString &section);

    // The file's lines in order (without line ends); empty when the file is missing.
    QStringList lines() const;

    // The integer rule of readInt on a text.
    static qint64 parseLeadingInt(const QString &text);

    // True when `value` can be written as a value: it holds no line break (CR or LF).
    static bool fitsOnOneLine(QStringView value);

    // True when the last write of this object was refused because a section, key or value
    // would have changed the file's structure (the file was left as it was).
    bool lastWriteRefused() const { return m_lastWriteRefused; }

private:
    bool writeAll(const QList<Batch::Write> &writes);
    bool save(const QByteArray &bytes);

    QString m_path;
    bool m_lastWriteRefused = false;
};
