// Every caption of the player, library, lyrics, mixer, chords and recording windows, the
// lyrics finder and the normaliser shows whole at the windows' design size, in each of the six
// languages. The check measures with the font the program itself uses, DejaVu Sans at 11
// pixels (platform/ui/PanelFont): the offscreen platform finds it through fontconfig as the X11
// one does, and a size in pixels does not depend on the screen's resolution, so the widths below
// are those seen on the user's screen.
#include "mixer/MixerFixture.h"
#include "mixer/chords/frmChords.h"
#include "recording/RecordWindowRig.h"
#include "support/CaptionCuts.h"
#include "support/FixedWindowMetrics.h"
#include "support/LibraryFixture.h"
#include "support/PlayerHarness.h"

#include "core/LyricCounts.h"
#include "core/MidiHeaderReader.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/arrange/ArrangeLayout.h"
#include "dbtools/LibraryLink.h"
#include "dbtools/SongFileActions.h"
#include "dbtools/check/frmUtilities.h"
#include "dbtools/normaliser/frmAutName.h"
#include "library/BookingQueuePanel.h"
#include "library/frmDataGrid.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/window/frmLyric.h"
#include "platform/IniFile.h"
#include "platform/ui/PanelFont.h"
#include "playback/MidiFileHeaderReader.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Language {
    int index;
    const char *name;
};
void PrintTo(const Language &language, std::ostream *out)
{
    *out << language.name;
}

class CaptionFit : public LibraryFixture, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        useLanguageCatalogue(GetParam().index);
        if (GetParam().index != 0) // the language's own catalogue, not the English fallback
            ASSERT_NE(GetMessageText(721), QStringLiteral("Next lyric"));
    }
    void TearDown() override { useLanguageCatalogue(0); }

public:
    void check(const QString &windowName, QWidget &window)
    {
        window.show();
        EXPECT_EQ(QFontInfo(window.font()).family(), QStringLiteral("DejaVu Sans"))
            << windowName.toStdString() << ": the program's font is not installed";
        cuts << CaptionCuts::cutCaptions(windowName, window);
    }

    void openPlayer()
    {
        PlayerHarness harness;
        useLanguageCatalogue(GetParam().index); // the harness starts in English
        harness.window.CaricaCaptionEMenu();
        harness.window.resize(frmPlay::DesignWidth / TwipsPerPixel,
                              frmPlay::DesignHeight / TwipsPerPixel);
        check("frmPlay", harness.window);
    }

    // Database mode on a real song database with a song booked (the queue's controls show),
    // then folder mode: each mode has its own panel of buttons.
    void openLibrary()
    {
        IniFile ini(AppFolder::settingsFile());
        ini.writeString("DATABASE", "CurDB", makeDatabase("Songs.zdb", {{"Song", "Singer"}}));
        ini.writeInt("DATABASE", "DBorFiles", 1);
        frmDataGrid window{Settings::instance().display};
        window.Form_Load();
        ASSERT_TRUE(window.bookingQueue().BookSong(true, home.appFolder() + "Song.kar"));
        window.Form_Resize();
        check("frmDataGrid", window);
        window.optDBFile->setChecked(false);
        check("frmDataGrid", window);
    }

    // Normal and enlarged: the enlarge button has a caption for each.
    void openLyrics()
    {
        for (bool enlarged : {false, true}) {
            Settings settings;
            settings.display.KaraokeEnlarged = enlarged;
            LyricRenderer renderer{settings.display};
            frmLyric window(settings.display, renderer);
            check("frmLyric", window);
        }
    }

    void openMixer()
    {
        MixerFixture mixer({}, GetParam().index);
        check("frmIndic", mixer.w);
    }

    // The chords window takes the player's width above it; its narrowest is the player's
    // design width.
    void openChords()
    {
        MixerFixture mixer({}, GetParam().index);
        frmChords &window = mixer.mixer.chords().window();
        window.Form_Load();
        const int width = frmPlay::DesignWidth / TwipsPerPixel;
        window.resize(width, window.sizeHint().height());
        check("frmChords", window);
        EXPECT_EQ(window.width(), width) << "the chords window is wider than the player";
    }

    // The recording window takes the mixer's width below it: the arrangement's width less the
    // sub-window's frame on each side, at the frame's opening size (12000 twips) and in the
    // frame maximized on a 1280x1024 and a 1920x1080 screen. Without and with the capture
    // preview, whose layout is taller.
    void openRecord()
    {
        struct Frame {
            const char *name;
            double width, height; // twips
            WindowState state;
        };
        const Frame frames[] = {
            {"opening size", 12000, 9000, WindowState::Normal},
            {"1280x1024", 1280 * TwipsPerPixel, 1024 * TwipsPerPixel, WindowState::Maximized},
            {"1920x1080", 1920 * TwipsPerPixel, 1080 * TwipsPerPixel, WindowState::Maximized},
        };
        for (const Frame &frame : frames) {
            SCOPED_TRACE(frame.name);
            ArrangeInput in;
            in.frameWidth = frame.width;
            in.frameHeight = frame.height;
            in.frameState = frame.state;
            in.metrics = fixedWindowMetrics();
            const ArrangeOutput out = ArrangeLayout(in);
            ASSERT_TRUE(out.record.width);
            const int width = int(*out.record.width / TwipsPerPixel) - 2 * in.metrics.FrameWidth;

            RecordWindowRig rig;
            frmRecord &window = *rig.window;
            useLanguageCatalogue(GetParam().index); // the rig reads the English texts
            rig.recorder->Form_Load();
            window.resize(width, window.height());
            check("frmRecord", window);
            window.chkVideo->setChecked(true);
            window.chkPreview->setChecked(true);
            check("frmRecord", window);
            EXPECT_EQ(window.width(), width) << "the recording window is wider than the mixer";
        }
    }

    // The lyrics finder at its design size and the normaliser at the size it opens with, over
    // the library of a real song database, a walk's counters shown.
    void openDatabaseTools()
    {
        IniFile ini(AppFolder::settingsFile());
        ini.writeString("DATABASE", "CurDB",
                        makeDatabase("Songs.zdb", {{"01 - Blue Moon Band - Night Sky_K", ""}}));
        ini.writeInt("DATABASE", "DBorFiles", 1);
        frmDataGrid library(Settings::instance().display);
        library.Form_Load();
        DataGridLink link([&library] { return &library; });
        ShellSongFileActions files;
        setMidiHeaderReaderFactory([] { return std::make_unique<MidiFileHeaderReader>(); });
        frmUtilities finder(link, files, ReadMidiFileInfo);
        finder.yield = [] {};
        finder.Form_Load();
        finder.chkError->setChecked(false); // the missing song asks nothing
        finder.cmdWB_Click();
        setMidiHeaderReaderFactory({});
        check("frmUtilities", finder);

        library.grdDataGrid->setCurrentIndex(library.grdDataGrid->model()->index(0, 1));
        frmAutName normaliser(link);
        normaliser.Form_Load();
        check("frmAutName", normaliser);
    }

    // A window of one caption far longer than its box: the check must name it.
    void openTooLong()
    {
        QWidget window;
        usePanelFont(window);
        window.resize(200, 40);
        auto *button = new QPushButton(QStringLiteral("A caption longer than its box"), &window);
        button->setObjectName("cmdTooLong");
        button->setGeometry(4, 4, 60, 22);
        check("TooLong", window);
    }

    QStringList cuts;
};

} // namespace

TEST_P(CaptionFit, EveryCaptionShowsWholeAtTheDesignSize)
{
    const std::function<void(CaptionFit &)> windows[] = {
        &CaptionFit::openPlayer,        &CaptionFit::openLibrary, &CaptionFit::openLyrics,
        &CaptionFit::openMixer,         &CaptionFit::openChords,  &CaptionFit::openRecord,
        &CaptionFit::openDatabaseTools, &CaptionFit::openTooLong};
    for (const auto &open : windows)
        open(*this);

    ASSERT_EQ(cuts.filter("TooLong/cmdTooLong: \"A caption longer than its box\"").size(), 1)
        << "the check did not name the test's own cut caption:\n"
        << cuts.join('\n').toStdString();
    cuts = cuts.filter(QRegularExpression("^(?!TooLong/)"));
    EXPECT_TRUE(cuts.isEmpty()) << GetParam().name << ", cut captions:\n"
                                << cuts.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFit,
                         ::testing::Values(Language{0, "English"}, Language{1, "Italian"},
                                           Language{2, "Spanish"}, Language{3, "German"},
                                           Language{4, "French"}, Language{5, "Portuguese"}),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             return std::string(info.param.name);
                         });
