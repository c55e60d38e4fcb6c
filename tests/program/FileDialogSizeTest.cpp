// Qt's file chooser as the program opens it (Database > Open, Database > New): the headings of
// its detail view, the sizes, types and dates under them and the places beside them read whole
// in the host's language, a size the host gives a chooser is the size of the next one, and on
// a small screen, or a small one beside a large one (each a run of its own, ScreenRun), the first
// chooser opens over the program inside its screen with its names readable, as the program's
// other dialogs do with their buttons in reach.

#include "HostLanguages.h"
#include "ProgramRig.h"
#include "ScreenRun.h"

#include "core/ZelLocalize.h"
#include "core/mainwindow/MenuCommands.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "dbtools/duplicates/frmMidiUtil.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "mixer/chords/frmChords.h"
#include "mixer/songbook/frmChansonnier.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// The program on a song database in its folder, beside a folder and a second database. Its
// second song is a copy of the first: the duplicate search lists them.
void startOnDatabase(ProgramRig &rig, int language)
{
    rig.language = language;
    const QString database = rig.writeDatabase(
        {{"One", rig.writeSong("one.kar", 60)}, {"One again", rig.writeSong("copy.kar", 60)}});
    QFile::copy(database, rig.home.appFolder() + "Party songs of the summer 2026.zdb");
    rig.writeDatabaseSettings(database);
    rig.start({});
}

// The detail view of `dialog` once a chooser lists its folder; null before, and for a dialog
// that is no chooser.
QTreeView *listedView(QDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>("treeView");
    const bool listed = view && view->isVisible() && view->model() &&
                        view->model()->rowCount(view->rootIndex()) >= 3;
    return listed ? view : nullptr;
}

// Lets the layouts of a window just opened settle.
void settle()
{
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 300)
        QCoreApplication::processEvents();
}

// Runs `look` on the dialog the next step opens, once `ready` says so and its layouts (a
// chooser's sizes, types and dates, which come in after the names) settle; `look` closes it.
void whenReady(std::function<bool(QDialog &)> ready, std::function<void(QDialog &)> look)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, ready, look, tries = 0]() mutable {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        const bool isReady = dialog && ready(*dialog);
        if (!isReady && ++tries < 300)
            return;
        poll->stop();
        poll->deleteLater();
        if (!isReady) {
            ADD_FAILURE() << "no dialog got ready";
            if (dialog)
                dialog->reject();
            return;
        }
        settle();
        look(*dialog);
    });
    poll->start();
}

// Runs `look` on the file chooser the next step opens, once it lists its folder; `look`
// closes it.
void whenListed(std::function<void(QFileDialog &, QTreeView &)> look)
{
    whenReady(
        [](QDialog &dialog) { return qobject_cast<QFileDialog *>(&dialog) && listedView(dialog); },
        [look](QDialog &dialog) { look(static_cast<QFileDialog &>(dialog), *listedView(dialog)); });
}

// Every heading and every listed cell of `view` reads whole, inside the view.
void expectReadable(QTreeView &view)
{
    const QHeaderView &header = *view.header();
    const QAbstractItemModel &model = *view.model();
    for (int column = 0; column < header.count(); ++column) {
        const QString heading = model.headerData(column, Qt::Horizontal).toString();
        SCOPED_TRACE(heading.toStdString());
        EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column))
            << "the heading reads whole";
        EXPECT_LE(header.sectionViewportPosition(column) + header.sectionSize(column),
                  view.viewport()->width())
            << "the column shows inside the view";
        for (int row = 0; row < model.rowCount(view.rootIndex()); ++row) {
            const QModelIndex cell = model.index(row, column, view.rootIndex());
            if (column == 0)
                continue; // names take the rest of the view, as long names do anywhere
            EXPECT_GE(header.sectionSize(column), view.sizeHintForIndex(cell).width())
                << cell.data().toString().toStdString();
        }
    }
}

} // namespace

TEST(FileDialogs, EveryHeadingAndCellReadsWholeInTheHostsLanguage)
{
    // The song database's files as the chooser names them.
    const char *databaseFiles[] = {"Zelvio song database (*.zdb)",
                                   "Database di brani Zelvio (*.zdb)",
                                   "Base de datos de canciones Zelvio (*.zdb)",
                                   "Zelvio-Liederdatenbank (*.zdb)",
                                   "Base de données de chansons Zelvio (*.zdb)",
                                   "Base de dados de canções Zelvio (*.zdb)"};
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        ProgramRig rig;
        startOnDatabase(rig, language.index);
        int shown = 0;
        whenListed([&](QFileDialog &chooser, QTreeView &view) {
            ++shown;
            expectReadable(view);
            EXPECT_EQ(chooser.nameFilters().value(0), databaseFiles[language.index]);
            const auto *places = chooser.findChild<QListView *>("sidebar");
            ASSERT_TRUE(places);
            for (int row = 0; row < places->model()->rowCount(); ++row) {
                const QModelIndex place = places->model()->index(row, 0);
                EXPECT_LE(places->visualRect(place).left() +
                              places->sizeHintForIndex(place).width(),
                          places->viewport()->width())
                    << "the place " << place.data().toString().toStdString() << " reads whole";
            }
            const QRect screen = chooser.screen()->availableGeometry();
            EXPECT_LE(chooser.width(), screen.width()) << "the chooser fits the screen";
            EXPECT_LE(chooser.height(), screen.height());
            if (!qEnvironmentVariableIsEmpty("ZELVIO_SHOT_FOLDER"))
                chooser.grab().save(qEnvironmentVariable("ZELVIO_SHOT_FOLDER") + "/chooser-" +
                                    language.name + ".png");
            chooser.reject();
        });
        mnuDataBase_Click(6); // Database > Open
        EXPECT_EQ(shown, 1);
    }
}

// Database > Open names the type of a folder and of a song database in the host's language, and
// Database > New its captions as the language writes them: Portugal's Portuguese, not Brazil's
// (Qt's only Portuguese catalogue).
TEST(FileDialogs, TypesAndCaptionsReadAsTheHostsLanguageWritesThem)
{
    struct Case {
        const char *folder, *database; // the types of a folder and of a song database
        const char *fileName, *save;   // the name box's label and the accept button of New
    };
    const Case cases[] = {
        {"Folder", "SQLite3 database", nullptr, nullptr},
        {"Cartella", "Database SQLite3", nullptr, nullptr},
        {"Carpeta", "Base de datos SQLite3", nullptr, nullptr},
        {"Ordner", "SQLite3-Datenbank", nullptr, nullptr},
        {"Dossier", "Base de données SQLite3", nullptr, nullptr},
        {"Pasta", "Base de dados SQLite3", "Nome do ficheiro:", "Guardar"},
    };
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        const Case &c = cases[language.index];
        ProgramRig rig;
        // The system's MIME database, which Qt reads a song database's type from (its file
        // begins as every SQLite file does); the rig's own system folders hold none.
        qputenv("XDG_DATA_DIRS", (rig.home.systemDataFolder() + ":/usr/share").toUtf8());
        startOnDatabase(rig, language.index);
        QString folder, database;
        // The types come in after the names.
        const auto typeOf = [](QDialog &dialog, const QString &name) {
            QTreeView *view = listedView(dialog);
            const QAbstractItemModel *model = view ? view->model() : nullptr;
            for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row) {
                if (model->index(row, 0, view->rootIndex()).data().toString() == name)
                    return model->index(row, 2, view->rootIndex()).data().toString();
            }
            return QString();
        };
        whenReady([&](QDialog &dialog) { return !typeOf(dialog, "songs.zdb").isEmpty(); },
                  [&](QDialog &dialog) {
                      folder = typeOf(dialog, "songs");
                      database = typeOf(dialog, "songs.zdb");
                      dialog.reject();
                  });
        mnuDataBase_Click(6); // Database > Open
        EXPECT_EQ(folder.toStdString(), c.folder);
        EXPECT_EQ(database.toStdString(), c.database);
        if (!c.fileName)
            continue;
        QString fileName, save;
        whenListed([&](QFileDialog &chooser, QTreeView &) {
            if (auto *label = chooser.findChild<QLabel *>("fileNameLabel"))
                fileName = label->text().remove('&');
            if (auto *buttons = chooser.findChild<QDialogButtonBox *>("buttonBox"))
                save = buttons->button(QDialogButtonBox::Save)->text().remove('&');
            chooser.reject();
        });
        mnuDataBase_Click(4); // Database > New
        EXPECT_EQ(fileName.toStdString(), c.fileName);
        EXPECT_EQ(save.toStdString(), c.save);
    }
}

// The host makes one chooser larger, then smaller: the next chooser opens at that size,
// whichever command opens it, and its headings still read whole in the larger one.
TEST(FileDialogs, ASizeTheHostGivesIsKeptForTheNextChooser)
{
    ProgramRig rig;
    startOnDatabase(rig, 2);
    QSize opened, given;
    whenListed([&](QFileDialog &chooser, QTreeView &) {
        opened = chooser.size();
        const QSize screen = chooser.screen()->availableGeometry().size();
        chooser.resize((opened + QSize(160, 90)).boundedTo(screen - QSize(40, 40)));
        given = chooser.size();
        chooser.reject();
    });
    mnuDataBase_Click(6); // Database > Open
    ASSERT_TRUE(given.isValid());
    ASSERT_NE(given, opened);

    QSize next;
    whenListed([&](QFileDialog &chooser, QTreeView &view) {
        next = chooser.size();
        expectReadable(view);
        const QSize larger = next;
        chooser.resize(larger - QSize(200, 120));
        if (chooser.size() == larger)
            ADD_FAILURE() << "the chooser takes no smaller size";
        given = chooser.size(); // no smaller than the chooser's own minimum
        chooser.reject();
    });
    const QSize larger = given;
    mnuDataBase_Click(4); // Database > New
    EXPECT_EQ(next, larger) << "a larger size";

    whenListed([&](QFileDialog &chooser, QTreeView &) {
        next = chooser.size();
        chooser.reject();
    });
    mnuDataBase_Click(6);
    EXPECT_EQ(next, given) << "a smaller size too";
}

TEST(FileDialogs, OnASmallScreenEveryDialogOpensInsideItOverTheProgram)
{
    // A small screen, a common small touch screen, a small common screen, a common screen larger
    // than the choosers, and that touch screen beside the larger one with the program on the
    // touch screen.
    const QStringList runs[] = {{"490x420"},
                                {"800x480"},
                                {"640x480"},
                                {"1280x1024"},
                                {"1280x1024", "800x480"}};
    for (const QStringList &screens : runs) {
        SCOPED_TRACE(screens.join(" + ").toStdString());
        ScreenRun::expectPassing(screens, "DialogsOnThisScreen", 1);
    }
}

namespace {

// The part of `control` that shows inside `dialog`: its box cut by every panel it sits in.
QRect shownPart(const QWidget &control, const QWidget &dialog)
{
    QRect shown(control.mapTo(&dialog, QPoint()), control.size());
    for (const QWidget *panel = control.parentWidget(); panel && panel != &dialog;
         panel = panel->parentWidget())
        shown &= QRect(panel->mapTo(&dialog, QPoint()), panel->size());
    return shown & dialog.rect();
}

bool inScrollingPage(const QWidget &control, const QWidget &dialog)
{
    for (const QWidget *panel = control.parentWidget(); panel && panel != &dialog;
         panel = panel->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(panel))
            return true;
    return false;
}

// What of `window` lies out of a host's reach in `area`, where the window stands at `box`: the
// window where it lies outside the area, each shown button and box that does not show whole in
// it, but for those on a page that scrolls, each button captioned `inView` that does not show
// whole, on a page that scrolls or not, and each shown list that shows none of its rows.
QStringList outOfReach(QWidget &window, const QRect &area, const QRect &box,
                       const QStringList &inView)
{
    QStringList outside;
    if (!area.contains(box))
        outside << QStringLiteral("the window, %1x%2 at %3,%4")
                       .arg(box.width())
                       .arg(box.height())
                       .arg(box.x())
                       .arg(box.y());
    QList<QWidget *> parts;
    for (QPushButton *button : window.findChildren<QPushButton *>())
        parts << button;
    for (QComboBox *comboBox : window.findChildren<QComboBox *>())
        parts << comboBox;
    QStringList missing = inView;
    for (QWidget *part : parts) {
        const auto *button = qobject_cast<QPushButton *>(part);
        const QString name = button ? button->text().remove('&') : part->objectName();
        const bool mustShow = missing.removeAll(name) > 0;
        if (!part->isVisible() || (!mustShow && inScrollingPage(*part, window)))
            continue;
        if (shownPart(*part, window) != QRect(part->mapTo(&window, QPoint()), part->size()))
            outside << name;
    }
    for (const QString &name : missing)
        outside << name + " (not shown)";
    for (QAbstractItemView *list : window.findChildren<QAbstractItemView *>()) {
        const QAbstractItemModel *model = list->model();
        if (!list->isVisible() || !model || model->rowCount(list->rootIndex()) == 0 ||
            inScrollingPage(*list, window))
            continue;
        const int row = list->visualRect(model->index(0, 0, list->rootIndex())).height();
        if (list->viewport()->height() < row)
            outside << QStringLiteral("the list %1, %2 px high")
                           .arg(QString::fromLatin1(list->metaObject()->className()))
                           .arg(list->viewport()->height());
    }
    return outside;
}

// How far `dialog` stands from its place over `program`: centred over it, moved inside the
// screen's available area as far as it must.
QPoint offCentre(const QWidget &dialog, const QWidget &program)
{
    const QRect area = program.screen()->availableGeometry();
    QRect centred = dialog.frameGeometry();
    centred.moveCenter(program.frameGeometry().center());
    centred.moveLeft(
        std::max(area.left(), std::min(centred.left(), area.right() + 1 - centred.width())));
    centred.moveTop(
        std::max(area.top(), std::min(centred.top(), area.bottom() + 1 - centred.height())));
    return dialog.frameGeometry().topLeft() - centred.topLeft();
}

// How many windows the dialogs' test has looked at.
int looksTaken = 0;

// The program's frame maximized on the smallest screen, as a host who moved it there has it.
void toSmallestScreen(ProgramRig &rig)
{
    rig.runFor(100); // the frame maximized as the program starts
    frmMain &frame = *rig.program->mainWindow();
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *smallest = *std::min_element(screens.begin(), screens.end(), [](auto *a, auto *b) {
        return a->size().width() * a->size().height() < b->size().width() * b->size().height();
    });
    if (frame.screen() == smallest)
        return;
    frame.setFrameState(WindowState::Normal);
    frame.move(smallest->availableGeometry().topLeft());
    frame.setFrameState(WindowState::Maximized);
    rig.runFor(100);
    ASSERT_EQ(frame.screen(), smallest);
    ASSERT_TRUE(smallest->availableGeometry().contains(frame.frameGeometry()));
}

// Where the names of `chooser`'s detail view cannot be read: the name column scrolled out of
// the view's left edge, or narrower than its heading or than 20 letters where the names listed
// need that.
QStringList unreadableNames(QFileDialog &chooser)
{
    auto *view = chooser.findChild<QTreeView *>("treeView");
    if (!view || !view->isVisible())
        return {"no detail view"};
    const QHeaderView &header = *view->header();
    QStringList found;
    if (header.sectionViewportPosition(0) != 0)
        found << QStringLiteral("the name column starts at %1")
                     .arg(header.sectionViewportPosition(0));
    if (header.sectionSize(0) < header.sectionSizeHint(0))
        found << QStringLiteral("the heading needs %1 px, has %2")
                     .arg(header.sectionSizeHint(0))
                     .arg(header.sectionSize(0));
    int widestName = 0;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        widestName = std::max(
            widestName,
            view->sizeHintForIndex(view->model()->index(row, 0, view->rootIndex())).width());
    const int readable = std::min(widestName, view->fontMetrics().averageCharWidth() * 20 +
                                                  view->iconSize().width());
    if (header.sectionSize(0) < readable)
        found << QStringLiteral("the names need %1 px, have %2")
                     .arg(readable)
                     .arg(header.sectionSize(0));
    return found;
}

} // namespace

// Database > Open and Database > New, then Options, the shortcut editor, the about box, the
// query builder, the lyrics finder, a message box, the song information window, the song book's
// preview, the duplicate search once it has grown to list what it found, and the chord window
// inside the program, each as the session's first, in each language, with the program on the
// smallest screen: the window opens inside the program's screen's available area (the chord
// window inside the program's area for its windows), a dialog over the program, its buttons and
// boxes reach it whole, its lists show rows, and a chooser's names can be read.
TEST(DialogsOnThisScreen, EveryDialogOpensInsideTheScreenInEveryLanguage)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside FileDialogs, on a screen of a given size";
    // Within this of its place over the program: the room a window manager's frame may take
    // (Qt, placing a message box, takes a title bar of 40 px where it knows of none).
    constexpr int FrameAllowance = 40;
    enum class Kind { Chooser, Dialog, Window, SubWindow };
    struct Opening {
        const char *name;
        std::function<void(ProgramRig &)> open;
        Kind kind;
        QList<int> inView; // the messages captioning the buttons that must show whole
        QStringList inViewCaptions = {}; // fixed captions of such buttons
        // A dialog ready to look at; every dialog as it shows where not given.
        std::function<bool(QDialog &)> ready = nullptr;
        bool centred = true; // placed over the program, not by its own code
        int lowestScreen = 0; // opened on screens at least this high
    };
    const Opening openings[] = {
        {"Database > Open", [](ProgramRig &) { mnuDataBase_Click(6); }, Kind::Chooser, {}},
        {"Database > New", [](ProgramRig &) { mnuDataBase_Click(4); }, Kind::Chooser, {}},
        {"Setup > Options", [](ProgramRig &) { SetupMenuCommand(9); }, Kind::Dialog, {}},
        {"Setup > Shortcuts Key", [](ProgramRig &) { SetupMenuCommand(15); }, Kind::Dialog, {}},
        {"Help > About", [](ProgramRig &) { mnuHelp_Click(90); }, Kind::Dialog, {}},
        // Apply, OK, Cancel and Save SQL as Query below a grid of controls.
        {"Database > Select",
         [](ProgramRig &) { mnuDataBase_Click(8); },
         Kind::Dialog,
         {653, 655, 654, 877}},
        // GO! beside the options, which do not fit a small screen's width.
        {"Utilities > Lyrics finder",
         [](ProgramRig &rig) { rig.program->mainWindow()->mnuUtilityDB_Click(10); },
         Kind::Dialog,
         {932}},
        // A message box: the question before a song is booked a second time.
        {"A song booked twice",
         [](ProgramRig &rig) {
             const QString song = rig.home.appFolder() + "songs/one.kar";
             rig.program->library().BookSong(true, song);
             MessageBoxes::setInstance(nullptr); // the real box
             rig.program->library().BookSong(true, song);
             MessageBoxes::setInstance(&rig.boxes);
         },
         Kind::Dialog,
         {}},
        // A window of its own, not modal, at the top of the screen.
        {"Player > Info on Midi File (F6)",
         [](ProgramRig &rig) { rig.program->mainWindow()->mnuplayer_Click(92); },
         Kind::Window,
         {}},
        // The mixer's chords switch: a window inside the program.
        {"Chord window",
         [](ProgramRig &) { neighbours().mixer->toggleChordWindow(); },
         Kind::SubWindow,
         {},
         {"Song Book"}},
        // The preview of an A4 page, larger than a small screen, beside its options.
        {"Song Book",
         [](ProgramRig &rig) {
             QTableView &grid = *rig.program->library().window()->grdDataGrid;
             grid.setCurrentIndex(grid.model()->index(0, 1));
             const int before = looksTaken;
             rig.program->mainWindow()->menuItem("mnupData", 93)->trigger();
             rig.runUntil([before] { return looksTaken > before; }, 30000);
         },
         Kind::Dialog,
         {654},
         {"Print"},
         [](QDialog &dialog) {
             auto *book = dynamic_cast<frmChansonnier *>(&dialog);
             return book && !book->Timer1->isActive() && !book->preview().isNull();
         },
         true,
         480}, // its column of options alone is taller than the smallest screen
        // A window that grows and rises once its search has found the copy.
        {"Utilities > Search for duplicates",
         [](ProgramRig &rig) { rig.program->mainWindow()->mnuUtilityDB_Click(30); },
         Kind::Dialog,
         {},
         {"Play", "Stop"},
         [](QDialog &dialog) {
             auto *search = dynamic_cast<frmMidiUtil *>(&dialog);
             return search && search->grdDop->isVisible();
         },
         false},
    };
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        ProgramRig rig;
        startOnDatabase(rig, language.index);
        toSmallestScreen(rig);
        frmMain &program = *rig.program->mainWindow();
        for (const Opening &opening : openings) {
            if (program.screen()->size().height() < opening.lowestScreen)
                continue;
            SCOPED_TRACE(opening.name);
            QStringList inView = opening.inViewCaptions;
            for (int message : opening.inView)
                inView << GetMessageText(message).remove('&');
            QStringList outside{"no window"}, unreadable;
            QPoint off;
            const auto look = [&](QWidget &window) {
                ++looksTaken;
                if (opening.kind == Kind::SubWindow)
                    outside = outOfReach(window, program.mdiArea()->viewport()->rect(),
                                         window.geometry(), inView);
                else
                    outside = outOfReach(window, program.screen()->availableGeometry(),
                                         window.frameGeometry(), inView);
                off = offCentre(window, program);
                if (auto *chooser = qobject_cast<QFileDialog *>(&window))
                    unreadable = unreadableNames(*chooser);
                if (!qEnvironmentVariableIsEmpty("ZELVIO_SHOT_FOLDER"))
                    window.grab().save(QStringLiteral("%1/dialog-%2-%3-%4.png")
                                           .arg(qEnvironmentVariable("ZELVIO_SHOT_FOLDER"),
                                                ScreenRun::screens(), language.name,
                                                QString::fromLatin1(opening.name).remove(' ')));
                if (auto *dialog = qobject_cast<QDialog *>(&window))
                    dialog->reject();
                else if (opening.kind == Kind::SubWindow)
                    opening.open(rig); // the switch closes it
                else
                    QTest::keyClick(&window, Qt::Key_Escape);
            };
            if (opening.kind == Kind::SubWindow) {
                opening.open(rig);
                settle();
                for (QMdiSubWindow *window : program.mdiArea()->subWindowList())
                    if (dynamic_cast<frmChords *>(window->widget()) && window->isVisible())
                        look(*window);
            } else if (opening.kind == Kind::Window) {
                settle(); // the keyboard back in the program after the dialog before
                opening.open(rig);
                settle();
                if (QWidget *window = QApplication::activeWindow(); window && window != &program)
                    look(*window);
            } else {
                whenReady(
                    [&opening](QDialog &dialog) {
                        if (opening.ready)
                            return opening.ready(dialog);
                        return opening.kind != Kind::Chooser || listedView(dialog);
                    },
                    look);
                opening.open(rig);
            }
            EXPECT_TRUE(outside.isEmpty()) << "out of reach: " << outside.join(", ").toStdString();
            if (opening.kind == Kind::Window || opening.kind == Kind::SubWindow ||
                !opening.centred)
                continue;
            EXPECT_LE(std::abs(off.x()), FrameAllowance)
                << "off the program's centre by " << off.x();
            EXPECT_LE(std::abs(off.y()), FrameAllowance)
                << "off the program's centre by " << off.y();
            EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(", ").toStdString();
        }
    }
}
