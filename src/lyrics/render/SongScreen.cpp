/*
 * Puts the credits into the lyric rows and paints the idle screen shown between songs while the
 * lyrics fill the screen. ShowCredits goes through the renderer's SetLyricRow. ShowSongScreen
 * paints straight onto picLyr, or picSysex when the lyric picture is hidden: the background, a
 * banner line, then the title and next song. In full screen it adds the key hints and the
 * coming-song line. printCentred centres each line and moves CurrentY below it. Callbacks left
 * unset count as empty or zero.
 */
#include "lyrics/render/SongScreen.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/SharedState.h"
#include "core/settings/DisplaySettings.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/KaraokeWindow.h"
#include "lyrics/surface/LyricPicture.h"

#include "ZelvioVersion.h"

namespace {

// A localized message with the blanks around it trimmed, so each line supplies its own spacing.
QString msg(int number)
{
    return GetMessageText(number, QStringLiteral(" ")).trimmed();
}

constexpr int MsgWeb = MessageNumber::ProjectWebAddress;
constexpr int MsgMail = MessageNumber::ProjectMailAddress;
constexpr int MsgMailingList = MessageNumber::ProjectMailingList;

} // namespace

SongScreen::SongScreen(LyricRenderer &renderer, const DisplaySettings &settings)
    : m_renderer(renderer), m_settings(settings)
{
}

QString SongScreen::bannerLine()
{
    return QStringLiteral("Zelvio %1").arg(QStringLiteral(ZELVIO_VERSION));
}

// Rows 3 and 4 are set only when KaraokeRows shows them. A mailing-list page in the core state
// replaces the message text.
void SongScreen::ShowCredits()
{
    m_renderer.SetLyricRow(1, bannerLine());
    m_renderer.SetLyricRow(2, "Internet: " + msg(MsgWeb));
    if (m_settings.KaraokeRows > 2)
        m_renderer.SetLyricRow(3, "E-Mail: " + msg(MsgMail));
    if (m_settings.KaraokeRows > 3) {
        const QString page = coreState().MailingListPage;
        m_renderer.SetLyricRow(4, "Mailing-list: " + (page.isEmpty() ? msg(MsgMailingList) : page));
    }
}

// The shortcut letter at a 1-based position in ShortCuts. A position outside the string gives a
// blank, so "abc" with position 5 prints a space.
QChar SongScreen::key(int position) const
{
    const QString &keys = m_settings.ShortCuts;
    return position >= 1 && position <= keys.size() ? keys[position - 1] : QChar(' ');
}

// Always four lines: the first keys, the modes, the mixer, and the font size. Each mode prints the
// on or off message for its state.
QStringList SongScreen::keyHints() const
{
    const PlayerState &player = sharedState().player;
    auto onOff = [](bool on) { return msg(on ? 910 : 911); };
    QStringList hints;
    hints << QString("%1 %2 %3 %4").arg(key(1)).arg(msg(895)).arg(key(2)).arg(msg(896));
    QString modes;
    // The hint for the first mode is left out while scan mode is on.
    if (!player.ScanMode)
        modes += QString(" %1 %2 %3").arg(key(6)).arg(msg(897)).arg(onOff(player.KAllMode));
    modes += QString(" %1 %2 %3").arg(key(7)).arg(msg(900)).arg(onOff(player.ScanMode));
    modes += QString("  %1 %2 %3").arg(key(8)).arg(msg(903)).arg(onOff(player.RandomMode));
    hints << modes.trimmed();
    QString mixer = QString("%1/%2 %3 %4)")
                        .arg(key(11))
                        .arg(key(11).toLower())
                        .arg(msg(906))
                        .arg(masterVolume ? masterVolume() : 0);
    const int tempo = tempoChange ? tempoChange() : 0;
    mixer += QString("  %1/%2 %3").arg(key(12)).arg(key(12).toLower()).arg(msg(907));
    // The tempo suffix appears only when the tempo is changed and carries its sign: 5 gives
    // "(+5%)" and −3 gives "(-3%)". The transposition works the same way, without the percent
    // sign.
    if (tempo != 0)
        mixer += QString("(%1%2%)").arg(tempo < 0 ? "" : "+").arg(tempo);
    const int transpose = transposition ? transposition() : 0;
    mixer += msg(908);
    if (transpose != 0)
        mixer += QString("(%1%2)").arg(transpose < 0 ? "" : "+").arg(transpose);
    mixer += msg(909) + (melodySwitchedOff() ? msg(911) : msg(910));
    hints << mixer;
    hints << QString("%1/%2 %3 %4)  %5/%6 %7")
                 .arg(key(31))
                 .arg(key(31).toLower())
                 .arg(msg(912))
                 .arg(2 * m_settings.KaraokeFontSize)
                 .arg(key(21))
                 .arg(key(22).toLower())
                 .arg(msg(913));
    return hints;
}

// Uses the same picture choice as ShowSongScreen and needs a window set. Slack under 30 starts at
// the left edge. The next line starts one "AjqM" height lower at this size, whatever letters the
// text holds.
void SongScreen::printCentred(const QString &text, double size, long colour)
{
    LyricPicture &pic = m_renderer.KaraokeForm()->picLyr().Visible()
                            ? m_renderer.KaraokeForm()->picLyr()
                            : m_renderer.KaraokeForm()->picSysex();
    pic.setFontSize(size);
    const double room = pic.ScaleWidth() - 120 - pic.TextWidth(text);
    pic.setCurrentX(room >= 30 ? room / 2 : 0);
    pic.setForeColor(colour);
    const double y = pic.CurrentY();
    pic.Print(text);
    pic.setCurrentY(y + pic.TextHeight("AjqM"));
}

void SongScreen::ShowSongScreen()
{
    KaraokeWindow *form = m_renderer.KaraokeForm();
    // While a song plays its rows own the picture.
    if (m_painting || !form || sharedState().player.Playing)
        return;
    const LyricsState &lyrics = sharedState().lyrics;
    const bool full = lyrics.LyricFullScreen;
    // A maximized window with the second video loaded gets a short screen: only the banner and the
    // title lines.
    const bool shortScreen = !full && form->isMaximized() && lyrics.Video2Loaded;
    if (!full && !shortScreen)
        return;
    m_painting = true;
    LyricPicture &pic = form->picLyr().Visible() ? form->picLyr() : form->picSysex();
    // printCentred changes the font size, so it is saved here and put back at the end.
    const double savedSize = pic.FontSize();
    m_renderer.PaintBackground(true, pic, 0, 0, 0, 0);
    pic.setCurrentY(0);
    printCentred(bannerLine() + " - " + msg(MsgWeb), 12, m_settings.KaraokeForeColor);
    const PlayerState &player = sharedState().player;
    QString next;
    // In random mode a fixed message replaces the next title.
    if (player.RandomMode)
        next = msg(924);
    else if (nextSongTitle && !nextSongTitle().isEmpty())
        next = " (" + nextSongTitle().trimmed() + ")";
    const PlayerServices *songPlayer = neighbours().player;
    const QString title = songPlayer ? songPlayer->currentSong().title : QString();
    printCentred(title + QString(8, ' ') + next, 22, m_settings.KaraokePlayColor);
    if (full) {
        for (const QString &line : keyHints())
            printCentred(line, 12, m_settings.KaraokeForeColor);
        printCentred(msg(914), 12, m_settings.KaraokeForeColor);
        QString coming = msg(915) + " ";
        // The first match wins: all-songs mode, then random mode, then booked songs with the next
        // title, then the bare next title, or "--)" when there is none.
        if (player.KAllMode)
            coming += msg(916);
        else if (player.RandomMode)
            coming += msg(917);
        else if (bookedSongs() > 0 && nextSongTitle)
            coming += msg(918) + " (" + nextSongTitle() + ")";
        else
            coming += nextSongTitle && !nextSongTitle().isEmpty()
                          ? " (" + nextSongTitle().trimmed() + ")"
                          : QString("--)");
        printCentred(coming, 12, m_settings.KaraokeForeColor);
    }
    pic.setFontSize(savedSize);
    pic.Refresh();
    m_painting = false;
}
