#include "ProgramRig.h"

#include "core/mainwindow/frmMain.h"
#include "library/FakeLibraryDialogs.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

// A host in the file view makes a new database, opens one, or switches to the database view
// of the one open: the database view offers its MIDI file utilities ("Find Lyrics in Midi" and
// the Database menu's entry) at once, as after a start in that view.
TEST(DatabaseFromTheFileView, TheDatabaseViewOffersItsMidiFileUtilitiesAtOnce)
{
    enum class Road { New, Open, Switch };
    struct Case {
        const char *name;
        Road road;
    };
    const Case cases[] = {
        {"New DataBase", Road::New},
        {"Open DataBase", Road::Open},
        {"a database open at the start, the database view chosen", Road::Switch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig;
        rig.writeSettings();
        const QString existing = rig.writeDatabase({{"One", rig.writeSong("one.kar", 60)}});
        if (c.road == Road::Switch)
            rig.home.writeFile("ZELVIO.INI", ("[SETUP]\nLanguage=0\nRegistryUpdate=0\n"
                                              "[DATABASE]\nDBorFiles=0\nCurDB=" +
                                              existing + "\n")
                                                 .toUtf8());
        rig.start({});
        frmDataGrid *window = rig.program->library().window();
        ASSERT_FALSE(window->optDBFile->isChecked()) << "the file view";
        FakeLibraryDialogs dialogs;
        dialogs.saveAnswer = rig.home.appFolder() + "new.zdb";
        dialogs.openAnswer = existing;
        window->setDialogs(&dialogs);

        switch (c.road) {
        case Road::New:
            window->cmdNewDB->click();
            ASSERT_TRUE(QFile::exists(dialogs.saveAnswer));
            break;
        case Road::Open:
            window->cmdOpenDB->click();
            break;
        case Road::Switch:
            window->optDBFile->click();
            break;
        }

        ASSERT_TRUE(window->optDBFile->isChecked()) << "the database view";
        EXPECT_TRUE(rig.boxes.shown.isEmpty());
        EXPECT_TRUE(window->cmdLyric->isVisibleTo(window));
        EXPECT_TRUE(window->cmdLyric->isEnabled());
        QAction *utilities = rig.program->mainWindow()->menuItem("mnuDataBase", 11);
        ASSERT_TRUE(utilities);
        EXPECT_TRUE(utilities->isEnabled());
    }
}
