#pragma once

#include "core/commandline/HandedOverSongs.h"
#include "platform/singleinstance/InstanceElection.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class EngineControl;
class HandOverServer;
class IniFile;
class frmMain;
struct Settings;

// Start-up: decides whether this process is the first copy (a second one hands its command
// line over and ends), chooses the language, initialises the engine, shows the main window,
// loads the permanent children hidden through the neighbour registry, acts on the command
// line (one file is played, several are booked) and shows the windows. After start() the
// program runs on events; closing the main window ends it and closes the hand-over socket.
class Main : public QObject {
    Q_OBJECT
public:
    // What start-up calls that the program wires and tests replace. An empty seam leaves its
    // step out.
    struct Services {
        EngineControl *engine = nullptr;
        // Shows the language dialog modally; it may write [SETUP] Language.
        std::function<void(Settings &, IniFile &)> languageDialog = showLanguageDialog;
        // Soft association pass over the file types of `mask` (take-over false); true when
        // every write succeeded. Start-up runs it on a thread of its own.
        std::function<bool(bool takeOver, const QString &mask)> AssociateFiles;
        std::function<QString()> FindZipProgram;
        std::function<void(int mode)> StartPresentationMode;
        // Puts the demo song library in place on a first start; runs once the language is
        // chosen (its notices are in words), before the library window reads the settings.
        std::function<void(IniFile &)> seedDemoLibrary;
        // Where the program's copies meet; empty: no hand-over at all.
        QString socketPath;
        // The folder refused for the socket (another user's, or not private), when that left
        // `socketPath` empty: the host is told once the main window shows.
        QString refusedSocketFolder;
        int handOverTimeoutMs = 500 * 1000;
    };

    explicit Main(Services services);
    ~Main() override;

    // Runs start-up with the program's arguments (without the program name). Returns the exit
    // code when the process must end now, nothing when the program goes on running.
    std::optional<int> start(const QStringList &arguments, const QString &workingFolder);
    // start(), then the event loop; returns the exit code.
    int exec(const QStringList &arguments, const QString &workingFolder);

    // The language dialog frmLanguage, modal.
    static void showLanguageDialog(Settings &settings, IniFile &settingsFile);

    frmMain *mainWindow() const { return m_frame.get(); }
    // Waits for the association pass of this start, if one runs, and marks it done when it
    // succeeded. The program calls it when the pass ends and before it exits.
    void finishAssociationPass();
    bool associationPassRunning() const;
    HandOverServer *server() const { return m_election.server.get(); }

private:
    int secondCopy(const QString &commandLine);
    void showSecondCopyMessage(int number);
    bool chooseLanguage(IniFile &ini);
    void prepareCore(IniFile &ini);
    void startAssociationPass();
    bool startEngine();
    void showMainWindow(IniFile &ini);
    void loadPermanentWindows();
    void showPermanentWindows();
    void actOnCommandLine(const QString &commandLine);
    void playOneFile(const QString &text);
    void onHandOverText(const QString &text);
    void closeServer();
    void tellRefusedSocketFolder();
    void setWaitCursor(bool on);

    Services m_services;
    InstanceElection m_election;
    std::unique_ptr<frmMain> m_frame;
    bool m_acceptHandOver = false; // texts that come earlier wait until the windows exist
    QStringList m_earlyTexts;
    HandedOverSongs m_handOver;
    bool m_waitCursor = false;
    bool m_oneFileStart = false; // the command line named one song, played at once
    std::thread m_associationPass;
    std::atomic<bool> m_associationPassSucceeded = false;
    std::atomic<bool> m_associationPassEnded = false;
};
