#pragma once

#include "platform/ui/Twips.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The library window's layout rules on resizing, in twips (15 twips per pixel). Pure
// arithmetic: the window feeds the sizes it has and applies the placements it gets back.
struct LibraryLayoutInput {
    int windowWidth = 0;   // W, the window's outer width
    int frameHeightPx = 0; // system frame and border heights noted by the main window
    int borderHeightPx = 0;
    bool gridEditing = false; // chkUpd ticked
    int queueCount = 0;
    int queueWidth = 0; // the queue grid's width before this layout
    bool frameMaximized = false;
    bool karaokeEnlarged = false;
    QRect grid; // design left, top and height of the grid (width unused)
    int windowHeight = 0; // inner height; a window shorter than the grid's design cuts it
    QSize prenUp, prenDown, booking, clearPlayList, salvaPlayList;
    int picDBWidth = 0;
    int printReportRight = 0; // cmdPrintReport's left + width
    int logoWidth = 0;
};

struct LibraryLayoutResult {
    QRect grid;
    bool queueVisible = false;
    int nameColumnWidth = 0;
    QPoint prenUp, prenDown, booking, clearPlayList, salvaPlayList;
    QPoint playList;
    int playListWidth = 0;
    QRect queue;
    QRect files, tree, pathLabel, fileList; // the folder panel and what it holds
    int queryListLeft = 0;
    int queryListWidth = 0;
    bool logoVisible = false;
    int logoLeft = 0;
};

// The widest the queue grid gets, in twips.
constexpr int QueueMaxWidth = 2775;

LibraryLayoutResult computeLibraryLayout(const LibraryLayoutInput &in);
