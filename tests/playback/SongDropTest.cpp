/*
 * Tests dropping files or text on the player window. When nothing plays or waits, a single dropped
 * song file plays at once; several files, or a drop while busy, are booked with the library in
 * order. Files of unknown type are skipped, an empty drop beeps, and a refused booking ends the
 * list. Bookings are read back from the fake library's log. The MIME data is built by helpers
 * returning unique_ptr, and get() passes it so it lives through the handler call.
 */
#include "support/PlayerHarness.h"

#include "playback/transport/SongDrop.h"
#include "support/SmfWriter.h"
#include "support/fakes/FakeLibrary.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {
QByteArray oneNoteSong()
{
    // Format 0 at division 500: one note of key 60 held for 1000 ticks.
    SmfWriter w(0, 500);
    w.addTrack().noteOn(0, 0, 60, 100).noteOff(1000, 0, 60);
    return w.toBytes();
}

std::unique_ptr<QMimeData> fileList(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    // An empty path list gives MIME data with no URLs, which the drop handler answers with a beep.
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> text(const QString &t)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(t);
    return data;
}

// Booked paths, from the fake library's log.
QStringList bookings(PlayerHarness &h)
{
    QStringList out;
    // Each entry starts with the 9 characters "BookSong "; mid(9) leaves the path.
    for (const QString &c : h.fakes.log.starting("BookSong "))
        out << c.mid(9);
    return out;
}
} // namespace

TEST(SongDrop, SeveralFilesAreBookedAndNothingStarts)
{
    PlayerHarness h;
    const QString a = h.writeSong("a.mid", oneNoteSong());
    const QString b = h.writeSong("b.kar", oneNoteSong());
    const QString c = h.writeSong("c.mid", oneNoteSong());
    h.player.Form_OLEDragDrop(fileList({a, b, c}).get(), 0, 0, 0, 0, 0);
    EXPECT_EQ(bookings(h), (QStringList{a, b, c}));
    // Booking only: no current song is set and, 200 ms later, nothing has loaded.
    EXPECT_TRUE(h.player.currentSong().file.isEmpty());
    h.runFor(200);
    EXPECT_EQ(sharedState().player.CurrentFileType, 0);
}

TEST(SongDrop, OneFilePlaysAtOnceUnderItsPathWithoutTransposition)
{
    PlayerHarness h;
    const QString a = h.writeSong("a.mid", oneNoteSong());
    h.player.Form_OLEDragDrop(fileList({a}).get(), 0, 0, 0, 0, 0);
    EXPECT_TRUE(bookings(h).isEmpty());
    EXPECT_EQ(h.player.currentSong().file, a);
    // A dropped file's title is its full path.
    EXPECT_EQ(h.player.currentSong().title, a);
    EXPECT_EQ(h.player.currentSong().transpose, 0);
    EXPECT_EQ(h.player.currentSong().origin, SongRequest::Origin::Drop);
    EXPECT_EQ(sharedState().player.CurrentFileType, 1);
}

TEST(SongDrop, OneFileIsBookedWhileSomethingPlaysOrWaits)
{
    for (const bool playing : {true, false}) {
        PlayerHarness h;
        sharedState().player.Playing = playing;
        // Playing, or two queued rows while stopped, each make the player busy, so the drop books.
        h.fakes.library.queueRows = playing ? 0 : 2;
        const QString a = h.writeSong("a.mid", oneNoteSong());
        h.player.Form_OLEDragDrop(fileList({a}).get(), 0, 0, 0, 0, 0);
        EXPECT_EQ(bookings(h), QStringList{a});
        EXPECT_TRUE(h.player.currentSong().file.isEmpty());
        // Put back to idle so the next round's harness does not inherit the playing state.
        sharedState().player.Playing = false;
    }
}

TEST(SongDrop, UnknownTypesAreSkippedAndAnEmptyListBeeps)
{
    PlayerHarness h;
    const QString a = h.writeSong("a.mid", oneNoteSong());
    // The unknown type is skipped with no beep; only the empty list beeps.
    const QString notes = h.writeSong("notes.xyz", "text");
    const QString b = h.writeSong("b.kar", oneNoteSong());
    h.player.Form_OLEDragDrop(fileList({a, notes, b}).get(), 0, 0, 0, 0, 0);
    EXPECT_EQ(bookings(h), (QStringList{a, b}));
    EXPECT_EQ(h.beeper.count, 0);

    h.player.Form_OLEDragDrop(fileList({}).get(), 0, 0, 0, 0, 0);
    EXPECT_EQ(h.beeper.count, 1);
}

TEST(SongDrop, ARefusedBookingDropsTheRestOfTheList)
{
    PlayerHarness h;
    // With the fake set to refuse, b is tried and refused, c is never tried, and only a is booked.
    h.fakes.library.refuseBooking = 1;
    const QString a = h.writeSong("a.mid", oneNoteSong());
    const QString b = h.writeSong("b.mid", oneNoteSong());
    const QString c = h.writeSong("c.mid", oneNoteSong());
    h.player.Form_OLEDragDrop(fileList({a, b, c}).get(), 0, 0, 0, 0, 0);
    EXPECT_EQ(bookings(h), (QStringList{a, b}));
    EXPECT_EQ(h.fakes.library.booked, QStringList{a});
}

TEST(SongDrop, ATextNamesOneExistingSongFileOrNothing)
{
    PlayerHarness h;
    const QString song = h.writeSong("a.mid", oneNoteSong());
    const QString other = h.writeSong("notes.xyz", "text");
    // A directory named like a song file, so the extension alone must not pass it.
    const QString folder = h.home.appFolder() + "songs/folder.mid";
    QDir().mkpath(folder);
    struct Case {
        QString text;
        QString file; // the song file taken, or "" for none
    };
    // Accepted: the path, the path with CRLF, and its file URL. Refused: two lines, a missing
    // file, an unknown type, a directory, a remote URL and empty text.
    const Case cases[] = {
        {song, song},
        {song + "\r\n", song},
        {QUrl::fromLocalFile(song).toString(), song},
        {song + "\n" + song, {}},
        {h.home.appFolder() + "songs/missing.mid", {}},
        {other, {}},
        {folder, {}},
        {"http://example.org/a.mid", {}},
        {{}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SongDrop::songFileOfText(c.text), c.file) << c.text.toStdString();

    // A text naming one song plays it at once, as a single dropped file does.
    h.player.Form_OLEDragDrop(text(song).get(), 0, 0, 0, 0, 0);
    EXPECT_EQ(h.player.currentSong().file, song);
    EXPECT_EQ(sharedState().player.CurrentFileType, 1);
}

TEST(SongDrop, DropsOnTheControlsReachTheWindowsHandler)
{
    PlayerHarness h;
    // A queued row makes each drop book rather than play, so every drop leaves a trace in the log.
    h.fakes.library.queueRows = 1;
    const QString a = h.writeSong("a.mid", oneNoteSong());
    const auto data = fileList({a});
    QStringList expected;
    // Each control and the window itself; after each drop the log must hold one more booking of a.
    for (QWidget *control : std::initializer_list<QWidget *>{h.window.cmdPlay, h.window.sliOut,
                                                             h.window.chkScan, &h.window}) {
        // A drag enter goes first, as in a real drag, before the drop on the same control.
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(control, &enter);
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &drop);
        expected << a;
        EXPECT_EQ(bookings(h), expected) << control->objectName().toStdString();
    }
}
