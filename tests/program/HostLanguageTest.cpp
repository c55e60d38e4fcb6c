// The program in each of its six languages, chosen in its settings: the dialogs Qt draws
// speak it, its sentences and menus are written as the language writes them, and on real
// screen sizes every child window's title and every mixer label shows its whole text.

#include "HostLanguages.h"
#include "ProgramRig.h"
#include "ScreenRun.h"

#include "core/ZelLocalize.h"
#include "core/mainwindow/MenuCommands.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/OptionsServices.h"
#include "core/neighbours/SongRequest.h"
#include "library/LibraryWindowServices.h"
#include "library/SongTableModel.h"
#include "library/frmDataGrid.h"
#include "library/frmSaveParam.h"
#include "mixer/ChannelStrip.h"
#include "mixer/MixerWindow.h"
#include "mixer/frmIndic.h"
#include "playback/player/SongPlayer.h"
#include "support/CaptionCuts.h"
#include "support/DrawnTexts.h"
#include "support/OptionsApply.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `look` on the modal dialog of kind `Dialog` if one shows within ten seconds (a first file
// chooser may take seconds on a busy machine); `look` closes it.
template <class Dialog> void whenShown(std::function<void(Dialog &)> look)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, look, tries = 0]() mutable {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && ++tries < 1000)
            return;
        poll->stop();
        poll->deleteLater();
        if (dialog)
            look(*dialog);
    });
    poll->start();
}

QString withoutMnemonic(const QAbstractButton *button)
{
    return button ? button->text().remove('&') : QString();
}

// The texts the title bar of `window` paints.
QStringList titleBarTexts(QMdiSubWindow &window)
{
    DrawnTexts drawn(window.size());
    window.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags()); // without the contents
    return drawn.texts;
}

} // namespace

// The question of a song booked twice and the file chooser of Database > New, drawn by Qt,
// read the words of the language the host chose, whatever the desktop's language; a box
// given no title carries the program's name.
TEST(HostLanguage, QtsOwnDialogsSpeakTheLanguageChosenInTheSettings)
{
    struct Case {
        int language;
        const char *yes, *no, *cancel, *lookIn;
    };
    const Case cases[] = {
        {0, "Yes", "No", "Cancel", "Look in:"},      {1, "Sì", "No", "Annulla", "Cerca in:"},
        {2, "Sí", "No", "Cancelar", "Ver en:"},      {3, "Ja", "Nein", "Abbrechen", "Suchen in:"},
        {4, "Oui", "Non", "Annuler", "Voir dans :"}, {5, "Sim", "Não", "Cancelar", "Procurar em:"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(Languages[c.language].name);
        ProgramRig rig;
        rig.language = c.language;
        rig.writeSettings();
        rig.start({});
        const QString song = rig.writeSong("one.kar", 60);
        ASSERT_TRUE(rig.program->library().BookSong(true, song));

        MessageBoxes::setInstance(nullptr); // the real box
        QStringList buttons;
        QString title;
        whenShown<QMessageBox>([&](QMessageBox &box) {
            buttons = {withoutMnemonic(box.button(QMessageBox::Yes)),
                       withoutMnemonic(box.button(QMessageBox::No))};
            title = box.windowTitle();
            box.button(QMessageBox::No)->click();
        });
        rig.program->library().BookSong(true, song);
        MessageBoxes::setInstance(&rig.boxes);
        EXPECT_EQ(buttons.join(" / ").toStdString(), std::string(c.yes) + " / " + c.no);
        EXPECT_EQ(title.toStdString(), "Zelvio");

        QString cancel, lookIn;
        whenShown<QFileDialog>([&](QFileDialog &chooser) {
            if (auto *buttonBox = chooser.findChild<QDialogButtonBox *>())
                cancel = withoutMnemonic(buttonBox->button(QDialogButtonBox::Cancel));
            if (auto *label = chooser.findChild<QLabel *>("lookInLabel"))
                lookIn = label->text();
            chooser.reject();
        });
        mnuDataBase_Click(4); // Database > New
        EXPECT_EQ(cancel.toStdString(), c.cancel);
        EXPECT_EQ(lookIn.toStdString(), c.lookIn);
    }
}

// The filter's input box (F4 in the database view) has no title of its own: it carries the
// program's name, and its cancel button the language's word.
TEST(HostLanguage, AnInputBoxWithoutATitleCarriesTheProgramsName)
{
    for (const auto &[language, cancel] : {std::pair{0, "Cancel"}, std::pair{3, "Abbrechen"}}) {
        SCOPED_TRACE(Languages[language].name);
        ProgramRig rig;
        const QString db = rig.writeDatabase({{"One", rig.writeSong("one.kar", 60)}});
        rig.home.writeFile("ZELVIO.INI", "[SETUP]\nLanguage=" + QByteArray::number(language) +
                                             "\nRegistryUpdate=0\n[DATABASE]\nCurDB=" +
                                             db.toUtf8() + "\nDBorFiles=1\n");
        rig.start({});
        ASSERT_EQ(rig.program->library().optDBFile(), 1);

        QString title, cancelText;
        whenShown<QInputDialog>([&](QInputDialog &box) {
            title = box.windowTitle();
            if (auto *buttonBox = box.findChild<QDialogButtonBox *>())
                cancelText = withoutMnemonic(buttonBox->button(QDialogButtonBox::Cancel));
            box.reject();
        });
        QTest::keyClick(rig.program->library().window()->grdDataGrid, Qt::Key_F4);
        EXPECT_EQ(title.toStdString(), "Zelvio");
        EXPECT_EQ(cancelText.toStdString(), cancel);
    }
}

// The options' karaoke page: the colour dialog of a colour button is titled in a sentence of
// the host's language, and so is the background picture's chooser.
TEST(HostLanguage, TheOptionsColourAndPictureDialogsAreTitledInTheHostsLanguage)
{
    struct Case {
        int language;
        const char *colourTitle, *pictureTitle;
    };
    const Case cases[] = {
        {0, "Choose Foreground Color...", "Choose Background Picture..."},
        {1, "Scegli il colore del testo...", "Scegli l'immagine di sfondo..."},
        {2, "Elegir el color del texto...", "Elegir la imagen de fondo..."},
        {3, "Textfarbe wählen...", "Hintergrundbild wählen..."},
        {4, "Choisir la couleur du texte...", "Choisir l'image de fond..."},
        {5, "Escolher a cor do texto...", "Escolher a imagem de fundo..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Languages[c.language].name);
        ProgramRig rig;
        rig.language = c.language;
        rig.writeSettings();
        rig.start({});

        QString colourTitle, pictureTitle;
        ASSERT_TRUE(pressOptions([] { neighbours().options->frmOptions_Show(); },
                                 [&](frmOptions &dialog) {
                                     dialog.tbsOptions->setCurrentIndex(2); // karaoke
                                     whenShown<QColorDialog>([&](QColorDialog &chooser) {
                                         colourTitle = chooser.windowTitle();
                                         chooser.reject();
                                     });
                                     dialog.button("cmdKarColor(1)")->click();
                                     whenShown<QFileDialog>([&](QFileDialog &chooser) {
                                         pictureTitle = chooser.windowTitle();
                                         chooser.reject();
                                     });
                                     dialog.button("cmdBackPic")->click();
                                 },
                                 {"cmdCancel"}));
        EXPECT_EQ(colourTitle.toStdString(), c.colourTitle);
        EXPECT_EQ(pictureTitle.toStdString(), c.pictureTitle);
    }
}

// The question before a song is booked twice and the message of a search without a match
// are sentences written as each language writes them: no blank before "!" but in French and
// English, and the Spanish opening mark.
TEST(HostLanguage, ASongBookedTwiceAndASearchWithoutAMatchReadAsTheLanguageWritesThem)
{
    struct Case {
        const char *booked, *notFound;
    };
    const Case cases[] = {
        {"This song is already booked at number 1 !", "'*zzz*' was not found in the column Name !"},
        {"Questo brano è già prenotato al numero 1!", "'*zzz*' non trovato nella colonna Name!"},
        {"¡Esta canción ya está reservada con el número 1!",
         "¡No se encontró '*zzz*' en la columna Name!"},
        {"Dieser Titel ist bereits unter Nummer 1 vorgemerkt!",
         "'*zzz*' wurde in der Spalte Name nicht gefunden!"},
        {"Cette chanson est déjà réservée au numéro 1 !",
         "'*zzz*' introuvable dans la colonne Name !"},
        {"Esta canção já está reservada com o número 1!",
         "'*zzz*' não foi encontrado na coluna Name!"}};
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        const Case &c = cases[language.index];
        ProgramRig rig;
        rig.language = language.index;
        const QString song = rig.writeSong("one.kar", 60);
        rig.writeDatabaseSettings(rig.writeDatabase({{"One", song}}));
        rig.start({});
        LibraryWindowServices &library = rig.program->library();

        ASSERT_TRUE(library.BookSong(true, song));
        library.BookSong(true, song);
        ASSERT_EQ(rig.boxes.shown.size(), 1);
        const QStringList question = rig.boxes.shown[0].text.split(QRegularExpression("\r\n?"));
        ASSERT_EQ(question.size(), 3) << rig.boxes.shown[0].text.toStdString();
        EXPECT_EQ(question[1].toStdString(), c.booked);
        EXPECT_EQ(question[2], GetMessageText(566));

        frmDataGrid &grid = *library.window();
        const SongTableModel &songs = grid.Data1().model();
        for (int column = 0; column < songs.columnCount(); ++column)
            if (songs.columnName(column) == "Name")
                grid.grdDataGrid->setCurrentIndex(songs.index(0, column));
        whenShown<QInputDialog>([](QInputDialog &box) {
            box.setTextValue("zzz");
            box.accept();
        });
        library.FindInColumn(QString());
        ASSERT_EQ(rig.boxes.shown.size(), 2);
        EXPECT_EQ(rig.boxes.shown[1].text.toStdString(), c.notFound);
    }
}

// The dialog that stores the mixer's values into a song row shows its lines in the host's
// language, each whole in a list as wide as they are, and stays on the screen.
TEST(HostLanguage, SaveMidiParametersShowsItsLinesInTheLanguageAndWhole)
{
    const char *const volumeLines[] = {"Volume (Old value=None - New Value=-10)",
                                       "Volume (valore precedente=nessuno - nuovo valore=-10)",
                                       "Volumen (valor anterior=ninguno - valor nuevo=-10)",
                                       "Lautstärke (alter Wert=keiner - neuer Wert=-10)",
                                       "Volume (ancienne valeur=aucune - nouvelle valeur=-10)",
                                       "Volume (valor anterior=nenhum - valor novo=-10)"};
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        ProgramRig rig;
        rig.language = language.index;
        rig.writeDatabaseSettings(rig.writeDatabase({{"One", rig.writeSong("one.kar", 60)}}));
        rig.start({});
        neighbours().channels->setMasterLevel(90);
        frmDataGrid &grid = *rig.program->library().window();
        grid.grdDataGrid->setCurrentIndex(grid.Data1().model().index(0, 1));

        QStringList lines;
        bool scrolls = true, onScreen = false;
        whenShown<frmSaveParam>([&](frmSaveParam &dialog) {
            for (int i = 0; i < dialog.lstParam->count(); ++i)
                lines << dialog.lstParam->item(i)->text();
            scrolls = dialog.lstParam->horizontalScrollBar()->maximum() > 0;
            onScreen = dialog.screen()->availableGeometry().contains(dialog.frameGeometry());
            dialog.reject();
        });
        grid.cmdSaveMidiOut->click();
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0].toStdString(), volumeLines[language.index]);
        if (language.index != 0) {
            EXPECT_FALSE(lines.join(' ').contains("value", Qt::CaseInsensitive))
                << lines.join(" | ").toStdString();
        }
        EXPECT_FALSE(scrolls) << "the list scrolls sideways";
        EXPECT_TRUE(onScreen);
    }
}

// A media file the framework cannot open is named in the host's language, the word "Error"
// too; the framework's own words follow.
TEST(HostLanguage, AMediaFileTheFrameworkCannotOpenIsNamedInTheLanguageFirst)
{
    const char *const refusals[] = {"Error: The media file cannot be played.",
                                    "Errore: Il file multimediale non può essere riprodotto.",
                                    "Error: El archivo multimedia no se puede reproducir.",
                                    "Fehler: Die Mediendatei kann nicht abgespielt werden.",
                                    "Erreur\u00a0: Le fichier multimédia ne peut pas être lu.",
                                    "Erro: O ficheiro multimédia não pode ser reproduzido."};
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        ProgramRig rig;
        rig.language = language.index;
        rig.writeSettings();
        rig.start({});
        rig.media.refusals = {"Internal data stream error.", "Internal data stream error."};
        const QString song = rig.home.writeFile("songs/bad.mp3", QByteArray(1000, '\0'));
        rig.program->player().PlaySong(SongRequest::ofFile(song, SongRequest::Origin::Library));
        rig.runFor(200);
        EXPECT_EQ(rig.program->mainWindow()->panelText(2).toStdString(),
                  std::string(refusals[language.index]) + " (Internal data stream error.)");
    }
}

// In every language the menu bar's titles, and the items of each of the program's menus, have
// Alt keys of their own: every item has one, and no key is shared within one menu. The build
// gives the Help menu its addresses, so that its web and support items show.
TEST(HostLanguage, EachMenuGivesEveryItemAnAltKeyOfItsOwn)
{
    const HelpAddresses built = helpAddresses();
    const auto restore = qScopeGuard([built] { helpAddresses() = built; });
    helpAddresses() = {"https://zelvio.example", "help@zelvio.example"};
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        ProgramRig rig;
        rig.language = language.index;
        rig.writeSettings();
        rig.start({});
        frmMain &frame = *rig.program->mainWindow();
        QList<std::pair<QString, QList<QAction *>>> menus = {
            {"the menu bar", frame.menuBar()->actions()}};
        for (QMenu *menu : frame.findChildren<QMenu *>())
            if (!qobject_cast<QMdiSubWindow *>(menu->parentWidget())) // Qt's own window menu
                menus.append({menu->title(), menu->actions()});
        QStringList shared, keyless;
        for (const auto &[title, actions] : menus) {
            QMap<QString, QStringList> byKey;
            for (const QAction *action : actions) {
                if (!action->isVisible() || action->isSeparator())
                    continue;
                const QString key = QKeySequence::mnemonic(action->text()).toString();
                if (key.isEmpty())
                    keyless << title + ": " + action->text();
                else
                    byKey[key] << action->text();
            }
            for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
                if (it.value().size() > 1)
                    shared << title + ": " + it.key() + " for " + it.value().join(", ");
        }
        EXPECT_TRUE(shared.isEmpty()) << shared.join('\n').toStdString();
        EXPECT_TRUE(keyless.isEmpty()) << "without a key:\n" << keyless.join('\n').toStdString();
    }
}

TEST(HostLanguage, OnEachScreenEveryTitleAndMixerLabelShowsWholeInEveryLanguage)
{
    for (const QString screen : {"1280x1024", "1920x1080"}) {
        SCOPED_TRACE(screen.toStdString());
        ScreenRun::expectPassing({screen}, "InEveryLanguageOnThisScreen", 1);
    }
}

// The child windows of the frame maximized at start: each title bar paints its title whole,
// and the mixer's labels show their whole texts, the master sliders' controller names and
// the drum channel's own word among them.
TEST(InEveryLanguageOnThisScreen, EveryTitleAndMixerLabelShowsWhole)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside HostLanguage, on a screen of a given size";
    const char *const drums[] = {"Drums",      "Batteria", "Batería",
                                 "Schlagzeug", "Batterie", "Bateria"};
    const QStringList titles[] = {
        {"Player", "Song library", "Lyrics", "Mixer"},
        {"Lettore", "Archivio brani", "Testi", "Mixer"},
        {"Reproductor", "Biblioteca de canciones", "Letras", "Mezclador"},
        {"Wiedergabe", "Songarchiv", "Liedtexte", "Mischpult"},
        {"Lecteur", "Bibliothèque de chansons", "Paroles", "Table de mixage"},
        {"Leitor", "Biblioteca de músicas", "Letras", "Misturador"}};
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        ProgramRig rig;
        rig.language = language.index;
        rig.writeSettings();
        rig.start({});
        rig.runFor(100);

        frmMain &frame = *rig.program->mainWindow();
        int shown = 0;
        QStringList shownTitles;
        for (QMdiSubWindow *window : frame.mdiArea()->subWindowList()) {
            if (!window->isVisible())
                continue;
            ++shown;
            shownTitles << window->windowTitle();
            const QStringList painted = titleBarTexts(*window);
            EXPECT_TRUE(painted.contains(window->windowTitle()))
                << "\"" << window->windowTitle().toStdString() << "\" shows as \""
                << painted.join("\", \"").toStdString() << "\" in a title bar " << window->width()
                << " px wide";
        }
        EXPECT_EQ(shown, 5);
        for (const QString &title : titles[language.index])
            EXPECT_TRUE(shownTitles.contains(title))
                << title.toStdString() << " among " << shownTitles.join(", ").toStdString();

        frmIndic &mixer = rig.program->mixer().window();
        const QStringList cuts = CaptionCuts::cutCaptions("frmIndic", mixer);
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join('\n').toStdString();
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(mixer.lblMast(i)->text().toStdString(),
                      GetMessageText(813 + i).toStdString());
        EXPECT_EQ(mixer.picMidi(9)->lblProgram()->text().toStdString(), drums[language.index]);
    }
}
