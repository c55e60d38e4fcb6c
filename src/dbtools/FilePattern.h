#pragma once

#include <QString>
#include <QStringList>

// The import's file pattern: "*.MID;*.MIDI;*.KAR" built from the active file types, and the
// matching of file names against it, without regard to case. "*.*" takes every file, also a
// name without a dot.
QString BuildFilePattern(const QString &activeExtensions);

class FilePattern {
public:
    explicit FilePattern(const QString &pattern = QStringLiteral("*.*"));
    bool matches(const QString &fileName) const;

private:
    QStringList m_globs; // lower case
    bool m_all = false;
};

// The files of `folder` (not hidden, no folders) whose names match, sorted without case.
QStringList listMatchingFiles(const QString &folder, const FilePattern &pattern);

// Whether `folder` holds a file of any known type, active or not.
bool holdsKnownFileType(const QString &folder);
