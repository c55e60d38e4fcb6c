// Writes the demo song that the README plays: a nursery tune with its words, as a KAR file.
#include "support/KaraokeSong.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_song <output.kar>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(QFileInfo(path).absolutePath());

    KaraokeSong song;
    song.noteEveryMs = 500;
    song.noteLengthMs = 450;
    song.lyricEveryMs = 500;
    song.firstNoteMs = 1000;
    song.gsReset = true;
    song.bankSelects = false;
    song.program = 0;
    // Twinkle, twinkle, little star: two verses of quarter notes, a rest after each line.
    const QList<int> line1{60, 60, 67, 67, 69, 69, 67, 0};
    const QList<int> line2{65, 65, 64, 64, 62, 62, 60, 0};
    const QList<int> line3{67, 67, 65, 65, 64, 64, 62, 0};
    song.keys = line1 + line2 + line3 + line3 + line1 + line2;
    song.syllables = QStringList{"\\Twin", "kle ", "twin",  "kle ",  "lit",    "tle ", "star,", "",
                                 "/How ",  "I ",   "won",   "der ",  "what ",  "you ", "are!",  "",
                                 "\\Up ",  "a",    "bove ", "the ",  "world ", "so ",  "high,", "",
                                 "/Like ", "a ",   "dia",   "mond ", "in ",    "the ", "sky.",  "",
                                 "\\Twin", "kle ", "twin",  "kle ",  "lit",    "tle ", "star,", "",
                                 "/How ",  "I ",   "won",   "der ",  "what ",  "you ", "are!",  ""};
    song.lengthMs = song.firstNoteMs + int(song.keys.size()) * song.noteEveryMs + 500;
    return song.writeFile(path) ? 0 : 1;
}
