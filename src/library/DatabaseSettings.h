#pragma once

#include <QString>

class IniFile;

// The library's group of the settings file, its [DATABASE] section: the song database the
// library opens (CurDB) with the query it shows (RecordSource), whether it shows the database
// or the folders (DBorFiles, "1" or "0"), the folder it shows (CurDir), and the database a
// compaction is working on (CompactingFile). The library reads and writes these keys as it
// acts; start-up and the options save leave them alone. Each write is one save of the file:
// false leaves the old file whole, and the file tells why (IniFile::lastWriteRefused).
class DatabaseSettings {
public:
    explicit DatabaseSettings(IniFile &file) : m_file(file) {}

    bool hasDatabase() const;
    // The database's path; empty when the library has none open.
    QString database() const;
    // The query over the database; "All Songs" when the key is missing.
    QString recordSource() const;
    // The database and its query in one save; two empty values say that none is open.
    // `showDatabaseUnlessSet`: DBorFiles becomes "1" in the same save when the file lacks it.
    bool writeDatabase(const QString &database, const QString &recordSource,
                       bool showDatabaseUnlessSet = false);
    bool writeRecordSource(const QString &recordSource);

    // False when the key is missing.
    bool databaseShown() const;
    // Writes only a change: a value already there is left as it is (and true returned).
    bool writeDatabaseShown(bool shown);

    // `def` when the key is missing.
    QString folder(const QString &def) const;
    bool writeFolder(const QString &folder);

    // Empty when no compaction is noted.
    QString compactingFile() const;
    bool writeCompactingFile(const QString &database);
    bool removeCompactingFile();

private:
    IniFile &m_file;
};
