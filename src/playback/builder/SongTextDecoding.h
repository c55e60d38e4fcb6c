#pragma once

#include <QByteArrayView>
#include <QString>

// A text of the song file: UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252
// (what karaoke files of the Windows era hold).
QString decodeSongText(QByteArrayView bytes);

// No byte of `bytes` is above 7Fh: the text reads the same in every encoding decoded here.
bool isAsciiText(QByteArrayView bytes);
