/*
 * Tests drive the options dialog's karaoke page through OptionsTestBed's fakes (home folder,
 * settings, scripted file and colour dialogs, message boxes, lyrics window) and check what the
 * page lists, loads, writes to desktop files and draws. Each fixture test sets settings before
 * calling open(), because the dialog reads them when it opens. Scripted answers such as savePath,
 * colour and picture are set before the click that asks for them. The free tests call
 * KaraokePreview directly and check its centring and its drawn image pixel by pixel, at 15 twips
 * per pixel (a 3000-twip box gives 200 pixels). The last free test checks that the reset button
 * sends a single message on a harness engine.
 */
#include "OptionsTestBed.h"

#include "core/MessageNumbers.h"

#include "lyrics/surface/KaraokeColors.h"
#include "options/KaraokePreview.h"
#include "support/PlayerHarness.h"
#include "support/ReadOnlyFolder.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class OptionsKaraoke : public ::testing::Test, public OptionsTestBed {
protected:
    OptionsKaraoke() { coreState().OptionsCaller = 3; } // the lyrics window's button
    // Item texts of the desktop combo in list order; tests compare whole lists, so both membership
    // and order count.
    QStringList listed(const frmOptions &dialog) const
    {
        QStringList out;
        for (int i = 0; i < dialog.cmbKarDesk->count(); ++i)
            out << dialog.cmbKarDesk->itemText(i);
        return out;
    }
    QByteArray contents(const QString &path) const
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array, so a missing file fails a content
        // check instead of stopping the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Pixels of `image` inside rows [top, bottom) and columns [left, right) that have `colour`.
int count(const QImage &image, long colour, int top, int bottom, int left = 0, int right = -1)
{
    // The default of -1 means "to the image's right edge", so callers can count whole rows by
    // giving only top and bottom.
    if (right < 0)
        right = image.width();
    // Matching is exact, so anti-aliased edge pixels of other shades are counted for neither
    // colour.
    const QRgb wanted = colorFromWin(colour).rgb();
    int n = 0;
    // Both ranges are clamped to the image, so a bottom past the last row, as in the third-row
    // check, simply stops there.
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
            n += image.pixel(x, y) == wanted;
    return n;
}

// Builds a w by h RGB32 image coloured pixel by pixel by the callback, saves it in the format Qt
// picks from the path's suffix, and returns the path so the call can be used inside an
// initialiser.
QString writePicture(const QString &path, int w, int h, std::function<QColor(int, int)> colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, colour(x, y));
    image.save(path);
    return path;
}

} // namespace

TEST_F(OptionsKaraoke, DesktopListSelectsOnlyAnExactNameAndLoadsNothingWhileFilling)
{
    // Every file says forecolor 77 while the settings say 5, so the look's ForeColor shows whether
    // a file was read. The .txt file must not be listed.
    for (const char *name : {"b.KDT", "A.kdt", "notes.txt"})
        home.writeFile(QStringLiteral("Service/") + name, "[OPTIONS]\nKaraokeForecolor=77\n");
    settings.display.KaraokeForeColor = 5;
    settings.display.KaraokeDesktop = "a";
    auto dialog = open();
    // The extension is dropped, either case of .kdt is accepted, and "A" sorts before "b".
    EXPECT_EQ(listed(*dialog), QStringList({"A", "b"}));
    // The stored name "a" differs in case from "A", so nothing is selected.
    EXPECT_EQ(dialog->cmbKarDesk->currentIndex(), -1);

    settings.display.KaraokeDesktop = "A";
    auto exact = open();
    EXPECT_EQ(exact->cmbKarDesk->currentText(), "A");
    EXPECT_EQ(exact->look.ForeColor, 5); // the file was not read
    // Choosing one loads it, whatever the case of its extension.
    exact->cmbKarDesk->setCurrentIndex(1);
    EXPECT_EQ(exact->look.DesktopName, "b");
    EXPECT_EQ(exact->look.ForeColor, 77);
}

TEST_F(OptionsKaraoke, SavingADesktopWritesItAndListsItOnce)
{
    settings.display.KaraokeFont = "DejaVu Sans";
    auto dialog = open();
    dialogs.savePath = service("party.KDT");
    dialog->button("cmdSalvaDesktop")->click();
    // The save dialog is asked once, starting in the service folder with KDT as its suffix.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].folder, coreState().ServiceFolder);
    EXPECT_EQ(dialogs.requests[0].defaultSuffix, "KDT");
    const QByteArray file = contents(service("party.KDT"));
    // The file uses CRLF line ends, opens with the OPTIONS section and the font, and ends with the
    // desktop name taken from the file's base name.
    EXPECT_TRUE(file.startsWith("[OPTIONS]\r\nKaraokeFont=DejaVu Sans\r\nKaraokeForecolor="));
    EXPECT_TRUE(file.endsWith("KaraokeStretched=0\r\nKaraokeDesktop=party\r\n"));
    EXPECT_EQ(listed(*dialog), QStringList{"party"});
    EXPECT_EQ(dialog->cmbKarDesk->currentText(), "party");
    // The new desktop is also announced once to the lyrics window.
    EXPECT_EQ(lyrics.added, QStringList{"party"});
    EXPECT_EQ(dialog->look.DesktopName, "party");

    // Again: the file is written afresh, neither list changes.
    dialogs.colour = 0x123456;
    dialog->button("cmdKarColor(0)")->click();
    dialog->button("cmdSalvaDesktop")->click();
    // 0x123456 is 1193046 in decimal; cmdKarColor(0) sets the back colour, as the colour test
    // below also shows.
    EXPECT_TRUE(contents(service("party.KDT")).contains("KaraokeBackcolor=1193046\r\n"));
    EXPECT_EQ(listed(*dialog), QStringList{"party"});
    EXPECT_EQ(lyrics.added, QStringList{"party"});
    // Overwriting an existing desktop file raises no message box.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(OptionsKaraoke, OnlyADesktopTheListCanLoadIsListed)
{
    // One save per case: only a .kdt inside the service folder is listed and announced. Another
    // extension keeps its full name as DesktopName, and a KDT file elsewhere is written but not
    // listed.
    struct Case {
        QString path;
        QString name;
        bool listed;
    };
    QDir().mkpath(home.appFolder() + "elsewhere");
    const Case cases[] = {
        {service("Party.kdt"), "Party", true},
        {service("x.txt"), "x.txt", false},
        {home.appFolder() + "elsewhere/party.KDT", "party", false},
    };
    for (const Case &c : cases) {
        // Set again before each fresh dialog, since the fixture constructor sets it only once.
        coreState().OptionsCaller = 3;
        auto dialog = open();
        dialogs.savePath = c.path;
        dialog->button("cmdSalvaDesktop")->click();
        EXPECT_TRUE(QFile::exists(c.path)) << qPrintable(c.path);
        EXPECT_EQ(dialog->look.DesktopName, c.name);
        EXPECT_EQ(dialog->cmbKarDesk->findText(c.name) >= 0, c.listed) << qPrintable(c.path);
        EXPECT_EQ(lyrics.added.contains(c.name), c.listed) << qPrintable(c.path);
    }
}

TEST_F(OptionsKaraoke, AFailedSaveKeepsTheOldDesktopAndSaysSo)
{
    const QByteArray old = "[OPTIONS]\r\nKaraokeFont=Old\r\n";
    home.writeFile("Service/party.KDT", old);
    auto dialog = open();
    // The folder becomes read-only only after open(), so the dialog has already listed the old
    // file and only the save meets the locked folder.
    ReadOnlyFolder folder(coreState().ServiceFolder);
    if (!folder.active())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    dialogs.savePath = service("party.KDT");
    dialog->button("cmdSalvaDesktop")->click();
    // The file is unchanged, and a single exclamation box names its path.
    EXPECT_EQ(contents(service("party.KDT")), old);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.contains(service("party.KDT")));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Exclamation);
}

TEST_F(OptionsKaraoke, ColoursAndThePicture)
{
    const QString picture =
        writePicture(home.appFolder() + "bg.png", 4, 4, [](int, int) { return QColor(0, 200, 0); });
    settings.display.KaraokeBackPicture = picture;
    settings.display.KaraokeBackColor = 0xFFFFFF;
    auto dialog = open();
    // A cancelled colour picker must leave the picture in place.
    dialogs.colour.reset(); // cancelled
    dialog->button("cmdKarColor(0)")->click();
    EXPECT_EQ(dialog->look.BackPicture, picture);
    // The picker's title is "Choose " followed by the button's caption and "...".
    EXPECT_EQ(dialogs.colourTitles.last(),
              "Choose " + dialog->button("cmdKarColor(0)")->text() + "...");

    dialogs.colour = 0; // text black
    dialog->button("cmdKarColor(1)")->click();
    dialogs.colour = 255; // sung red
    dialog->button("cmdKarColor(2)")->click();
    // After black text and red sung colour are chosen, the white back colour becomes 255 (0 ^
    // 255), and the picture still stays.
    EXPECT_EQ(dialog->look.BackColor, 0 ^ 255);
    EXPECT_EQ(dialog->look.BackPicture, picture);

    dialogs.colour = 0x00FFFF;
    dialog->button("cmdKarColor(0)")->click();
    EXPECT_EQ(dialog->look.BackColor, 0x00FFFF);
    // Choosing a back colour drops the picture.
    EXPECT_TRUE(dialog->look.BackPicture.isEmpty());

    // A metafile cannot be read: the picture is dropped and the colour shows.
    dialogs.picture = home.writeFile("logo.WMF", "not a picture");
    dialog->button("cmdBackPic")->click();
    // With no picture yet, the file dialog starts in the user's home folder.
    EXPECT_EQ(dialogs.requests.last().folder, QDir::homePath());
    EXPECT_TRUE(dialog->look.BackPicture.isEmpty());
    const QImage &shown = dialog->preview().picKaraoke.image();
    // The bottom-left pixel of the preview now shows the back colour, since no picture covers it.
    EXPECT_EQ(shown.pixel(0, shown.height() - 1), colorFromWin(0x00FFFF).rgb());
    // Starting in the picture's folder once there is one.
    dialogs.picture = picture;
    dialog->button("cmdBackPic")->click();
    dialog->button("cmdBackPic")->click();
    // The first click sets the picture, and the second request starts in its folder; chopped(1)
    // removes appFolder's trailing separator.
    EXPECT_EQ(dialogs.requests.last().folder, home.appFolder().chopped(1));
}

TEST_F(OptionsKaraoke, LiveCameraBackgroundKeepsTheHostsPicture)
{
    const QString saved =
        writePicture(home.appFolder() + "bg.png", 4, 4, [](int, int) { return QColor(0, 0, 200); });
    // With capture as background, the stored "FrameCap" is replaced in the look by the recorder's
    // saved picture, and the preview's bottom-right pixel shows that picture's blue.
    settings.display.KaraokeBackPicture = "FrameCap";
    recorder.captureBackground = true;
    recorder.savedBackPicture = saved;
    auto dialog = open();
    EXPECT_EQ(dialog->look.BackPicture, saved);
    const QImage &shown = dialog->preview().picKaraoke.image();
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), QColor(0, 0, 200).rgb());
}

// PreviewHelper returns a left offset in twips: half the room left beside the text, never
// negative.
TEST(KaraokePreviewCentring, HalfTheRoomLeftAndNothingBelowTwoTwips)
{
    LyricPicture box;
    box.setWidth(3000);
    box.setFontName("DejaVu Sans");
    box.setFontSize(20);
    const double text = box.TextWidth("Zelvio");
    EXPECT_EQ(KaraokePreview::PreviewHelper(box, "Zelvio"), std::lround(3000 - text) / 2);
    box.setWidth(long(text) + 15); // one pixel of room
    // 15 twips of room gives lround(15) / 2 = 7 through integer division.
    EXPECT_EQ(KaraokePreview::PreviewHelper(box, "Zelvio"), 7);
    box.setWidth(long(text));
    EXPECT_EQ(KaraokePreview::PreviewHelper(box, "Zelvio"), 0);
    box.setWidth(30);
    // A box narrower than the text still gives 0, not a negative offset.
    EXPECT_EQ(KaraokePreview::PreviewHelper(box, "Zelvio"), 0);
}

// The preview draws three lines: the first fully sung, the second sung up to the end of "Mi" in
// "Midi", and the third unsung, with nothing drawn in the top 60 twips.
TEST(KaraokePreviewDrawing, SungUnsungAndHalfSungRows)
{
    KaraokePreview preview;
    KaraokeLook look;
    look.FontName = "DejaVu Sans";
    look.BackColor = 0xFFFFFF;
    look.PlayColor = 0x0000FF;
    look.ForeColor = 0xFF0000;
    preview.ProvaKaraoke(look);
    const QImage &image = preview.picKaraoke.image();
    ASSERT_EQ(image.width(), 3000 / 15);
    const int top = 60 / 15;
    // Row height in pixels is the text height in twips divided by 15.
    const int row = int(preview.picKaraoke.TextHeight("Zelvio") / 15);
    EXPECT_EQ(count(image, look.BackColor, 0, top), image.width() * top); // nothing above 60
    EXPECT_GT(count(image, look.PlayColor, top, top + row), 20);
    EXPECT_EQ(count(image, look.ForeColor, top, top + row), 0);
    const int midiLeft = int(KaraokePreview::PreviewHelper(preview.picKaraoke, "Midi") / 15);
    // The sung/unsung boundary is the centred left edge of "Midi" plus the width of "Mi", both in
    // pixels.
    const int boundary = midiLeft + int(preview.picKaraoke.TextWidth("Mi") / 15);
    const int second = top + row;
    EXPECT_GT(count(image, look.PlayColor, second, second + row, 0, boundary), 10);
    EXPECT_EQ(count(image, look.ForeColor, second, second + row, 0, boundary), 0);
    EXPECT_GT(count(image, look.ForeColor, second, second + row, boundary), 10);
    EXPECT_EQ(count(image, look.PlayColor, second, second + row, boundary), 0);
    const int third = top + 2 * row;
    EXPECT_GT(count(image, look.ForeColor, third, third + row), 20);
    // Nothing below the second line's end is drawn in the sung colour.
    EXPECT_EQ(count(image, look.PlayColor, third, image.height()), 0);

    // A family that is not installed keeps the font in use; the look keeps the name.
    look.FontName = "No Such Family Zelvio";
    preview.ProvaKaraoke(look);
    EXPECT_EQ(preview.picKaraoke.FontName(), "DejaVu Sans");
    EXPECT_EQ(look.FontName, "No Such Family Zelvio");
}

// A picture that is red on its left half and blue on its right half shows whether it is stretched
// or tiled.
TEST(KaraokePreviewDrawing, StretchedCoversAndTiledRepeats)
{
    TempAppHome home;
    // Left half red, right half blue, 10 x 10 pixels.
    const QString picture = writePicture(home.appFolder() + "half.bmp", 10, 10, [](int x, int) {
        return x < 5 ? QColor(255, 0, 0) : QColor(0, 0, 255);
    });
    KaraokePreview preview;
    KaraokeLook look;
    look.FontName = "DejaVu Sans";
    look.BackPicture = picture;
    look.Stretched = true;
    preview.ProvaKaraoke(look);
    const QImage &image = preview.picKaraoke.image();
    const int w = image.width(), h = image.height();
    EXPECT_EQ(image.pixel(0, h - 1), QColor(255, 0, 0).rgb());
    EXPECT_EQ(image.pixel(w - 1, h - 1), QColor(0, 0, 255).rgb());
    // Stretched to 200 pixels, the red half covers x 0 to 99, so x = 50 is still red.
    EXPECT_EQ(image.pixel(w / 4, h - 1), QColor(255, 0, 0).rgb()); // one half spans the box

    look.Stretched = false;
    preview.ProvaKaraoke(look);
    // Tiled, the picture repeats every 10 pixels: x mod 10 below 5 is red, and 5 or more is blue.
    for (int x : {0, 10, 20, 190})
        EXPECT_EQ(image.pixel(x, h - 1), QColor(255, 0, 0).rgb()) << x;
    for (int x : {5, 15, 25, 195})
        EXPECT_EQ(image.pixel(x, h - 1), QColor(0, 0, 255).rgb()) << x;
}

TEST(OptionsResetNow, GmResetGoesOutOnceOnTheEngine)
{
    PlayerHarness h;
    neighbours().player = &h.player;
    ScriptedOptionsDialogs dialogs;
    frmOptions dialog({h.settings, h.timers, dialogs, QString(), {}, {}});
    dialog.option("optReset", 2)->click();
    // Cleared after choosing option 2, so only what cmdReset sends is captured.
    h.engine.capture().clear();
    dialog.button("cmdReset")->click();
    const std::vector<std::uint8_t> gm = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    int sent = 0;
    for (const auto &m : h.engine.capture().messages()) {
        EXPECT_EQ(m.bytes, gm);
        // Every captured message must be the expected bytes, and exactly one may be sent.
        sent += m.bytes == gm;
    }
    EXPECT_EQ(sent, 1);
}

TEST_F(OptionsKaraoke, ADesktopWithALineBreakInItsNameIsNotSavedAndSaysWhy)
{
    // The desktop's name is written into the file: a line break there would add lines.
    auto dialog = open();
    // The file name carries line breaks and a would-be OPTIONS line; no file may appear, and the
    // box shows the message with the path filled in.
    const QString path = service("party\n[OPTIONS]\nKaraokeFont=X.KDT");
    dialogs.savePath = path;
    dialog->button("cmdSalvaDesktop")->click();
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text,
              GetMessageText(MessageNumber::DesktopValueHasLineBreak).arg(path));
}
