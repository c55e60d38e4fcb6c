// Qt's file chooser as the program opens it (Database > Open, Database > New): the headings of
// its detail view, the sizes, types and dates under them and the places beside them read whole
// in the host's language, a size the host gives a chooser is the size of the next one, and on
// a small screen (a run of its own, ScreenRun) the first chooser opens inside the screen.

#include "HostLanguages.h"
#include "ProgramRig.h"
#include "ScreenRun.h"

#include "core/mainwindow/MenuCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The program on a song database in its folder, beside a folder and a second database.
void startOnDatabase(ProgramRig &rig, int language)
{
    rig.language = language;
    const QString database = rig.writeDatabase({{"One", rig.writeSong("one.kar", 60)}});
    QFile::copy(database, rig.home.appFolder() + "Party songs of the summer 2026.zdb");
    rig.writeDatabaseSettings(database);
    rig.start({});
}

// Runs `look` on the file chooser the next step opens, once it lists its folder; `look`
// closes it.
void whenListed(std::function<void(QFileDialog &, QTreeView &)> look)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, look, tries = 0]() mutable {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *view = dialog ? dialog->findChild<QTreeView *>("treeView") : nullptr;
        const bool listed = view && view->isVisible() && view->model() &&
                            view->model()->rowCount(view->rootIndex()) >= 3;
        if (!listed && ++tries < 300)
            return;
        poll->stop();
        poll->deleteLater();
        if (!listed) {
            ADD_FAILURE() << "no chooser listed its folder";
            if (dialog)
                dialog->reject();
            return;
        }
        QElapsedTimer settle; // the rows' sizes, types and dates come in after the names
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents();
        look(*dialog, *view);
    });
    poll->start();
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

TEST(FileDialogs, OnASmallScreenTheFirstChooserOpensInsideIt)
{
    ScreenRun::expectPassing({QStringLiteral("490x420")}, "FileDialogsOnThisScreen", 1);
}

namespace {

// What of `chooser` lies outside its screen's available area: the chooser, its shown buttons
// and its boxes (the folder and the file type).
QStringList partsOutsideTheScreen(QFileDialog &chooser)
{
    const QRect screen = chooser.screen()->availableGeometry();
    QStringList outside;
    if (!screen.contains(chooser.frameGeometry()))
        outside << QStringLiteral("the chooser, %1x%2")
                       .arg(chooser.frameGeometry().width())
                       .arg(chooser.frameGeometry().height());
    QList<QWidget *> parts;
    for (QPushButton *button : chooser.findChildren<QPushButton *>())
        parts << button;
    for (QComboBox *box : chooser.findChildren<QComboBox *>())
        parts << box;
    for (QWidget *part : parts) {
        const auto *button = qobject_cast<QPushButton *>(part);
        if (part->isVisible() && !screen.contains(QRect(part->mapToGlobal(QPoint()), part->size())))
            outside << (button ? button->text() : part->objectName());
    }
    return outside;
}

} // namespace

// The first chooser of a session, Database > Open, then Database > New, in each language:
// the chooser and its buttons and boxes lie inside the screen's available area.
TEST(FileDialogsOnThisScreen, TheFirstChooserOpensInsideTheScreenInEveryLanguage)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside FileDialogs, on a screen of a given size";
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        ProgramRig rig;
        startOnDatabase(rig, language.index);
        for (const int command : {6, 4}) { // Database > Open, Database > New
            SCOPED_TRACE(command == 6 ? "Open" : "New");
            QStringList outside{"no chooser"};
            whenListed([&outside](QFileDialog &chooser, QTreeView &) {
                outside = partsOutsideTheScreen(chooser);
                chooser.reject();
            });
            mnuDataBase_Click(command);
            EXPECT_TRUE(outside.isEmpty())
                << "outside the screen: " << outside.join(", ").toStdString();
        }
    }
}
