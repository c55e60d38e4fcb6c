#pragma once

#include <QString>

class IndexMarkerHost;

// The player's time display, minutes:seconds:milliseconds ("01:15:500"). Each field has
// at least 2, 2 and 3 digits and grows when its value needs more.
QString FormatTime(float seconds);

// A text event of 14 or 15 characters beginning with a root letter "A".."G" is a chord name.
bool IsChordRoot(const QString &text);
// A text event such as "Am7", "Bb", "C/E" or "G" alone is a chord name.
bool IsChordSymbol(const QString &text);

// `text` with every single quote doubled; quotes already doubled stay as they are. This
// shapes text for a quoted SQL literal only: queries take user text as bound parameters.
QString SqlQuote(const QString &text);

// Search terms of an author's name: 1000 characters in 10 slots of 100, read trimmed.
// Slot 1 holds the whole name, the following slots its words of at least 3 characters
// (shorter words join the next one), then the first two words swapped. Words past slot 9
// are dropped. `name` itself is changed: each of ".-,@#\/()*+" becomes a blank.
QString CleanAuthorName(QString &name);

// Marks the play position as the song's index marker (marker 0), captioned "bar:beat".
void SetIndexMarker(IndexMarkerHost &host);
