#pragma once

class QImage;
class QSaveFile;
class QString;

// Writes `image` in `format` ("BMP", "PNG", ...) as the whole content of `file` (not yet open)
// and puts it in place through saveWhole: a disk that fills part way leaves no
// picture cut short and an older file of that name as it was. False as well for a null image;
// `reason` then says why when the system gave one.
bool saveImageWhole(QSaveFile &file, const QImage &image, const char *format, QString &reason);
