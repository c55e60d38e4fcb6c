#include "library/PlayRow.h"

#include "core/MessageNumbers.h"
#include "core/SongLook.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "library/SongTableModel.h"
#include "platform/LeadingNumber.h"
#include "platform/ui/Beeper.h"
#include "playback/media/MediaDevice.h"

#include <limits>

int songParameterValue(const QString &text)
{
    return leadingWholeNumber(text, std::numeric_limits<qint16>::min(),
                              std::numeric_limits<qint16>::max());
}

namespace {
constexpr int MsgFileMissing = 714;
constexpr int PlayerRefusalCode = 1085;
constexpr int MediaGroup = 2;

// A song whose server did not answer, in the words of its player: the media player's for a
// media song, the MIDI reader's for the rest.
QString unansweredText(const QString &song)
{
    if (GetFileType(song, true) == MediaGroup)
        return GetMessageText(MessageNumber::MediaSongError)
            .arg(MediaDevice::didNotAnswerText(song, song));
    return GetMessageText(MessageNumber::SongReadTooSlow).arg(PlayerRefusalCode);
}
} // namespace

void playSongOrReportMissing(const SongRequest &song)
{
    PlayerServices *player = neighbours().player;
    const SongFileStatus file = lookForSongToPlay(song.file);
    // Something that is there but no song file (a pipe, a folder, a file we may not read) is
    // refused by the player in its own words, as a song it cannot play.
    if (file.exists()) {
        if (player)
            player->PlaySong(song);
        return;
    }
    Beeper::instance().beep();
    if (MainFrame *frame = neighbours().frame) {
        if (file.kind == SongFileStatus::Kind::Unanswered)
            frame->setPanelText(2, unansweredText(song.file));
        else if (file.nameNotUtf8)
            frame->setPanelText(
                2, GetMessageText(MessageNumber::FileNameNotUtf8).arg(FileNameOfPath(song.file)));
        else
            frame->setPanelText(2, GetMessageText(MsgFileMissing) + QLatin1Char(')'));
    }
    if (player) {
        player->setLblErrore(QStringLiteral("!"));
        player->songUnavailable();
    }
}

RowSong songFromRow(const SongTableModel &model, int row)
{
    RowSong song;
    song.origin = SongRequest::Origin::Library;
    song.hasFileColumn = model.columns().has(SongField::Midifile);
    song.file = model.fieldText(row, SongField::Midifile);
    song.transpose = songParameterValue(model.fieldText(row, SongField::Trans));
    song.tempo = songParameterValue(model.fieldText(row, SongField::Tempo));
    song.volume = songParameterValue(model.fieldText(row, SongField::Vol));
    song.melodyChannel = songParameterValue(model.fieldText(row, SongField::Mel));
    song.mutedChannels = model.fieldText(row, SongField::Muted);
    song.title = model.fieldText(row, SongField::Name).trimmed() + QStringLiteral(" - ") +
                 model.fieldText(row, SongField::Author).trimmed();
    return song;
}
