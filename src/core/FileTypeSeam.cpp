/*
 * Maps a file name's extension, in any case, to its position in a fixed list: 0 for no dot or an
 * unknown extension, and 1 to 15 otherwise. With `group` set, MIDI types give 1 and all others 2.
 */
#include "core/FileTypeSeam.h"

#include <QStringList>

int GetFileType(const QString &name, bool group)
{
    static const QStringList known = {"MID", "KAR", "RMI", "MP3", "WAV", "WMA", "AU", "SND",
                                      "WMV", "MPG", "MPE", "ASF", "AVI", "CDA", "ZIP"};
    static const QStringList variants = {"MIDI", "RMID", "WAVE", "MPEG"};
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot < 0)
        return 0;
    QString ext = name.mid(dot + 1).toUpper();
    const int variant = int(variants.indexOf(ext));
    // A long form takes the row of its short form, e.g. "a.midi" becomes MID, row 1.
    if (variant >= 0)
        ext = QStringList{"MID", "RMI", "WAV", "MPG"}[variant];
    const int row = int(known.indexOf(ext)) + 1;
    if (row == 0 || !group)
        return row;
    // Rows 1 to 3 (MID, KAR, RMI) form group 1, e.g. "a.mp3" is row 4 and so group 2.
    return row <= 3 ? 1 : 2;
}
