#include "library/LibraryLayout.h"

#include "library/SongFields.h"

#include <algorithm>
#include <cmath>

namespace {

int roundTwips(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

LibraryLayoutResult computeLibraryLayout(const LibraryLayoutInput &in)
{
    LibraryLayoutResult out;
    const int frame = (in.frameHeightPx + 2 * in.borderHeightPx) * TwipsPerPixel;

    // 1. The queue shows beside the grid only while there are bookings and no editing.
    int gridWidth;
    if (in.gridEditing || in.queueCount == 0) {
        out.queueVisible = false;
        gridWidth = in.windowWidth - frame - 30;
    } else {
        gridWidth = in.windowWidth - in.queueWidth - 60 - frame - 30;
        out.queueVisible = in.queueCount > 0;
    }
    // The grid keeps its design height; in a shorter window it ends above the window's foot,
    // so that the grid and the folder panel show whole.
    int gridHeight = in.grid.height();
    if (in.windowHeight > 0)
        gridHeight = std::max(0, std::min(gridHeight, in.windowHeight - in.grid.top() - 30));
    out.grid = QRect(in.grid.left(), in.grid.top(), gridWidth, gridHeight);

    // 2.
    out.nameColumnWidth = GridColumnWidth(int(SongField::Name), gridWidth);

    // 3. The queue's controls right of the grid (G is the grid's width, as the window has
    // always measured it).
    const int g = gridWidth;
    const int t = in.grid.top();
    out.prenUp = QPoint(g + 60, t + 30);
    out.prenDown = QPoint(g + in.prenUp.width() + 75, t + 30);
    out.booking = QPoint(out.prenDown.x() + in.prenDown.width() + 30, t);
    out.clearPlayList = QPoint(g + 60, t + in.booking.height() + 30);
    out.playList = QPoint(g + in.clearPlayList.width() + 60, t + in.booking.height() + 60);
    out.playListWidth = QueueMaxWidth - in.clearPlayList.width() - in.salvaPlayList.width() - 30;
    out.salvaPlayList =
        QPoint(g + out.playListWidth + in.clearPlayList.width() + 60, t + in.booking.height() + 30);
    int queueWidth = QueueMaxWidth;
    if (!in.frameMaximized)
        queueWidth = roundTwips(in.windowWidth * 0.33);
    if (queueWidth > QueueMaxWidth)
        queueWidth = QueueMaxWidth;
    const int queueTop = t + in.booking.height() + in.salvaPlayList.height() + 45;
    out.queue = QRect(g + 60, queueTop, queueWidth,
                      gridHeight - in.booking.height() - in.salvaPlayList.height() - 45);

    // 4. The folder panel takes the grid's place.
    out.files = out.grid;
    const int treeWidth = roundTwips(out.files.width() * 0.425) - 90;
    out.tree = QRect(30, 30, treeWidth, out.files.height() - 60);
    out.pathLabel = QRect(0, out.tree.top() + out.tree.height(), treeWidth, 0); // below the tree
    const int listLeft = treeWidth + 60;
    out.fileList = QRect(listLeft, 30, out.files.width() - listLeft - 60, out.files.height() - 60);

    // 5. The saved-query list, with the logo when there is room for it.
    // A window too narrow for both leaves the logo out: it would lie over the buttons.
    out.queryListLeft = in.printReportRight + 60;
    const int listBesideLogo = in.picDBWidth - out.queryListLeft - in.logoWidth - 60;
    out.logoVisible = (in.frameMaximized || in.karaokeEnlarged) && listBesideLogo > 0;
    if (out.logoVisible) {
        out.queryListWidth = listBesideLogo;
        out.logoLeft = out.queryListLeft + out.queryListWidth;
    } else {
        out.queryListWidth = in.picDBWidth - out.queryListLeft - 60;
    }
    return out;
}
