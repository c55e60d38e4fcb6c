/*
 * Reads and writes the library's [DATABASE] keys through the IniFile it was given, which it holds
 * by reference, so the file must outlive it. Reads fall back to a default when a key is absent.
 * Each write is a single writeString or writeStrings call, so writeDatabase saves the path, the
 * query and possibly DBorFiles together.
 */
#include "library/DatabaseSettings.h"

#include "platform/IniFile.h"

namespace {

const QString Section = QStringLiteral("DATABASE");
const QString DatabaseKey = QStringLiteral("CurDB");
const QString RecordSourceKey = QStringLiteral("RecordSource");
const QString ShownKey = QStringLiteral("DBorFiles");
const QString FolderKey = QStringLiteral("CurDir");
const QString CompactingKey = QStringLiteral("CompactingFile");

// The paths and the query are read whole: a path or an SQL text cut short would name another
// file or another query.
constexpr int ValueChars = 4096;

// DBorFiles is written as "1" or "0", but databaseShown reads it back as a number, so any non-zero
// text counts as shown.
QString shownText(bool shown)
{
    return shown ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Only the key's presence counts: a CurDB that holds an empty value still makes this true.
bool DatabaseSettings::hasDatabase() const
{
    return m_file.hasKey(Section, DatabaseKey);
}

QString DatabaseSettings::database() const
{
    return m_file.readString(Section, DatabaseKey, QString(), ValueChars);
}

QString DatabaseSettings::recordSource() const
{
    return m_file.readString(Section, RecordSourceKey, QStringLiteral("All Songs"), ValueChars);
}

bool DatabaseSettings::writeDatabase(const QString &database, const QString &recordSource,
                                     bool showDatabaseUnlessSet)
{
    QList<IniFile::KeyValue> values{{DatabaseKey, database}, {RecordSourceKey, recordSource}};
    // The key is tested before the save, so a DBorFiles that already holds "0" is kept as it is.
    if (showDatabaseUnlessSet && !m_file.hasKey(Section, ShownKey))
        values << IniFile::KeyValue{ShownKey, shownText(true)};
    return m_file.writeStrings(Section, values);
}

bool DatabaseSettings::writeRecordSource(const QString &recordSource)
{
    return m_file.writeString(Section, RecordSourceKey, recordSource);
}

bool DatabaseSettings::databaseShown() const
{
    return m_file.readInt(Section, ShownKey, 0) != 0;
}

bool DatabaseSettings::writeDatabaseShown(bool shown)
{
    const QString text = shownText(shown);
    // The || skips the write when the stored text already matches. With "1" stored,
    // writeDatabaseShown(true) saves nothing and returns true. A missing key reads as "", so it is
    // written.
    return m_file.readString(Section, ShownKey, QString()) == text ||
           m_file.writeString(Section, ShownKey, text);
}

QString DatabaseSettings::folder(const QString &def) const
{
    return m_file.readString(Section, FolderKey, def, ValueChars);
}

bool DatabaseSettings::writeFolder(const QString &folder)
{
    return m_file.writeString(Section, FolderKey, folder);
}

QString DatabaseSettings::compactingFile() const
{
    return m_file.readString(Section, CompactingKey, QString());
}

bool DatabaseSettings::writeCompactingFile(const QString &database)
{
    return m_file.writeString(Section, CompactingKey, database);
}

bool DatabaseSettings::removeCompactingFile()
{
    return m_file.deleteKey(Section, CompactingKey);
}
