// The main screen as a host sees it on small and large screens, each in a run of its own
// (ScreenRun): no control of a window covers another, every caption shows whole in its control
// (or its start and "…" where a window's edge cuts it) and every master slider of the mixer can
// be set, at the frame's size on the screen and at the smallest size the frame allows, in every
// language; a notice longer than its panel of the status bar reads whole, in the panel or in the
// panel's tool tip.

#include "HostLanguages.h"
#include "ProgramRig.h"
#include "ScreenRun.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/FrameSizeRule.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/SongRequest.h"
#include "library/LibraryWindowServices.h"
#include "library/frmDataGrid.h"
#include "lyrics/window/frmLyric.h"
#include "mixer/frmIndic.h"
#include "platform/ui/Twips.h"
#include "playback/player/SongPlayer.h"
#include "playback/player/frmPlay.h"
#include "support/CaptionCuts.h"
#include "support/DrawnTexts.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStatusBar>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

// A control keeps its inside to itself: a list's rows, a combo box's button.
bool isWhole(const QWidget &widget)
{
    return qobject_cast<const QAbstractScrollArea *>(&widget) ||
           qobject_cast<const QComboBox *>(&widget) ||
           qobject_cast<const QAbstractSpinBox *>(&widget);
}

// What of `control` shows in `window`: its box cut by every panel it sits in.
QRect shownBox(const QWidget &control, const QWidget &window)
{
    QRect shown(control.mapTo(&window, QPoint(0, 0)), control.size());
    for (const QWidget *panel = control.parentWidget(); panel && panel != &window;
         panel = panel->parentWidget())
        shown &= QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size());
    return shown & window.rect();
}

// The controls a host sees in `window`: shown widgets that hold no shown widget, and the
// lists, combo boxes and spin boxes whole.
void collectControls(QWidget &parent, QWidget &window, QList<QWidget *> &controls)
{
    for (QWidget *child : parent.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisibleTo(&window) || shownBox(*child, window).isEmpty())
            continue;
        const bool holdsControls =
            !isWhole(*child) && std::any_of(child->children().cbegin(), child->children().cend(),
                                            [&window](QObject *o) {
                                                auto *w = qobject_cast<QWidget *>(o);
                                                return w && !w->isWindow() &&
                                                       w->isVisibleTo(&window);
                                            });
        if (holdsControls)
            collectControls(*child, window, controls);
        else
            controls << child;
    }
}

QString describe(const QWidget &control, const QWidget &window)
{
    const QRect box = shownBox(control, window);
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(&control))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
        text = button->text();
    return QStringLiteral("%1 \"%2\" (%3,%4 %5x%6)")
        .arg(control.objectName().isEmpty() ? QString::fromLatin1(control.metaObject()->className())
                                            : control.objectName(),
             text)
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

// Each two controls of `window` that cover one another.
QStringList overlaps(const QString &name, QWidget &window)
{
    QList<QWidget *> controls;
    collectControls(window, window, controls);
    QStringList found;
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            if (shownBox(*controls[i], window).intersects(shownBox(*controls[j], window)))
                found << name + ": " + describe(*controls[i], window) + " and " +
                             describe(*controls[j], window);
    return found;
}

// Each overlap in the child windows and the status bar of `frame`.
QStringList overlapsOnScreen(frmMain &frame)
{
    QCoreApplication::processEvents(); // layouts settle
    QStringList found;
    for (QMdiSubWindow *window : frame.mdiArea()->subWindowList())
        if (window->isVisible() && window->widget())
            found << overlaps(window->windowTitle(), *window->widget());
    found << overlaps(QStringLiteral("status bar"), *frame.statusBar());
    return found;
}

// Each caption of the child windows of `frame` wider than the part of its control that shows.
QStringList cutCaptionsOnScreen(frmMain &frame)
{
    QStringList found;
    for (QMdiSubWindow *window : frame.mdiArea()->subWindowList())
        if (window->isVisible() && window->widget())
            found << CaptionCuts::cutCaptions(window->windowTitle(), *window->widget());
    return found;
}

// Each panel of the status bar paints a text that fits it: the whole notice, or its start cut
// after a word and marked, the whole one being the panel's tool tip.
void expectPanelsReadWhole(frmMain &frame, ProgramRig &rig)
{
    for (int panel = 1; panel <= 4; ++panel) {
        auto *label = frame.findChild<QLabel *>(QStringLiteral("sBarPanel%1").arg(panel));
        ASSERT_TRUE(label);
        const QString whole = rig.program->core().panelText(panel);
        SCOPED_TRACE(whole.toStdString());
        DrawnTexts drawn(label->size());
        label->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        const QString painted = drawn.texts.join(QString());
        const int room =
            shownBox(*label, frame).width() - (label->width() - label->contentsRect().width());
        EXPECT_LE(label->fontMetrics().horizontalAdvance(painted), room)
            << "it fits its panel: " << painted.toStdString();
        if (painted == whole)
            continue;
        EXPECT_EQ(label->toolTip(), whole) << "painted: " << painted.toStdString();
        ASSERT_TRUE(painted.endsWith(QChar(0x2026))) << painted.toStdString();
        const QString start = painted.chopped(1);
        ASSERT_TRUE(whole.startsWith(start)) << painted.toStdString();
        // After a word; inside the first word only when that alone is wider than the panel.
        const bool afterAWord = whole.at(start.size()) == ' ';
        EXPECT_TRUE(afterAWord || !start.contains(' '))
            << "cut after a word: " << painted.toStdString();
    }
}

// The handle of `slider` at `position`, in `window`.
QRect handleAt(const QSlider &slider, int position, const QWidget &window)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = position;
    option.sliderValue = position;
    option.upsideDown = slider.invertedAppearance() != (option.direction == Qt::RightToLeft);
    const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option,
                                                        QStyle::SC_SliderHandle, &slider);
    return handle.translated(slider.mapTo(&window, QPoint(0, 0)));
}

// Each master slider of the mixer a host cannot set: one out of sight (where `allShown`), one
// whose handle leaves the part of the mixer that shows, to its left or right, at either end of
// its range, and one whose handle travels less than a hand can set it by.
QStringList unusableMasters(frmMain &frame, bool allShown)
{
    constexpr int ShortestTravel = 40;
    QStringList found;
    for (QMdiSubWindow *window : frame.mdiArea()->subWindowList()) {
        auto *mixer = dynamic_cast<frmIndic *>(window->widget());
        if (!mixer || !window->isVisible())
            continue;
        for (int i = 0; i < mixer->controllers().count(); ++i) {
            const QSlider &slider = *mixer->sliMC(i);
            const QString name = mixer->controllers().ControllerNames[i];
            const QRect shown = shownBox(slider, *mixer);
            if (!slider.isVisibleTo(mixer) || shown.isEmpty()) {
                if (allShown)
                    found << name + ": out of sight";
                continue;
            }
            const QRect low = handleAt(slider, slider.minimum(), *mixer);
            const QRect high = handleAt(slider, slider.maximum(), *mixer);
            if (low.left() < shown.left() || high.right() > shown.right())
                found << QStringLiteral(
                             "%1: handle from %2 to %3 px, the slider shows from %4 to %5")
                             .arg(name)
                             .arg(low.left())
                             .arg(high.right())
                             .arg(shown.left())
                             .arg(shown.right());
            else if (high.left() - low.left() < ShortestTravel)
                found << QStringLiteral("%1: the handle travels %2 px")
                             .arg(name)
                             .arg(high.left() - low.left());
        }
    }
    return found;
}

// A screen of the smallest frame the size rule allows.
QString smallestScreen()
{
    return QStringLiteral("%1x%2")
        .arg(int(MinFrameWidth / TwipsPerPixel))
        .arg(int(MinFrameHeight / TwipsPerPixel));
}

void saveShot(frmMain &frame, const QString &name)
{
    if (!qEnvironmentVariableIsEmpty("ZELVIO_SHOT_FOLDER"))
        frame.grab().save(qEnvironmentVariable("ZELVIO_SHOT_FOLDER") + "/" + name + ".png");
}

// A song database of one song for the program in `language`: its file.
QString oneSongDatabase(ProgramRig &rig, const HostLanguage &language)
{
    rig.language = language.index;
    return rig.writeDatabase({{"One", rig.writeSong("one.kar", 60)}});
}

} // namespace

TEST(MainScreen, OnEachScreenNoControlCoversAnotherCaptionsFitAndNoticesReadWhole)
{
    // The smallest frame the size rule allows, a small screen and a common one.
    for (const QString &screen :
         {smallestScreen(), QStringLiteral("640x480"), QStringLiteral("1280x1024")}) {
        SCOPED_TRACE(screen.toStdString());
        ScreenRun::expectPassing({screen}, "MainScreenOnThisScreen", 3);
    }
}

// The frame maximized on the screen, with the library's file view, then its database view, then
// the lyrics enlarged.
TEST(MainScreenOnThisScreen, NoControlCoversAnotherAndEveryCaptionFitsInAnyLanguage)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside MainScreen, on a screen of a given size";
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        ProgramRig rig;
        const QString database = oneSongDatabase(rig, language);
        rig.writeSettings();
        rig.home.writeFile("ZELVIO.INI",
                           "[SETUP]\nLanguage=" + QByteArray::number(language.index) +
                               "\nRegistryUpdate=0\n[DATABASE]\nCurDB=" + database.toUtf8() +
                               "\nDBorFiles=0\nCurDir=" + rig.home.appFolder().toUtf8() +
                               "empty/\n");
        rig.start({});
        rig.runFor(100);
        frmMain &frame = *rig.program->mainWindow();
        ASSERT_EQ(frame.frameState(), WindowState::Maximized);
        frmDataGrid &library = *rig.program->library().window();
        const std::pair<const char *, std::function<void()>> views[] = {
            {"file view", [] {}},
            {"database view", [&library] { library.optDBFile->click(); }},
            {"lyrics enlarged",
             [&rig] { rig.program->mainWindow()->findChild<QPushButton *>("cmdMinMax")->click(); }},
            {"lyrics maximized",
             [&frame] {
                 for (QMdiSubWindow *window : frame.mdiArea()->subWindowList())
                     if (dynamic_cast<frmLyric *>(window->widget()))
                         window->showMaximized();
             }},
        };
        for (const auto &[view, show] : views) {
            show();
            rig.runFor(100);
            const QStringList found = overlapsOnScreen(frame);
            EXPECT_TRUE(found.isEmpty()) << view << ", " << frame.width() << " px wide:\n"
                                         << found.join('\n').toStdString();
            const QStringList cut = cutCaptionsOnScreen(frame);
            EXPECT_TRUE(cut.isEmpty())
                << view << ", " << frame.width() << " px wide, captions cut:\n"
                << cut.join('\n').toStdString();
            // Every master at 640x480 and above; on the smallest screen those shown.
            const QStringList masters =
                unusableMasters(frame, ScreenRun::screens() != smallestScreen());
            EXPECT_TRUE(masters.isEmpty()) << view << ", " << frame.width() << " px wide:\n"
                                           << masters.join('\n').toStdString();
            saveShot(
                frame,
                QStringLiteral("screen-%1-%2-%3").arg(ScreenRun::screens(), language.name, view));
        }
    }
}

// A song given alone on the command line opens the frame over the screen's work area with the
// lyrics enlarged and without the recording window, the library's database view as wide as the
// frame: every caption of the library fits, those of the panel buttons the window's edge cuts
// too, as it opens and with the lyrics back at their width, and then those of the player, its
// time and bar among them.
TEST(MainScreenOnThisScreen, AfterAOneSongStartEveryCaptionOfTheLibraryFitsInAnyLanguage)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside MainScreen, on a screen of a given size";
    for (const HostLanguage &language : Languages) {
        SCOPED_TRACE(language.name);
        ProgramRig rig;
        rig.writeDatabaseSettings(oneSongDatabase(rig, language));
        rig.start({rig.writeSong("alone.kar", 60)});
        rig.runFor(100);
        frmMain &frame = *rig.program->mainWindow();
        frmDataGrid &library = *rig.program->library().window();
        for (const char *view : {"as it opens", "lyrics at their width"}) {
            if (view != std::string("as it opens"))
                frame.findChild<QPushButton *>("cmdMinMax")->click();
            rig.runFor(100);
            // With the lyrics at their width the player shows too, its time and bar filled.
            QStringList cut = CaptionCuts::cutCaptions(QStringLiteral("library"), library);
            if (view != std::string("as it opens"))
                cut << CaptionCuts::cutCaptions(QStringLiteral("player"),
                                                *frame.findChild<frmPlay *>());
            EXPECT_TRUE(cut.isEmpty())
                << view << ", " << library.width() << " px wide, captions cut:\n"
                << cut.join('\n').toStdString();
            saveShot(
                frame,
                QStringLiteral("alone-%1-%2-%3").arg(ScreenRun::screens(), language.name, view));
        }
    }
}

// The notice of a refused runtime folder with a long name, and the title of a song with a long
// one: what the panel paints fits the panel, and is the whole text or, cut after a word, the
// start of it, the whole one being the panel's tool tip.
TEST(MainScreenOnThisScreen, ALongNoticeReadsWholeInItsPanelOrItsToolTip)
{
    if (ScreenRun::screens().isEmpty())
        GTEST_SKIP() << "runs inside MainScreen, on a screen of a given size";
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] {
        qputenv("TMPDIR", oldTemp);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    });
    ProgramRig rig;
    // A runtime folder that is a link: refused, and named in the status bar.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString temp = rig.home.root() + "/a-temporary-folder-with-a-rather-long-name";
    QDir().mkpath(temp + "/elsewhere");
    qputenv("TMPDIR", QFile::encodeName(temp));
    ASSERT_TRUE(
        QFile::link(temp + "/elsewhere", temp + QStringLiteral("/zelvio-%1").arg(::getuid())));
    rig.writeSettings();
    rig.desktopSocket = true;
    rig.start({});
    rig.runFor(100);
    frmMain &frame = *rig.program->mainWindow();
    const QString notice = rig.program->core().panelText(2);
    ASSERT_TRUE(notice.startsWith(temp)) << notice.toStdString();
    saveShot(frame, QStringLiteral("notice-%1").arg(ScreenRun::screens()));

    expectPanelsReadWhole(frame, rig);

    const QString title =
        QStringLiteral("The longest song of the evening, sung by everybody in the "
                       "room at once, with all its verses");
    rig.program->player().PlaySong(
        SongRequest::ofFile(rig.writeSong(title + ".kar", 60, 20), SongRequest::Origin::Library));
    rig.runFor(500);
    ASSERT_TRUE(rig.program->core().panelText(1).contains(title))
        << rig.program->core().panelText(1).toStdString();
    expectPanelsReadWhole(frame, rig);
}
