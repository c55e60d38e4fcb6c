#include "core/startup/Main.h"

#include "core/AppTitle.h"
#include "core/CoreState.h"
#include "core/EngineControl.h"
#include "core/FilesNotPlayed.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/SettingsNotice.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/commandline/CommandLine.h"
#include "core/frmLanguage.h"
#include "core/mainwindow/frmMain.h"
#include "core/neighbours/LibraryServices.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PlayerServices.h"
#include "core/neighbours/RecorderServices.h"
#include "core/neighbours/SharedState.h"
#include "core/startup/StartupTables.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/guarded/ThreadStart.h"
#include "platform/singleinstance/HandOverClient.h"
#include "platform/singleinstance/HandOverServer.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QLocalSocket>

#ifndef ZELVIO_SITE_ROOT
#define ZELVIO_SITE_ROOT ""
#endif

namespace {

constexpr double RightMargin = 180; // twips kept free at the frame's right edge

int flag(bool b)
{
    return b ? -1 : 0;
}

// Each permanent window is hidden right after it loads.
void hide(ChildWindow *window)
{
    if (window)
        window->setVisible(false);
}

} // namespace

Main::Main(Services services) : m_services(std::move(services)) {}

Main::~Main()
{
    finishAssociationPass();
    closeServer();
    setWaitCursor(false);
}

void Main::setWaitCursor(bool on)
{
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

int Main::exec(const QStringList &arguments, const QString &workingFolder)
{
    if (const std::optional<int> code = start(arguments, workingFolder))
        return *code;
    const int code = QApplication::exec();
    finishAssociationPass();
    closeServer();
    return code;
}

std::optional<int> Main::start(const QStringList &arguments, const QString &workingFolder)
{
    const QString commandLine = JoinCommandLine(arguments, workingFolder);

    // 1. One copy only: a second one hands its command line over and ends.
    AppFolder::resolve();
    m_election = ElectInstance(m_services.socketPath);
    if (m_election.role == InstanceElection::Second)
        return secondCopy(commandLine);
    if (m_election.role == InstanceElection::Unanswered) {
        showSecondCopyMessage(MessageNumber::RunningCopyNotAnswering);
        return 1;
    }
    if (HandOverServer *server = m_election.server.get()) {
        server->setTimeout(m_services.handOverTimeoutMs);
        connect(server, &HandOverServer::textReceived, this, &Main::onHandOverText);
    }

    // 2-4. The program folder (the current folder is never changed); the start command.
    setWaitCursor(true);
    AppFolder::seed();
    IniFile ini(AppFolder::settingsFile());
    QString startCommand = commandLine.toUpper();

    if (!chooseLanguage(ini))
        startCommand = QStringLiteral("DEMO"); // the first start ends in presentation mode
    // After the language: a settings file that cannot take the demo database says so in words.
    if (m_services.seedDemoLibrary)
        m_services.seedDemoLibrary(ini);
    prepareCore(ini);
    if (!startEngine())
        return 1;
    showMainWindow(ini);
    loadPermanentWindows();
    actOnCommandLine(commandLine);
    showPermanentWindows();
    tellRefusedSocketFolder();

    // 23. Presentation mode.
    if (m_services.StartPresentationMode) {
        if (startCommand == QLatin1String("DEMO"))
            m_services.StartPresentationMode(0);
        else if (startCommand == QLatin1String("DEMOFULL"))
            m_services.StartPresentationMode(1);
    }
    return std::nullopt;
}

// 5-7. The language; the dialog on the first start. The chosen catalogue is read directly,
// nothing is copied. Returns false on the first start.
bool Main::chooseLanguage(IniFile &ini)
{
    Settings &settings = Settings::instance();
    InitLanguages();
    settings.readSetupAndEngine(ini);
    useLanguageCatalogue(settings.display.CurrentLanguage);
    if (settings.display.CurrentLanguage >= 0)
        return true;
    setWaitCursor(false);
    if (m_services.languageDialog)
        m_services.languageDialog(settings, ini);
    if (settings.display.CurrentLanguage < 0)
        settings.display.CurrentLanguage = 0;
    useLanguageCatalogue(settings.display.CurrentLanguage);
    setWaitCursor(true);
    return false;
}

// 8-11. Web pages, file types, the association pass, reset messages, the ZIP program.
void Main::prepareCore(IniFile &ini)
{
    CoreState &core = coreState();
    core.WebLanguageCode = GetMessageText(1, QStringLiteral("eng"));
    const WebPages pages = WebPagesFor(core.WebLanguageCode, QStringLiteral(ZELVIO_SITE_ROOT));
    core.ProductsPage = pages.ProductsPage;
    core.MailingListPage = pages.MailingListPage;
    InitFileTypes();

    if (m_services.AssociateFiles && Settings::registryUpdateRequested(ini))
        startAssociationPass();

    if (PlayerServices *player = neighbours().player)
        player->InitResetSysex();
    core.ZipProgramPath = m_services.FindZipProgram ? m_services.FindZipProgram() : QString();
}

// The pass runs a desktop command per type (seconds on some desktops): it runs beside the
// window thread, and its result is marked when it ends.
void Main::startAssociationPass()
{
    m_associationPassSucceeded = false;
    m_associationPassEnded = false;
    // Refused a thread by the system, the pass is left for the next start, like one that failed.
    startThread(m_associationPass, [this, pass = m_services.AssociateFiles] {
        m_associationPassSucceeded = pass(false, QString(30, QLatin1Char('*')));
        m_associationPassEnded = true;
        QMetaObject::invokeMethod(this, &Main::finishAssociationPass, Qt::QueuedConnection);
    });
}

bool Main::associationPassRunning() const
{
    return m_associationPass.joinable() && !m_associationPassEnded;
}

// A pass that failed is not marked done, so the next start tries again.
void Main::finishAssociationPass()
{
    if (!m_associationPass.joinable())
        return;
    m_associationPass.join();
    if (!m_associationPassSucceeded)
        return;
    IniFile ini(AppFolder::settingsFile());
    noticeUnlessWritten(ini.writeString(QStringLiteral("SETUP"), QStringLiteral("RegistryUpdate"),
                                        QStringLiteral("0")),
                        ini);
}

// 12. The engine, with the timing flags of the settings. An engine
// that cannot work ends the program with message 568.
bool Main::startEngine()
{
    const Settings &settings = Settings::instance();
    const int ready =
        m_services.engine
            ? m_services.engine->mMidiOutInit(
                  -1, flag(settings.player.ChorusEmulator), flag(settings.player.RealTime),
                  flag(settings.player.CallBack), settings.player.TimerAccuracy)
            : 0;
    if (ready != 0)
        return true;
    setWaitCursor(false);
    MessageBoxes::instance().show(GetMessageText(568), QString::fromLatin1(AppTitle),
                                  MessageBoxes::Critical);
    return false;
}

// 13-16. The work folder, the main window (shown once while nothing beeps or is arranged),
// the other settings and the note names.
void Main::showMainWindow(IniFile &ini)
{
    CoreState &core = coreState();
    core.ServiceFolder = AppFolder::path() + QStringLiteral("Service");
    QDir().mkpath(core.ServiceFolder);

    core.BookingFromCommandLine = true;
    m_frame = std::make_unique<frmMain>();
    m_frame->setEngine(m_services.engine);
    connect(m_frame.get(), &frmMain::closed, this, &Main::closeServer);
    m_frame->show();
    core.BookingFromCommandLine = false;

    Settings::instance().readDisplay(ini);
    Settings::instance().readPlayerMixerAndCapture(ini);
    core.NoteNamesSharp = NoteNamesSharpTable();
    core.NoteNamesFlat = NoteNamesFlatTable();
}

void Main::showLanguageDialog(Settings &settings, IniFile &settingsFile)
{
    frmLanguage dialog(settings.display, settingsFile);
    dialog.exec();
}

int Main::secondCopy(const QString &commandLine)
{
    QLocalSocket &connection = *m_election.connection;
    if (commandLine.isEmpty()) {
        connection.abort();
        showSecondCopyMessage(567);
        return 0;
    }
    setWaitCursor(true);
    const HandOverResult result =
        HandOverCommandLine(connection, commandLine, m_services.handOverTimeoutMs);
    setWaitCursor(false);
    if (result == HandOverResult::TooLong)
        showSecondCopyMessage(MessageNumber::CommandLineTooLong);
    return 0;
}

// The only setting a second copy reads: the language of its message.
void Main::showSecondCopyMessage(int number)
{
    InitLanguages();
    const IniFile ini(AppFolder::settingsFile());
    useLanguageCatalogue(ini.readLong(QStringLiteral("SETUP"), QStringLiteral("Language"), -1));
    MessageBoxes::instance().show(GetMessageText(number), QString::fromLatin1(AppTitle),
                                  MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}

// 17-19. The permanent windows, each hidden right after it loads; instrument names; chords.
// Hand-over texts that came earlier are booked once the windows exist.
void Main::loadPermanentWindows()
{
    Neighbours &n = neighbours();
    CoreState &core = coreState();
    core.BookingFromCommandLine = true;
    if (n.player) {
        n.player->frmPlay_Load();
        hide(n.windows.frmPlay);
    }
    if (n.library) {
        n.library->frmDataGrid_Load();
        hide(n.windows.frmDataGrid);
    }
    if (n.lyrics) {
        n.lyrics->frmLyric_Load();
        hide(n.windows.frmLyric);
    }
    if (n.mixer) {
        n.mixer->loadMixer();
        hide(n.windows.frmIndic);
    }
    if (n.recorder) {
        n.recorder->frmRecord_Load();
        hide(n.windows.frmRecord);
    }
    core.ProgramNames =
        ReadProgramNames(AppFolder::findFile(AppFolder::path(), QStringLiteral("programs.txt")));
    if (n.mixer)
        n.mixer->LoadChords();
    core.BookingFromCommandLine = false;

    m_acceptHandOver = true;
    for (const QString &text : std::exchange(m_earlyTexts, {}))
        m_handOver.lblDDE_Change(text);
}

// 21-22. The permanent windows shown and tiled, the focus in the player. The recording window
// takes its place below the mixer in the full frame; a song opened on its own leaves the
// frame in normal state, where it would cover the library, so it stays hidden then.
void Main::showPermanentWindows()
{
    Neighbours &n = neighbours();
    for (ChildWindow *window :
         {n.windows.frmPlay, n.windows.frmDataGrid, n.windows.frmLyric, n.windows.frmIndic}) {
        if (window)
            window->setVisible(true);
    }
    if (n.windows.frmRecord && !m_oneFileStart)
        n.windows.frmRecord->setVisible(true);
    // The frame's size rule tiles the children now that they are shown.
    m_frame->MDIForm_Resize();
    if (n.windows.frmPlay)
        n.windows.frmPlay->setFocus();
    setWaitCursor(false);
}

// 20. One file is played, several are booked. Names of a type that is not played are named in
// the status bar.
void Main::actOnCommandLine(const QString &commandLine)
{
    if (commandLine.isEmpty()) {
        m_frame->setFrameState(WindowState::Maximized);
        return;
    }
    QString text = WithoutQueuePrefix(commandLine.trimmed());
    CoreState &core = coreState();
    QStringList others;
    for (const QString &name : CommandNames(text)) {
        if (GetFileType(name, false) == 0)
            others << name;
    }
    TellTypesNotPlayed(others);
    const int names = ParseCommandFiles(text, false, false);
    if (names > 1) {
        m_frame->setFrameState(WindowState::Maximized);
        const bool booking = std::exchange(core.BookingFromCommandLine, true);
        ParseCommandFiles(text, true, false);
        core.BookingFromCommandLine = booking;
    } else if (GetFileType(text, false) != 0) {
        playOneFile(text);
    } else {
        m_frame->setFrameState(WindowState::Maximized);
    }
}

// One file: the frame in normal state, as large as the screen's work area, with the lyrics
// enlarged, and the song starts while the windows are still hidden.
void Main::playOneFile(const QString &text)
{
    Neighbours &n = neighbours();
    CoreState &core = coreState();
    core.BookingFromCommandLine = true;
    m_oneFileStart = true;
    m_frame->setFrameState(WindowState::Normal);
    m_frame->fillScreen();
    Settings::instance().display.KaraokeEnlarged = true;
    if (n.windows.frmLyric)
        n.windows.frmLyric->setWidth(m_frame->frameWidth() - RightMargin);
    core.BookingFromCommandLine = false;
    if (n.windows.frmDataGrid)
        n.windows.frmDataGrid->setWidth(m_frame->frameWidth() - RightMargin);
    if (n.lyrics)
        n.lyrics->showEnlargeState();
    if (n.player)
        n.player->PlaySong(SongRequest::ofFile(text, SongRequest::Origin::CommandLine));
}

void Main::onHandOverText(const QString &text)
{
    if (!m_acceptHandOver) {
        m_earlyTexts << text;
        return;
    }
    m_handOver.lblDDE_Change(text);
}

// Without the socket a song opened from the desktop starts another copy: the host learns why,
// in the status bar and on the terminal.
void Main::tellRefusedSocketFolder()
{
    if (m_services.refusedSocketFolder.isEmpty())
        return;
    const QString text =
        GetMessageText(MessageNumber::SocketFolderRefused).arg(m_services.refusedSocketFolder);
    m_frame->setPanelText(2, text);
    qWarning("%s", qPrintable(text));
}

void Main::closeServer()
{
    if (HandOverServer *server = m_election.server.get())
        server->close();
}
