#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A PulseAudio server of the test's own: private runtime, state and home folders, one null
// sink as the default sink, no default script and no other module, so the machine's own
// sound server is never touched. It runs in the foreground (also as root, as in CI) until
// the object is destroyed. While it runs, PULSE_SERVER of this process names it and client
// autospawn is off, so the program's sound goes into the null sink.
class PulseAudioServer {
public:
    struct Options {
        // The sink's monitor (remapped, as Qt lists no monitors) as the default source: what a
        // program records is what it plays.
        bool monitorAsDefaultSource = false;
        int startTimeoutMs = 10000;
    };

    PulseAudioServer();
    explicit PulseAudioServer(Options options);
    ~PulseAudioServer();
    PulseAudioServer(const PulseAudioServer &) = delete;
    PulseAudioServer &operator=(const PulseAudioServer &) = delete;

    bool running() const { return m_running; }
    // Ends the server at once, as a sound server that dies or is stopped by the desktop; this
    // process still names its address.
    void stop();
    // Starts it again on the same folders and address (a desktop restarting its sound server);
    // false with error() when it does not answer.
    bool start();
    // Why the server did not start, for the test's skip message.
    QString error() const { return m_error; }

    QString address() const; // "unix:<runtime folder>/native"
    qint64 processId() const { return m_server.processId(); }
    static QString sinkName() { return QStringLiteral("zelvio_test_sink"); }
    static QString monitorName() { return sinkName() + QStringLiteral(".monitor"); }
    // The environment for a client program started by the test (parec, pactl).
    QProcessEnvironment clientEnvironment() const;

private:
    bool launch();
    void end();
    bool answers() const;
    QString logTail() const;

    Options m_options;
    QTemporaryDir m_folder;
    QProcess m_server;
    bool m_running = false;
    bool m_named = false; // PULSE_SERVER of this process names it
    QString m_error;
    QByteArray m_oldServer, m_oldClientConfig;
    bool m_hadServer = false, m_hadClientConfig = false;
};
