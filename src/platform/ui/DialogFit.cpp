#include "platform/ui/DialogFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

namespace {

// Room kept between a window and its screen's edges, for the window's frame.
constexpr int ScreenMargin = 16;
const char *const FittedProperty = "zelvioFittedToScreen";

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

// Lets the contents of `dialog` scroll, all but a last row of buttons: the pages of a tab
// widget that fills the dialog each under its tabs, anything else as a whole.
void scrollContents(QDialog &dialog)
{
    QLayout *contents = dialog.layout();
    auto *column = qobject_cast<QBoxLayout *>(contents);
    const bool keepsButtons = column && column->direction() == QBoxLayout::TopToBottom &&
                              column->count() > 1 &&
                              isButtonRow(*column->itemAt(column->count() - 1));
    if (keepsButtons && column->count() == 2) {
        if (auto *tabs = qobject_cast<QTabWidget *>(column->itemAt(0)->widget())) {
            scrollPages(*tabs);
            return;
        }
    }
    QLayoutItem *buttons = keepsButtons ? column->takeAt(column->count() - 1) : nullptr;
    const QMargins margins = contents->contentsMargins();
    auto *page = new QWidget;
    page->setLayout(contents); // taken off the dialog with the widgets it lays out
    auto *outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrolling(page), 1);
    if (!buttons)
        return;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
    outer->addLayout(row);
    if (QLayout *buttonLayout = buttons->layout()) {
        row->addLayout(buttonLayout);
    } else {
        QWidget *box = buttons->widget();
        delete buttons;
        row->addWidget(box);
    }
}

} // namespace

namespace DialogFit {

QRect screenRoom(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return screen->availableGeometry().marginsRemoved(
        QMargins(ScreenMargin, ScreenMargin, ScreenMargin, ScreenMargin));
}

void keepOnScreen(QWidget &window)
{
    const QRect room = screenRoom(window);
    const QRect frame = window.frameGeometry();
    const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
    const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        window.move(x, y);
}

void fit(QDialog &dialog)
{
    if (dialog.property(FittedProperty).toBool())
        return;
    dialog.setProperty(FittedProperty, true);
    // A message box sizes itself to its screen as it shows.
    if (qobject_cast<QMessageBox *>(&dialog))
        return;
    const QSize room = screenRoom(dialog).size();
    QLayout *layout = dialog.layout();
    if (layout)
        layout->activate();
    QSize wanted = dialog.size();
    if (fitsIn(wanted, room))
        return;
    if (layout && !fitsIn(layout->totalMinimumSize(), room)) {
        scrollContents(dialog);
        dialog.layout()->activate();
        // Room for the scroll bar across the side that scrolls.
        const int bar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &dialog);
        if (wanted.height() > room.height())
            wanted.rwidth() += bar;
        if (wanted.width() > room.width())
            wanted.rheight() += bar;
    }
    dialog.resize(wanted.boundedTo(room));
    // A dialog the code placed keeps its place as far as the screen allows; Qt centres the others
    // over their parent within the screen.
    if (dialog.testAttribute(Qt::WA_Moved))
        keepOnScreen(dialog);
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
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (dialog && dialog->isWindow())
        DialogFit::fit(*dialog);
    return false;
}
