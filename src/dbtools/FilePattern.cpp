/*
 * Builds the import's semicolon-separated list of globs from the active file types and matches
 * file names against it in lower case. FilePattern splits and lowers the globs once. folderFiles
 * then keeps the matching names in a stable case-insensitive order and notes whether any name has
 * a known extension.
 */
#include "dbtools/FilePattern.h"

#include "core/ZelUtilities.h"

#include <QDir>

namespace {

// "*" any run, "?" one character; both texts already in lower case.
bool globMatch(QStringView glob, QStringView name)
{
    // starG and starN record the last "*" and the name position it began at, so a mismatch can
    // retry with the star taking one more character.
    qsizetype g = 0, n = 0, starG = -1, starN = 0;
    while (n < name.size()) {
        if (g < glob.size() && (glob[g] == u'?' || glob[g] == name[n])) {
            ++g;
            ++n;
        } else if (g < glob.size() && glob[g] == u'*') {
            starG = g++;
            starN = n;
        } else if (starG >= 0) {
            // For "*.kar" against "a.b.kar", the first "." fails at "b", the star then takes
            // "a.b", and the match succeeds.
            g = starG + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "song*" takes "song".
    while (g < glob.size() && glob[g] == u'*')
        ++g;
    return g == glob.size();
}

bool isKnownFileType(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name without a dot has no extension and is never a known type.
    if (dot < 0)
        return false;
    const QStringView ext = QStringView(fileName).mid(dot + 1);
    // FileTypes is read from index 1 to FileTypeCount.
    for (int i = 1; i <= FileTypeCount; ++i)
        if (ext.compare(QString(FileTypes[size_t(i)].Extension), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString BuildFilePattern(const QString &activeExtensions)
{
    QStringList parts;
    for (int i = 1; i <= FileTypeCount; ++i) {
        // Character i-1 of activeExtensions is "*" when type i is active.
        if (activeExtensions.mid(i - 1, 1) != QLatin1String("*"))
            continue;
        const QString ext = FileTypes[size_t(i)].Extension;
        parts << QStringLiteral("*.") + ext;
        for (QChar letter : QString(FileTypes[size_t(i)].VariantLetters))
            parts << QStringLiteral("*.") + ext + letter;
    }
    // With no type active the pattern takes every file.
    return parts.isEmpty() ? QStringLiteral("*.*") : parts.join(QLatin1Char(';'));
}

FilePattern::FilePattern(const QString &pattern)
{
    for (const QString &glob : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString g = glob.trimmed().toLower();
        // A catch-all glob turns on m_all, so matches skips the loop even for names without a dot.
        if (g == QLatin1String("*.*") || g == QLatin1String("*"))
            m_all = true;
        m_globs << g;
    }
}

bool FilePattern::matches(const QString &fileName) const
{
    if (m_all)
        return true;
    const QString name = fileName.toLower();
    for (const QString &g : m_globs)
        if (globMatch(g, name))
            return true;
    return false;
}

FolderFiles folderFiles(const QStringList &fileNames, const FilePattern &pattern)
{
    FolderFiles files;
    for (const QString &n : fileNames) {
        if (pattern.matches(n))
            files.matching << n;
        // Checked for every name, matching or not.
        files.knownType = files.knownType || isKnownFileType(n);
    }
    std::sort(files.matching.begin(), files.matching.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names equal without case fall back to a case-sensitive order, so "Song.mid" comes before
        // "song.mid" every time.
        return c != 0 ? c < 0 : a < b;
    });
    return files;
}

FolderFiles listFolderFiles(const QString &folder, const FilePattern &pattern)
{
    // QDir::Files without QDir::Hidden leaves out folders and hidden files.
    return folderFiles(QDir(folder).entryList(QDir::Files, QDir::NoSort), pattern);
}
