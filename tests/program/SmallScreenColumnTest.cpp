// The left column on a small screen (each screen a run of its own, ScreenRun): between the
// player and the top of the frame the library shows at least three whole song rows and the
// lyric window its top band and its rows, at start and after a song has played, the rows
// painted with the song's lyrics while it plays.

#include "ProgramRig.h"
#include "ScreenRun.h"

#include "core/mainwindow/frmMain.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SongRequest.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "lyrics/LyricsWindowServices.h"
#include "lyrics/PixelCounts.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/window/PictureView.h"
#include "lyrics/window/frmLyric.h"
#include "platform/ui/Twips.h"
#include "playback/player/SongPlayer.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

constexpr long Unsung = 0x000000; // the default colours: black text turning red on white
constexpr long Sung = 0x0000FF;

// What of `widget` shows in the frame's window area, in the frame's coordinates: its box cut
// by every window it sits in and by the area.
QRect shownInArea(const QWidget &widget, frmMain &frame)
{
    QWidget *area = frame.mdiArea()->viewport();
    QRect shown(widget.mapTo(&frame, QPoint(0, 0)), widget.size());
    for (const QWidget *w = widget.parentWidget(); w && w != area; w = w->parentWidget())
        shown &= QRect(w->mapTo(&frame, QPoint(0, 0)), w->size());
    return shown & QRect(area->mapTo(&frame, QPoint(0, 0)), area->size());
}

bool wholeInArea(const QWidget &widget, frmMain &frame)
{
    return shownInArea(widget, frame).size() == widget.size();
}

// The song rows of the library's grid a host sees whole.
int wholeSongRows(frmDataGrid &library, frmMain &frame)
{
    QTableView &grid = *library.grdDataGrid;
    if (!grid.isVisible() || !wholeInArea(grid, frame))
        return 0;
    int whole = 0;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        const int top = grid.rowViewportPosition(row);
        whole += top >= 0 && top + grid.rowHeight(row) <= grid.viewport()->height();
    }
    return whole;
}

// The lyric window's top band in sight, and its lyric rows: each a band of the row's height
// in the picture, the picture in sight down to the last. With `painted`, each row shows text
// (the frame as the host sees it).
void expectLyricRowsInSight(frmLyric &window, LyricRenderer &renderer, frmMain &frame, bool painted)
{
    for (const QWidget *control :
         {static_cast<QWidget *>(window.cmbKarDesk), static_cast<QWidget *>(window.cmdMinMax),
          static_cast<QWidget *>(window.cmdCharP), static_cast<QWidget *>(window.HSRows)})
        EXPECT_TRUE(wholeInArea(*control, frame)) << control->objectName().toStdString();
    const PictureView *view = nullptr;
    for (PictureView *candidate : window.findChildren<PictureView *>())
        if (&candidate->picture() == &window.picLyr())
            view = candidate;
    ASSERT_TRUE(view && view->isVisible()) << "the lyric rows are hidden";
    const QRect shown = shownInArea(*view, frame);
    const QPoint origin = view->mapTo(&frame, QPoint(0, 0));
    const QImage seen = frame.grab().toImage();
    const int rowHeight = int(renderer.rows.LyricRowHeight / TwipsPerPixel);
    ASSERT_GT(rowHeight, 0);
    const int rows = Settings::instance().display.KaraokeRows;
    for (int row = 1; row <= rows; ++row) {
        SCOPED_TRACE(row);
        const QRect band(origin + QPoint(0, int(renderer.rowTop(row) / TwipsPerPixel)),
                         QSize(view->width(), rowHeight));
        EXPECT_TRUE(shown.contains(band))
            << "row at " << band.top() << "-" << band.bottom() << ", the rows show from "
            << shown.top() << " to " << shown.bottom();
        if (painted)
            EXPECT_GT(countColour(seen, Unsung, band) + countColour(seen, Sung, band), 0)
                << "no text in the row";
    }
}

} // namespace

TEST(SmallScreenColumn, OnA800x480And640x480ScreenTheLibraryShowsSongsAndTheLyricsTheirRows)
{
    for (const QString &screen : {QStringLiteral("800x480"), QStringLiteral("640x480")}) {
        SCOPED_TRACE(screen.toStdString());
        ScreenRun::expectPassing({screen}, "SmallScreenColumnOnThisScreen", 1);
    }
}

TEST(SmallScreenColumnOnThisScreen, ThreeSongRowsAndTheLyricRowsAtStartWhilePlayingAndAfter)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside SmallScreenColumn, on a screen of a given size";
    ProgramRig rig;
    QList<QStringList> songs;
    for (int i = 0; i < 8; ++i)
        songs << QStringList{QStringLiteral("Song %1").arg(i),
                             rig.writeSong(QStringLiteral("song%1.kar").arg(i), 60 + i, 20)};
    rig.writeDatabaseSettings(rig.writeDatabase(songs));
    rig.start({});
    rig.runFor(100);
    frmMain &frame = *rig.program->mainWindow();
    frmDataGrid &library = *rig.program->library().window();
    auto &lyrics = dynamic_cast<LyricsWindowServices &>(*neighbours().lyrics);
    ASSERT_TRUE(lyrics.window());
    frmLyric &window = *lyrics.window();

    {
        SCOPED_TRACE("at start");
        EXPECT_GE(wholeSongRows(library, frame), 3);
        expectLyricRowsInSight(window, lyrics.renderer(), frame, false);
    }
    rig.program->player().PlaySong(SongRequest::ofFile(songs[0][1], SongRequest::Origin::Library));
    rig.runFor(3000);
    {
        SCOPED_TRACE("while a song plays");
        EXPECT_GE(wholeSongRows(library, frame), 3);
        expectLyricRowsInSight(window, lyrics.renderer(), frame, true);
    }
    rig.program->player().cmdStop_Click();
    rig.runFor(500);
    {
        SCOPED_TRACE("after it played");
        EXPECT_GE(wholeSongRows(library, frame), 3);
        expectLyricRowsInSight(window, lyrics.renderer(), frame, false);
    }
}
