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

// What a folder's files (not hidden, no folders) hold for the import: the names that match
// the pattern, sorted without case, and whether any file is of a known type, active or not.
struct FolderFiles {
    QStringList matching;
    bool knownType = false;
};

// From the names of a folder's files, as one listing of the folder gives them.
FolderFiles folderFiles(const QStringList &fileNames, const FilePattern &pattern);
// Lists `folder` for folderFiles.
FolderFiles listFolderFiles(const QString &folder, const FilePattern &pattern);
