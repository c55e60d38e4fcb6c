#pragma once

#include "core/CoreState.h"
#include "core/mainwindow/MenuTable.h"
#include "core/neighbours/MainFrame.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QSize>

#include <functional>

class CapsLockIndicator;
class EngineControl;
class NoticePanel;
class StatusPanels;
class QMdiArea;
class QMenu;
class QMimeData;

// The main window: an MDI frame with the menu bar, the context menus other windows open,
// and the status bar sBar. The children's places are ArrangeWindows' business.
class frmMain : public QMainWindow, public MainFrame {
    Q_OBJECT
public:
    static constexpr const char *DesignCaption = "Zelvio";

    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // MainFrame: outer size in twips, state, status bar, client area.
    double frameWidth() const override;
    double frameHeight() const override;
    WindowState frameState() const override;
    double statusBarHeight() const override;
    QString panelText(int panel) const override;
    void setPanelText(int panel, const QString &text) override;
    void showPanelTextNow(int panel, const QString &text) override;
    QMdiArea *mdiArea() override { return m_mdiArea; }
    void setFrameEnabled(bool enabled) override { setEnabled(enabled); }

    void setFrameState(WindowState state) override;
    // Sets the outer size, in twips; the resize rule runs as for any size change.
    void setFrameSize(double widthTwips, double heightTwips);
    // Gives the frame in normal state the whole work area of its screen (the screen less the
    // desktop's panels), so that the arrangement has the room a maximized frame would have.
    void fillScreen();

    // Runs once, when the frame is first shown: captions, menus and title.
    void MDIForm_Load();
    // Minimum size, window metrics, arrangement of the children.
    void MDIForm_Resize();
    void MDIForm_QueryUnload();
    void MDIForm_Unload();
    void MDIForm_OLEDragDrop(const QMimeData *data, int effect, int button, int shift, double x,
                             double y);
    void ShowOptions();
    void mnuUtilityDB_Click(int Index);
    void mnuplayer_Click(int Index) override;
    void mnuOptions_Click(int Index);
    void mnuExit_Click();
    // Every caption from the catalogue, status panel 4, then the kits of Drums.txt.
    void CaricaCaptionEMenu();

    // An item of the menu tree by its array and Index; null when there is none.
    QAction *menuItem(const QString &array, int index = MenuEntry::NoIndex) const override;
    // A menu by its name in the table ("File", "PopData", "PDrum", "P000007", ...).
    QMenu *menuNamed(const QString &name) const override;
    void mnupData_Click(int index) override;
    // The one click handler of an item array; it receives the item's Index.
    void setMenuHandler(const QString &array, std::function<void(int)> handler);

    // Status panel 4's Caps Lock indicator.
    CapsLockIndicator &capsLock() { return *m_capsLock; }
    // Where the window metrics come from (the style by default; tests give fixed values).
    void setMetricsSource(std::function<WindowMetrics()> source);
    WindowMetrics styleMetrics() const;
    // The arrangement the resize rule runs (ArrangeWindows by default).
    void setArrangeFunction(std::function<bool()> arrange);
    // The engine the player's unload handler releases when the window closes.
    void setEngine(EngineControl *engine) { m_engine = engine; }

    void setVisible(bool visible) override;

signals:
    // The close road has run: the children are unloaded and the engine released.
    void closed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenus();
    void hideItemsWithoutAddress();
    void onMenuItem(const QString &array, int index);
    void addDrumKits();
    // The recording window's say before anything of the close is done: false keeps the
    // program as it was (something records, or the host kept an unsaved recording).
    bool recorderLetsClose();
    void requestFrameSize(double widthTwips, double heightTwips);
    QSize outerSize() const;

    QMdiArea *m_mdiArea = nullptr;
    QList<NoticePanel *> m_panels;
    StatusPanels *m_statusPanels = nullptr;
    CapsLockIndicator *m_capsLock = nullptr;
    QHash<QString, QAction *> m_items;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, std::function<void(int)>> m_handlers;
    std::function<WindowMetrics()> m_metricsSource;
    std::function<bool()> m_arrange;
    EngineControl *m_engine = nullptr;
    bool m_loaded = false;
    bool m_closed = false;
    // Outer sizes (pixels) the resize rule asked for that the window system has not yet
    // reported: the rule runs on the size it set, as in a nested resize event.
    QList<QSize> m_requested;
    bool m_fillScreenOnceFramed = false; // fillScreen ran before the decorations were known
};
