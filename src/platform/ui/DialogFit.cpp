#include "platform/ui/DialogFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Room kept between a window and its screen's edges, for the window's frame.
constexpr int ScreenMargin = 16;
const char *const FittedProperty = "zelvioFittedToScreen";
const char *const PlacedByCodeProperty = "zelvioPlacedByCode";
const char *const RefittingProperty = "zelvioRefitting";

bool fitsIn(const QSize &size, const QSize &room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// A dialog's row of buttons: a button box, or push buttons beside spacing and labels (an error
// line).
bool isButtonRow(QLayoutItem &item)
{
    if (qobject_cast<QDialogButtonBox *>(item.widget()))
        return true;
    QLayout *row = item.layout();
    if (!row)
        return false;
    bool buttons = false;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem *part = row->itemAt(i);
        if (part->layout())
            return false;
        QWidget *widget = part->widget();
        if (qobject_cast<QPushButton *>(widget))
            buttons = true;
        else if (widget && !qobject_cast<QLabel *>(widget))
            return false;
    }
    return buttons;
}

QScrollArea *scrolling(QWidget *contents)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(contents);
    return scroll;
}

// Puts each page of `tabs` in a scroll area of its own, under the same tab.
void scrollPages(QTabWidget &tabs)
{
    const QSignalBlocker quiet(tabs); // the chosen page stays chosen: nothing to announce
    const int chosen = tabs.currentIndex();
    for (int i = 0; i < tabs.count(); ++i) {
        QWidget *page = tabs.widget(i);
        const QString text = tabs.tabText(i);
        const QIcon icon = tabs.tabIcon(i);
        const QString tip = tabs.tabToolTip(i);
        const bool enabled = tabs.isTabEnabled(i);
        tabs.removeTab(i);
        tabs.insertTab(i, scrolling(page), icon, text);
        tabs.setTabToolTip(i, tip);
        tabs.setTabEnabled(i, enabled);
    }
    tabs.setCurrentIndex(chosen);
}

// Where the last row of `contents` is a row of buttons, its index in `contents`: the last item
// of a top-to-bottom box but for a status bar under it, or the one item on a grid's last row
// that spans all its columns; -1 where there is none.
int buttonRowIndex(QLayout &contents)
{
    if (auto *column = qobject_cast<QBoxLayout *>(&contents)) {
        int last = column->count() - 1;
        if (last > 0 && qobject_cast<QStatusBar *>(column->itemAt(last)->widget()))
            --last;
        const bool buttons = column->direction() == QBoxLayout::TopToBottom && last > 0 &&
                             isButtonRow(*column->itemAt(last));
        return buttons ? last : -1;
    }
    auto *grid = qobject_cast<QGridLayout *>(&contents);
    if (!grid || grid->rowCount() < 2)
        return -1;
    int found = -1;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        if (row + rows < grid->rowCount())
            continue;
        if (found >= 0 || column != 0 || columns != grid->columnCount())
            return -1; // the last row holds more than one row of buttons
        found = i;
    }
    return found >= 0 && isButtonRow(*grid->itemAt(found)) ? found : -1;
}

// Adds `item`, a row of buttons or a status bar taken off a window's contents, at the foot of
// `outer`; `margins` are the contents'.
void addToFoot(QBoxLayout &outer, QLayoutItem *item, const QMargins &margins)
{
    QWidget *widget = item->widget();
    if (qobject_cast<QStatusBar *>(widget)) {
        delete item;
        outer.addWidget(widget);
        return;
    }
    auto *row = new QHBoxLayout;
    row->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
    outer.addLayout(row);
    if (QLayout *buttonLayout = item->layout()) {
        row->addLayout(buttonLayout);
    } else {
        delete item;
        row->addWidget(widget);
    }
}

// Lets the contents of `window` scroll, all but a last row of buttons and a status bar under
// it: the pages of a tab widget that fills the window each under its tabs, anything else as a
// whole.
void scrollContents(QWidget &window)
{
    QLayout *contents = window.layout();
    const int buttonRow = buttonRowIndex(*contents);
    if (buttonRow == 1 && contents->count() == 2 && qobject_cast<QBoxLayout *>(contents)) {
        if (auto *tabs = qobject_cast<QTabWidget *>(contents->itemAt(0)->widget())) {
            scrollPages(*tabs);
            return;
        }
    }
    QList<QLayoutItem *> foot; // the button row and what a box holds below it
    if (buttonRow >= 0) {
        const bool grid = qobject_cast<QGridLayout *>(contents);
        for (int i = grid ? buttonRow : contents->count() - 1; i >= buttonRow; --i)
            foot.prepend(contents->takeAt(i));
    }
    const QMargins margins = contents->contentsMargins();
    auto *page = new QWidget;
    page->setLayout(contents); // taken off the window with the widgets it lays out
    auto *outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrolling(page), 1);
    for (QLayoutItem *item : foot)
        addToFoot(*outer, item, margins);
}

// Whether the code placed `window` before it first showed; such a window keeps its place.
bool placedByCode(const QWidget &window)
{
    return window.property(PlacedByCodeProperty).toBool();
}

// The screen `window` stands on: where the code placed it, else the one it was given.
QScreen *screenOf(const QWidget &window)
{
    if (placedByCode(window)) {
        if (QScreen *screen = QGuiApplication::screenAt(window.frameGeometry().center()))
            return screen;
    }
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// The window `window` opens over: its parent's window, else the program's active window, else
// its main window; null when there is none.
QWidget *opener(const QWidget &window)
{
    if (QWidget *parent = window.parentWidget())
        return parent->window();
    QWidget *active = QApplication::activeWindow();
    if (active && active != &window)
        return active;
    // Between two windows none may be active: the program's main window then.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *candidate : windows) {
        if (candidate != &window && candidate->isVisible() &&
            qobject_cast<QMainWindow *>(candidate))
            return candidate;
    }
    return nullptr;
}

// Gives `window` the screen of its opener, before it is fitted to a screen or placed on it.
void openOnOpenersScreen(QWidget &window)
{
    QWidget *from = opener(window);
    if (!from || !from->screen())
        return;
    window.setScreen(from->screen());
    // A window system stacks the window over its opener, and Qt centres a message box over it.
    if (!window.parentWidget() && window.windowHandle() && from->windowHandle())
        window.windowHandle()->setTransientParent(from->windowHandle());
}

// `frame` moved as little as it takes to lie inside `room`, as far as it fits.
QPoint inside(const QRect &frame, const QRect &room)
{
    return QPoint(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())),
                  std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
}

// Makes `window` as small as its screen's room, letting its contents scroll where they cannot
// shrink.
void fitSize(QWidget &window)
{
    const QSize room = DialogFit::screenRoom(window).size();
    QLayout *layout = window.layout();
    if (layout)
        layout->activate();
    QSize wanted = window.size();
    if (fitsIn(wanted, room))
        return;
    if (layout && !fitsIn(layout->totalMinimumSize(), room)) {
        scrollContents(window);
        window.layout()->activate();
        // Room for the scroll bar across the side that scrolls.
        const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
        if (wanted.height() > room.height())
            wanted.rwidth() += bar;
        if (wanted.width() > room.width())
            wanted.rheight() += bar;
    }
    window.resize(wanted.boundedTo(room));
}

} // namespace

namespace DialogFit {

QRect screenRoom(const QWidget &window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().marginsRemoved(
        QMargins(ScreenMargin, ScreenMargin, ScreenMargin, ScreenMargin));
}

void keepOnScreen(QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QPoint place = inside(frame, screenRoom(window));
    if (place != frame.topLeft())
        window.move(place);
}

void fit(QDialog &dialog)
{
    if (dialog.property(FittedProperty).toBool())
        return;
    dialog.setProperty(FittedProperty, true);
    dialog.setProperty(PlacedByCodeProperty, dialog.testAttribute(Qt::WA_Moved));
    if (!placedByCode(dialog))
        openOnOpenersScreen(dialog);
    // A message box sizes itself to its screen as it shows, and Qt centres it over its opener.
    if (qobject_cast<QMessageBox *>(&dialog))
        return;
    fitSize(dialog);
    place(dialog);
}

void fitAgain(QDialog &dialog)
{
    // The resize below; a message box, which Qt sizes and centres as it shows.
    if (dialog.property(RefittingProperty).toBool() || qobject_cast<QMessageBox *>(&dialog))
        return;
    const QRect room = screenRoom(dialog);
    if (room.contains(dialog.frameGeometry()))
        return;
    dialog.setProperty(RefittingProperty, true);
    const QSize frame = dialog.frameGeometry().size() - dialog.size();
    dialog.resize(dialog.size().boundedTo(room.size() - frame));
    keepOnScreen(dialog);
    dialog.setProperty(RefittingProperty, false);
}

void place(QDialog &dialog)
{
    if (placedByCode(dialog)) {
        keepOnScreen(dialog);
        return;
    }
    const QRect room = screenRoom(dialog);
    const QWidget *from = opener(dialog);
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(from ? from->frameGeometry().center() : room.center());
    dialog.move(inside(frame, room));
}

void fitAtTop(QWidget &window)
{
    openOnOpenersScreen(window);
    fitSize(window);
    const QRect room = screenRoom(window);
    QRect frame = window.frameGeometry();
    // Before a window first maps, the window manager has not told of the title bar it puts above
    // it, and the window's inside goes where the window is asked to go: its opener's title bar
    // stands for its own.
    const QWidget *from = opener(window);
    if (frame == window.geometry() && from)
        frame.setTop(frame.top() -
                     std::max(0, from->geometry().top() - from->frameGeometry().top()));
    const QPoint inset = window.geometry().topLeft() - frame.topLeft(); // the frame as assumed
    const QPoint known = window.geometry().topLeft() - window.frameGeometry().topLeft();
    frame.moveCenter(room.center());
    frame.moveTop(room.top());
    // move() places the frame the window system knows of.
    window.move(inside(frame, room) + inset - known);
}

} // namespace DialogFit

DialogFitter::DialogFitter()
{
    qApp->installEventFilter(this);
}

DialogFitter::~DialogFitter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool DialogFitter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Resize) || !watched->isWidgetType())
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    if (type == QEvent::Show)
        DialogFit::fit(*dialog);
    else if (dialog->isVisible() && dialog->property(FittedProperty).toBool())
        DialogFit::fitAgain(*dialog); // a window that grows after it first showed
    return false;
}
