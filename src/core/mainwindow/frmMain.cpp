/*
 * Builds the main frame of the program. Its menus come from the menu table, and each triggered
 * item is sent by its array name to a registered handler with the item's Index. It also sets up
 * the status bar's four notice panels, loads the frame on its first show, and applies the frame
 * size rule on each resize. Sizes the rule asked for are queued, so the resize events they raise
 * are recognised and skipped. Closing runs through the recorder, the lyric and player unload steps
 * in a fixed order, and it runs once.
 */
#include "core/mainwindow/frmMain.h"

#include "ZelvioVersion.h"
#include "core/EngineControl.h"
#include "core/ZelLocalize.h"
#include "core/arrange/ArrangeWindows.h"
#include "core/mainwindow/CapsLockIndicator.h"
#include "core/mainwindow/DropArguments.h"
#include "core/mainwindow/DrumKits.h"
#include "core/mainwindow/FrameSizeRule.h"
#include "core/mainwindow/MenuCommands.h"
#include "core/mainwindow/NoticePanel.h"
#include "core/mainwindow/SongPopup.h"
#include "core/mainwindow/StatusPanels.h"
#include "core/neighbours/DbToolsServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SharedState.h"
#include "core/presentation/PresentationMode.h"
#include "core/shortcuts/KeyboardAfterDialogs.h"
#include "platform/AppFolder.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <cmath>

namespace {

// Panels are numbered 1 to 4 for setPanelText and panelText. Panels 1 to 3 live in the
// StatusPanels row, and panel 4 is the Caps Lock panel.
constexpr int PanelCount = 4;
// The frame's size before start-up sets its state (twips): what fits a small screen.
constexpr double DesignWidth = 12000;
constexpr double DesignHeight = 9000;

// The key of an item in m_items, for example "mnuHelp#3". A single-item array without an Index
// gets "#-1".
QString itemKey(const QString &array, int index)
{
    return array + QLatin1Char('#') + QString::number(index);
}

int pixels(double twips)
{
    // Rounds to the nearest pixel, so with 15 twips per pixel a width of 12000 twips becomes 800
    // pixels.
    return int(std::lround(twips / TwipsPerPixel));
}

} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromLatin1(DesignCaption));
    setAcceptDrops(true);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);

    // Panels 1 to 3 share the bar's width, the first the longest; the Caps Lock panel keeps its
    // own at the right.
    m_statusPanels = new StatusPanels(PanelCount - 1, this);
    statusBar()->addWidget(m_statusPanels, 1);
    for (int panel = 1; panel < PanelCount; ++panel)
        m_panels << m_statusPanels->panel(panel - 1);
    m_panels << new NoticePanel(this);
    statusBar()->addPermanentWidget(m_panels.last());
    for (int panel = 1; panel <= PanelCount; ++panel)
        m_panels[panel - 1]->setObjectName(QStringLiteral("sBarPanel%1").arg(panel));
    // The indicator writes its text through panel number 4, the last one.
    m_capsLock =
        new CapsLockIndicator([this](const QString &text) { setPanelText(4, text); }, this);

    // The menus must exist before the metrics and arrange defaults run, since styleMetrics reads
    // the menu bar's height.
    buildMenus();
    m_metricsSource = [this] { return styleMetrics(); };
    m_arrange = [] { return ArrangeWindows(); };
    resize(pixels(DesignWidth), pixels(DesignHeight));
    new KeyboardAfterDialogs(this);
}

frmMain::~frmMain()
{
    Neighbours &n = neighbours();
    if (n.frame == this)
        n.frame = nullptr;
}

// --- menus -------------------------------------------------------------------------------

void frmMain::buildMenus()
{
    // Rows are handled in table order, and an item looks up its menu among the menus built so far.
    // A submenu's row therefore has to come before its items.
    for (const MenuEntry &e : mainMenuTable()) {
        const QString menuName = QString::fromUtf8(e.menu);
        const QString array = QString::fromUtf8(e.array);
        const QString caption = QString::fromUtf8(e.caption);
        QAction *action = nullptr;

        if (e.submenu) {
            auto *menu = new QMenu(caption, this);
            menu->setObjectName(QString::fromUtf8(e.submenu));
            m_menus.insert(menu->objectName(), menu);
            action = menu->menuAction();
            // An empty menu name puts the submenu on the menu bar, and any other name except
            // "popup" nests it in the menu of that name.
            if (menuName.isEmpty())
                menuBar()->addMenu(menu);
            else if (menuName != QLatin1String(MenuNames::Popup))
                m_menus.value(menuName)->addMenu(menu);
            // Context menus stay outside the menu bar; their owners pop them up.
        } else {
            QMenu *parentMenu = m_menus.value(menuName);
            if (caption == QLatin1String("-")) {
                action = parentMenu->addSeparator();
            } else {
                action = parentMenu->addAction(caption);
                connect(action, &QAction::triggered, this,
                        [this, array, index = e.index] { onMenuItem(array, index); });
            }
            if (e.shortcut) {
                action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
                // Keys of the context menus work while those menus are closed.
                if (menuName.startsWith(QLatin1String("Pop")))
                    addAction(action);
            }
        }
        // Every row, separators and submenu entries included, gets the array name and Index, and
        // is filed under its key, so menuItem can find it later.
        action->setObjectName(array);
        action->setData(e.index);
        action->setVisible(e.visible);
        action->setEnabled(e.enabled);
        m_items.insert(itemKey(array, e.index), action);
    }
    setMenuHandler(QStringLiteral("mnuUtilityDB"),
                   [this](int index) { mnuUtilityDB_Click(index); });
    setMenuHandler(QStringLiteral("mnuExit"), [this](int) { mnuExit_Click(); });
    setMenuHandler(QStringLiteral("mnuplayer"), [this](int index) { mnuplayer_Click(index); });
    setMenuHandler(QStringLiteral("mnuOptions"), [this](int index) { mnuOptions_Click(index); });
    setMenuHandler(QStringLiteral("mnupData"), [](int index) { SongPopupCommand(index); });
    setMenuHandler(QStringLiteral("mnufile"), mnufile_Click);
    setMenuHandler(QStringLiteral("mnuDataBase"), mnuDataBase_Click);
    setMenuHandler(QStringLiteral("mnuUtilities"), mnuUtilities_Click);
    setMenuHandler(QStringLiteral("mnuHelp"), mnuHelp_Click);
    setMenuHandler(QStringLiteral("mnuptree"), mnuptree_Click);
    setMenuHandler(QStringLiteral("mnuPatch"), mnuPatch_Click);
    setMenuHandler(QStringLiteral("mnuDrums"), mnuDrums_Click);
    setMenuHandler(QStringLiteral("mnuIDrum"), mnuIDrum_Click);
    // Each array name of ten characters that starts with "mnuI" and a digit gets the instrument
    // handler. "mnuIDrum" has a letter in that place and keeps its own handler.
    for (const MenuEntry &e : mainMenuTable()) {
        const QString array = QString::fromUtf8(e.array);
        if (array.startsWith(QLatin1String("mnuI")) && array.size() == 10 && array[4].isDigit())
            setMenuHandler(array, mnuInstrument_Click);
    }
    // This runs after all items are filed, since it looks them up by key.
    hideItemsWithoutAddress();
}

// The web items need the site's root, the support item the support address.
void frmMain::hideItemsWithoutAddress()
{
    const HelpAddresses &addresses = helpAddresses();
    const QString help = QStringLiteral("mnuHelp");
    if (addresses.siteRoot.isEmpty()) {
        // menuItem returns nullptr for an absent key, so each Help index named here must be
        // present in the table.
        for (int index : HelpWebItems)
            menuItem(help, index)->setVisible(false);
    }
    if (addresses.supportEmail.isEmpty())
        menuItem(help, HelpSupportItem)->setVisible(false);
}

QAction *frmMain::menuItem(const QString &array, int index) const
{
    return m_items.value(itemKey(array, index));
}

QMenu *frmMain::menuNamed(const QString &name) const
{
    return m_menus.value(name);
}

void frmMain::mnupData_Click(int index)
{
    // A popup click from another window goes through the same handler map as a menu click, and so
    // reaches SongPopupCommand.
    onMenuItem(QStringLiteral("mnupData"), index);
}

void frmMain::setMenuHandler(const QString &array, std::function<void(int)> handler)
{
    m_handlers.insert(array, std::move(handler));
}

void frmMain::onMenuItem(const QString &array, int index)
{
    // An array without a registered handler yields an empty function, and the click does nothing.
    const auto handler = m_handlers.value(array);
    if (handler)
        handler(index);
}

void frmMain::CaricaCaptionEMenu()
{
    m_capsLock->setCaption(GetMessageText(320, QString()));
    for (const MenuEntry &e : mainMenuTable()) {
        // Rows with message 0 keep their design caption.
        if (e.message == 0)
            continue;
        QAction *action = menuItem(QString::fromUtf8(e.array), e.index);
        const QString text = GetMessageText(e.message, QString());
        // A submenu's row is titled on its menu, and any other row gets the text on its action.
        if (QMenu *menu = action->menu())
            menu->setTitle(text);
        else
            action->setText(text);
    }
    // The kits come after the captions so that names from Drums.txt overwrite the catalogue's
    // captions and not the other way round.
    addDrumKits();
}

// Kit names of Drums.txt win over the catalogue. Kits outside 0..127 would make items that
// send an invalid program number: such lines stay in DrumNames only.
void frmMain::addDrumKits()
{
    const DrumKitList list = ReadDrumKits(AppFolder::findFile(AppFolder::path(), "Drums.txt"));
    coreState().DrumNames = list.DrumNames;
    QMenu *drums = menuNamed(QStringLiteral("PDrum"));
    const QString array = QStringLiteral("mnuIDrum");
    for (const DrumKit &kit : list.kits) {
        if (kit.program < 0 || kit.program > 127)
            continue;
        // A kit whose program already has an item renames it. On a second run, the items added the
        // first time are found here too, so no duplicates appear.
        if (QAction *item = menuItem(array, kit.program)) {
            item->setText(kit.name);
            continue;
        }
        // A new kit item is appended to the PDrum menu with the same name, data and click routing
        // that buildMenus gives table rows.
        QAction *item = drums->addAction(kit.name);
        item->setObjectName(array);
        item->setData(kit.program);
        connect(item, &QAction::triggered, this,
                [this, array, index = kit.program] { onMenuItem(array, index); });
        m_items.insert(itemKey(array, kit.program), item);
    }
}

// --- frame -------------------------------------------------------------------------------

void frmMain::setVisible(bool visible)
{
    // Showing the frame loads it first, as its load handler ran before the first paint.
    if (visible && !m_loaded) {
        // The flag is set before the load, so the load runs once even if it shows the frame again
        // itself.
        m_loaded = true;
        MDIForm_Load();
        // When the load ends with the program closing, the frame stays hidden.
        if (coreState().ProgramClosing)
            return;
    }
    QMainWindow::setVisible(visible);
}

void frmMain::MDIForm_Load()
{
    // Something touched the frame again after the shut-down began: end instead of showing.
    if (coreState().ProgramClosing) {
        QCoreApplication::exit(0);
        return;
    }
    // The frame becomes the neighbours' frame only once it loads, and the destructor clears it
    // again.
    neighbours().frame = this;
    CaricaCaptionEMenu();
    setWindowTitle(FrameTitle(QString::fromLatin1(DesignCaption), GetMessageText(546, QString()),
                              ZELVIO_VERSION_MAJOR, ZELVIO_VERSION_MINOR, ZELVIO_VERSION_PATCH));
}

QSize frmMain::outerSize() const
{
    // The last requested size wins over the frame's real geometry, so a nested run of the size
    // rule sees the size it just asked for before the window manager applies it.
    if (!m_requested.isEmpty())
        return m_requested.last();
    return frameGeometry().size();
}

double frmMain::frameWidth() const
{
    // Pixels times TwipsPerPixel, so an 800-pixel frame at 15 twips per pixel is 12000 twips.
    return outerSize().width() * TwipsPerPixel;
}

double frmMain::frameHeight() const
{
    return outerSize().height() * TwipsPerPixel;
}

WindowState frmMain::frameState() const
{
    if (isMinimized())
        return WindowState::Minimized;
    if (isMaximized())
        return WindowState::Maximized;
    return WindowState::Normal;
}

void frmMain::setFrameState(WindowState state)
{
    // Only the minimized and maximized flags are replaced, and other state flags such as full
    // screen are kept.
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == WindowState::Minimized)
        s |= Qt::WindowMinimized;
    else if (state == WindowState::Maximized)
        s |= Qt::WindowMaximized;
    if (s != windowState()) {
        // A change of state drops the queued sizes, so a later resize is not mistaken for one of
        // them.
        m_requested.clear();
        setWindowState(s);
    }
}

void frmMain::setFrameSize(double widthTwips, double heightTwips)
{
    // Twips give the outer size, and the decoration margins are taken off because resize sets the
    // inner size.
    const QSize margins = frameGeometry().size() - size();
    resize(QSize(pixels(widthTwips), pixels(heightTwips)) - margins);
}

void frmMain::fillScreen()
{
    const QScreen *own = screen();
    if (!own)
        return;
    const QRect area = own->availableGeometry();
    const QSize margins = frameGeometry().size() - size();
    // Before the window manager has framed the window its decorations are unknown: fit again
    // once they are, or the title bar pushes the frame's foot off the screen.
    m_fillScreenOnceFramed = margins.isNull() && isVisible();
    // This moves the frame to the top-left of the screen's available area and sizes it so that its
    // outer frame fills that area.
    move(area.topLeft());
    resize(area.size() - margins);
}

void frmMain::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // The first move after the decorations appear triggers one refit, and only while the frame is
    // in the normal state.
    if (m_fillScreenOnceFramed && !(frameGeometry().size() - size()).isNull()) {
        m_fillScreenOnceFramed = false;
        if (frameState() == WindowState::Normal)
            fillScreen();
    }
}

void frmMain::requestFrameSize(double widthTwips, double heightTwips)
{
    const QSize outer(pixels(widthTwips), pixels(heightTwips));
    const QSize margins = frameGeometry().size() - size();
    // The outer size is queued before resize, because resize may raise its event at once and
    // resizeEvent checks the queue.
    m_requested << outer;
    resize(outer - margins);
}

double frmMain::statusBarHeight() const
{
    return statusBar()->height() * TwipsPerPixel;
}

QString frmMain::panelText(int panel) const
{
    // Numbers outside 1..4 give an empty text.
    if (panel < 1 || panel > m_panels.size())
        return QString();
    return m_panels[panel - 1]->notice();
}

void frmMain::setPanelText(int panel, const QString &text)
{
    // Numbers outside 1..4 are ignored.
    if (panel >= 1 && panel < PanelCount)
        m_statusPanels->setNotice(panel - 1, text);
    else if (panel == PanelCount)
        m_panels.last()->setNotice(text);
}

void frmMain::showPanelTextNow(int panel, const QString &text)
{
    setPanelText(panel, text);
    // The panels take their widths from their texts: laid out again before the paint.
    if (QLayout *layout = statusBar()->layout())
        layout->activate();
    // repaint paints at once instead of waiting for the event loop, so the text shows even while a
    // long task keeps that loop busy.
    statusBar()->repaint();
}

void frmMain::setMetricsSource(std::function<WindowMetrics()> source)
{
    m_metricsSource = std::move(source);
}

void frmMain::setArrangeFunction(std::function<bool()> arrange)
{
    m_arrange = std::move(arrange);
}

// The child windows' title bar and frame as the style draws them, the client area's border
// and the menu bar.
WindowMetrics frmMain::styleMetrics() const
{
    QStyleOptionTitleBar titleBar;
    titleBar.initFrom(this);
    titleBar.titleBarFlags = Qt::SubWindow;
    WindowMetrics m;
    m.CaptionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight, &titleBar, m_mdiArea);
    m.BorderHeight = m_mdiArea->frameWidth();
    m.MenuHeight = menuBar()->height();
    m.FrameHeight = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, m_mdiArea);
    // The style gives one frame width, so the side frames and the bottom frame get the same value.
    m.FrameWidth = m.FrameHeight;
    return m;
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const QSize now = frameGeometry().size();
    if (!m_requested.isEmpty()) {
        // A size this rule set and already handled, on the way to the last one it set.
        const qsizetype at = m_requested.indexOf(now);
        // With a queue of [A, B], an event at A drops A and skips the rule. An event at B, the
        // last entry, or at a size not in the queue, clears the queue and runs the rule.
        if (at >= 0 && at < m_requested.size() - 1) {
            m_requested.remove(0, at + 1);
            return;
        }
        m_requested.clear();
    }
    MDIForm_Resize();
}

// Each size change this rule makes runs the rule again at once, as the nested resize event
// it raises; so one drag below the minimum can beep twice (height, then width).
void frmMain::MDIForm_Resize()
{
    CoreState &core = coreState();
    // The rule gets the frame's size in twips, the frame state, and whether songs are booked from
    // the command line.
    const FrameSizeStep step =
        FrameSizeRule(frameWidth(), frameHeight(), frameState(), core.BookingFromCommandLine);
    if (step.beep)
        Beeper::instance().beep();
    if (step.newHeight) {
        // The height is set first and checked by a nested run. The width is then raised to
        // widenAfter only if it is still below that value.
        requestFrameSize(frameWidth(), *step.newHeight);
        MDIForm_Resize();
        if (frameWidth() < *step.widenAfter) {
            requestFrameSize(*step.widenAfter, frameHeight());
            MDIForm_Resize();
        }
        return;
    }
    if (step.newWidth) {
        requestFrameSize(*step.newWidth, frameHeight());
        MDIForm_Resize();
        return;
    }
    if (step.storeMetrics)
        core.metrics = m_metricsSource();
    if (!step.arrange)
        return;
    // Children that do not fit get a maximized frame; its own resize arranges again.
    while (m_arrange()) {
        if (frameState() == WindowState::Maximized)
            break;
        setFrameState(WindowState::Maximized);
    }
}

// --- closing -----------------------------------------------------------------------------

void frmMain::MDIForm_QueryUnload()
{
    // ProgramClosing is what setVisible and MDIForm_Load test to end instead of showing.
    coreState().ProgramClosing = true;
}

void frmMain::MDIForm_Unload()
{
    Neighbours &n = neighbours();
    // Without a lyric window there is nothing to unload.
    if (!n.lyrics)
        return;
    if (sharedState().lyrics.Video2Loaded)
        n.lyrics->Unload_frmVideo2();
    n.lyrics->Unload_frmMidiInfo();
}

bool frmMain::recorderLetsClose()
{
    RecorderServices *recorder = neighbours().recorder;
    // With no recording window there is nothing to ask, and the close goes on.
    return !recorder || recorder->frmRecord_QueryUnload();
}

// The close road: the recording window's query, the frame's query, the children's unload
// handlers (the player releases the engine), then the frame's own unload.
void frmMain::closeEvent(QCloseEvent *event)
{
    // A second close after a completed one is accepted without running the steps again.
    if (m_closed) {
        event->accept();
        return;
    }
    if (!recorderLetsClose()) {
        event->ignore();
        return;
    }
    // ProgramClosing is set before the lyric window is asked, and it stays set if that window
    // cancels.
    MDIForm_QueryUnload();
    Neighbours &n = neighbours();
    if (n.lyrics) {
        bool cancel = false;
        n.lyrics->frmLyric_Unload(cancel);
        if (cancel) {
            event->ignore();
            return;
        }
    }
    // The player releases the engine only when both the player and the engine are present.
    if (n.player && m_engine)
        n.player->frmPlay_Unload(*m_engine);
    MDIForm_Unload();
    m_closed = true;
    event->accept();
    // Listeners learn of the close after the event is accepted.
    emit closed();
}

void frmMain::mnuExit_Click()
{
    // Asked before the song stops: a close the recording window refuses stops nothing. The
    // close road asks again, and finds nothing left to ask.
    if (!recorderLetsClose())
        return;
    if (PlayerServices *player = neighbours().player)
        player->StopSong();
    close();
}

// --- drops, options, utilities -----------------------------------------------------------

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Links and plain text start a drag into the frame, and other data is refused.
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void frmMain::dragMoveEvent(QDragMoveEvent *event)
{
    // Once entered, every position inside the frame accepts the drop.
    event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent *event)
{
    const QPointF at = event->position();
    // The drop position is passed in twips, along with the button and Shift states in the codes
    // that buttonState and shiftState give.
    MDIForm_OLEDragDrop(event->mimeData(), int(event->dropAction()), buttonState(event->buttons()),
                        shiftState(event->modifiers()), at.x() * TwipsPerPixel,
                        at.y() * TwipsPerPixel);
    event->acceptProposedAction();
}

void frmMain::MDIForm_OLEDragDrop(const QMimeData *data, int effect, int button, int shift,
                                  double x, double y)
{
    // Without a player the drop is dropped silently.
    if (PlayerServices *player = neighbours().player)
        player->Form_OLEDragDrop(data, effect, button, shift, x, y);
}

void frmMain::ShowOptions()
{
    if (OptionsServices *options = neighbours().options)
        options->frmOptions_Show();
}

void frmMain::mnuUtilityDB_Click(int Index)
{
    Neighbours &n = neighbours();
    // Only items 10, 20 and 30 act. Any of them stops the player's song first, even when there is
    // no tools window to open.
    if (Index != 10 && Index != 20 && Index != 30)
        return;
    if (n.player)
        n.player->cmdStop_Click();
    if (!n.dbtools)
        return;
    // Item 30 opens the MIDI utility window, and items 10 and 20 open the utilities window.
    if (Index == 30)
        n.dbtools->frmMidiUtil_Show();
    else
        n.dbtools->frmUtilities_Show();
}

// --- player and set-up items -------------------------------------------------------------

// The song and transport items, and the two presentation items: the show with the lyric
// window normal (82) or maximized (84).
void frmMain::mnuplayer_Click(int Index)
{
    if (Index == 82)
        StartPresentationMode(0);
    else if (Index == 84)
        StartPresentationMode(1);
    else
        PlayerMenuCommand(Index);
}

void frmMain::mnuOptions_Click(int Index)
{
    // The Setup menu's items are handed as they are to the shared set-up command.
    SetupMenuCommand(Index);
}
