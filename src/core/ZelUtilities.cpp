/*
 * Classifies file names against the FileTypes table and takes "/"-separated paths apart into
 * extension, file name and folder. SplitSongPath leaves its results in the globals PathSongName
 * and PathFolderName, clearing both first, so a caller reads them right after the call. The
 * helpers in the anonymous namespace serve GetFileType and SplitSongPath only.
 */
#include "core/ZelUtilities.h"

QString PathSongName;
QString PathFolderName;

namespace {

const QChar Separator = u'/';

// The first `count` characters of `text`, never splitting a character that UTF-16 stores in
// two units (the limits of the song folder proposals count characters).
QString leftCharacters(const QString &text, int count)
{
    // A surrogate pair counts as one character: "a😀b" with count 2 takes 'a' and both units of the
    // emoji, so end is 3. A high surrogate in the last unit counts alone.
    qsizetype end = 0;
    for (int taken = 0; taken < count && end < text.size(); ++taken)
        end += (text.at(end).isHighSurrogate() && end + 1 < text.size()) ? 2 : 1;
    return text.left(end);
}

// Word capitals: the first non-blank after a blank (or at the start) upper case, every other
// letter lower case; blanks stay as they are.
QString toWordCapitals(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        if (c == u' ') {
            result += c;
            wordStart = true;
        } else if (wordStart) {
            result += c.toUpper();
            wordStart = false;
        } else {
            result += c.toLower();
        }
    }
    return result;
}

// The row's own extension, or one of its four-letter variants (MIDI, RMID, WAVE, MPEG).
bool acceptsExtension(const FileType &type, const QString &upperExtension)
{
    if (upperExtension == type.Extension)
        return true;
    for (const char letter : type.VariantLetters) {
        if (upperExtension == QString(type.Extension) + QLatin1Char(letter))
            return true;
    }
    return false;
}

} // namespace

void InitFileTypes() {}

QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString ProperCase(const QString &text)
{
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar &c : out) {
        if (wordStart)
            c = c.toUpper();
        // Any white space starts a word here, while toWordCapitals only takes a space.
        wordStart = c.isSpace();
    }
    return out;
}

int GetFileType(const QString &fileName, bool wantGroup)
{
    const QString name = TrimBlanks(fileName).toUpper();
    const qsizetype lastSeparator = name.lastIndexOf(Separator);
    const qsizetype lastDot = name.lastIndexOf(u'.');
    // A dot before the last "/", as in "DIR.X/SONG", is no extension, so the name has no type.
    // With neither dot nor "/", both are -1 and the whole name is tried, so "kar" matches KAR.
    if (lastSeparator > lastDot)
        return 0;
    const QString candidate = lastDot >= 0 ? name.mid(lastDot + 1) : name;

    // Row 0 is skipped, being no type. "MIDI" matches row 1 through its variant letter. "ZIP"
    // gives index 15 but Group 0, so with wantGroup an archive reads like an unknown name.
    for (int i = 1; i <= FileTypeCount; ++i) {
        if (acceptsExtension(FileTypes[i], candidate))
            return wantGroup ? FileTypes[i].Group : i;
    }
    return 0;
}

QString GetExtension(const QString &path)
{
    const qsizetype lastDot = path.lastIndexOf(u'.');
    if (lastDot < 0 || lastDot < path.lastIndexOf(Separator))
        return {};
    return path.mid(lastDot + 1);
}

QString AddBackslash(const QString &path)
{
    return path.endsWith(Separator) ? path : path + Separator;
}

QString FileNameOfPath(const QString &path)
{
    // With no "/" the index is -1, so mid(0) returns the whole text.
    return path.mid(path.lastIndexOf(Separator) + 1);
}

QString FileNameOfPathL(const QString &path)
{
    return FileNameOfPath(path);
}

QString FolderOfPath(const QString &path)
{
    return path.left(path.lastIndexOf(Separator) + 1);
}

void SplitSongPath(const QString &path)
{
    // A trailing "/" is dropped so ".../Pop/ann lee/" splits like ".../Pop/ann lee".
    QString rest = path.endsWith(Separator) ? path.chopped(1) : path;
    PathSongName.clear();
    PathFolderName.clear();

    qsizetype separator = rest.lastIndexOf(Separator);
    if (separator < 0)
        return;
    // With a single "/", as in "Pop/ann lee", only this is set and it keeps its case. "/Pop/ann
    // lee" also sets PathFolderName "Pop" and capitalises the song to "Ann Lee".
    PathSongName = leftCharacters(rest.mid(separator + 1), 30);
    rest.truncate(separator);

    separator = rest.lastIndexOf(Separator);
    if (separator < 0)
        return;
    PathFolderName = leftCharacters(rest.mid(separator + 1), 20);
    // Capitals are applied after the cut to 30 characters.
    PathSongName = toWordCapitals(PathSongName);
}
