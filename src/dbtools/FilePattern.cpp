#include "dbtools/FilePattern.h"

#include "core/ZelUtilities.h"

#include <QDir>

namespace {

// "*" any run, "?" one character; both texts already in lower case.
bool globMatch(QStringView glob, QStringView name)
{
    qsizetype g = 0, n = 0, starG = -1, starN = 0;
    while (n < name.size()) {
        if (g < glob.size() && (glob[g] == u'?' || glob[g] == name[n])) {
            ++g;
            ++n;
        } else if (g < glob.size() && glob[g] == u'*') {
            starG = g++;
            starN = n;
        } else if (starG >= 0) {
            g = starG + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (g < glob.size() && glob[g] == u'*')
        ++g;
    return g == glob.size();
}

QStringList sortedFiles(const QString &folder)
{
    QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace

QString BuildFilePattern(const QString &activeExtensions)
{
    QStringList parts;
    for (int i = 1; i <= FileTypeCount; ++i) {
        if (activeExtensions.mid(i - 1, 1) != QLatin1String("*"))
            continue;
        const QString ext = FileTypes[size_t(i)].Extension;
        parts << QStringLiteral("*.") + ext;
        for (QChar letter : QString(FileTypes[size_t(i)].VariantLetters))
            parts << QStringLiteral("*.") + ext + letter;
    }
    return parts.isEmpty() ? QStringLiteral("*.*") : parts.join(QLatin1Char(';'));
}

FilePattern::FilePattern(const QString &pattern)
{
    for (const QString &glob : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString g = glob.trimmed().toLower();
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

QStringList listMatchingFiles(const QString &folder, const FilePattern &pattern)
{
    QStringList out;
    for (const QString &n : sortedFiles(folder))
        if (pattern.matches(n))
            out << n;
    return out;
}

bool holdsKnownFileType(const QString &folder)
{
    for (const QString &n : QDir(folder).entryList(QDir::Files, QDir::NoSort)) {
        const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        const QStringView ext = QStringView(n).mid(dot + 1);
        for (int i = 1; i <= FileTypeCount; ++i)
            if (ext.compare(QString(FileTypes[size_t(i)].Extension), Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}
