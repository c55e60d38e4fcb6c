/*
 * Runs a private pulseaudio process from a generated script, waits until pactl reports its null
 * sink as the default, and then points this process's PULSE_SERVER and PULSE_CLIENTCONFIG at it.
 * The constructor launches through start() and only on success saves and replaces those two
 * variables. The destructor restores them, unsetting the ones that were absent, and then ends the
 * process. stop() kills the server but leaves the variables as they are. start() launches again in
 * the same temporary folder, so address() does not change between runs.
 */
#include "support/PulseAudioServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace {

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    // True only when the whole text was written; a short write counts as a failure.
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

PulseAudioServer::PulseAudioServer() : PulseAudioServer(Options{}) {}

PulseAudioServer::PulseAudioServer(Options options) : m_options(options)
{
    // On failure the environment is left alone and m_named stays false, so the destructor has
    // nothing to restore.
    if (!start())
        return;
    m_named = true;
    // Whether each variable was set is kept apart from its value, because an unset variable and an
    // empty one differ; the destructor unsets the ones that were absent.
    m_hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    m_oldServer = qgetenv("PULSE_SERVER");
    m_hadClientConfig = qEnvironmentVariableIsSet("PULSE_CLIENTCONFIG");
    m_oldClientConfig = qgetenv("PULSE_CLIENTCONFIG");
    qputenv("PULSE_SERVER", address().toLocal8Bit());
    qputenv("PULSE_CLIENTCONFIG", (m_folder.path() + "/client.conf").toLocal8Bit());
}

PulseAudioServer::~PulseAudioServer()
{
    if (m_named) {
        if (m_hadServer)
            qputenv("PULSE_SERVER", m_oldServer);
        else
            qunsetenv("PULSE_SERVER");
        if (m_hadClientConfig)
            qputenv("PULSE_CLIENTCONFIG", m_oldClientConfig);
        else
            qunsetenv("PULSE_CLIENTCONFIG");
    }
    end();
}

void PulseAudioServer::end()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // Asks the process to end first and kills it only if it has not ended after 5 seconds.
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

void PulseAudioServer::stop()
{
    // Killed at once, with no request to end, as a server that dies.
    m_server.kill();
    m_server.waitForFinished(5000);
    m_running = false;
}

bool PulseAudioServer::start()
{
    m_error.clear();
    m_running = launch();
    // A launch can fail while the process still runs, for example when it never answered; it is
    // killed here so that no server is left running after a false result.
    if (!m_running && m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    return m_running;
}

QString PulseAudioServer::address() const
{
    return QStringLiteral("unix:") + m_folder.path() + QStringLiteral("/runtime/native");
}

QProcessEnvironment PulseAudioServer::clientEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", address());
    env.insert("PULSE_CLIENTCONFIG", m_folder.path() + "/client.conf");
    return env;
}

bool PulseAudioServer::launch()
{
    const Options &options = m_options;
    const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
    // Both programs are needed: pactl is what answers() uses to check the server.
    if (pulseaudio.isEmpty() || QStandardPaths::findExecutable("pactl").isEmpty()) {
        m_error = "pulseaudio or pactl is not installed (packages pulseaudio, pulseaudio-utils)";
        return false;
    }
    if (!m_folder.isValid()) {
        m_error = "no temporary folder for the sound server";
        return false;
    }
    const QString root = m_folder.path();
    const QString runtime = root + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(root + "/home");
    QDir().mkpath(root + "/state");

    // A native socket in the private runtime folder with anonymous authentication, so clients need
    // no cookie, plus a 44100 Hz stereo null sink made the default sink.
    QByteArray script =
        "load-module module-native-protocol-unix auth-anonymous=1 socket=" + runtime.toLocal8Bit() +
        "/native\n" + "load-module module-null-sink sink_name=" + sinkName().toLatin1() +
        " rate=44100 channels=2\n" + "set-default-sink " + sinkName().toLatin1() + "\n";
    // Qt's sound input list leaves monitors out: a remapped source over the monitor is an
    // ordinary source carrying the same sound.
    if (options.monitorAsDefaultSource)
        script += "load-module module-remap-source master=" + monitorName().toLatin1() +
                  " source_name=" + sinkName().toLatin1() + "_input\n" + "set-default-source " +
                  sinkName().toLatin1() + "_input\n";
    if (!writeFile(root + "/server.pa", script) ||
        !writeFile(root + "/client.conf", "autospawn = no\n")) {
        m_error = "cannot write the sound server's files in " + root;
        return false;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Variables that could lead the server to another server or to a session or system bus are
    // dropped, and HOME, the XDG folders and the Pulse folders are pointed into the temporary
    // folder.
    for (const char *name : {"PULSE_SERVER", "PULSE_COOKIE", "DBUS_SESSION_BUS_ADDRESS",
                             "DBUS_SYSTEM_BUS_ADDRESS", "PULSE_CLIENTCONFIG"})
        env.remove(name);
    env.insert("HOME", root + "/home");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_CONFIG_HOME", root + "/home/.config");
    env.insert("PULSE_RUNTIME_PATH", runtime);
    env.insert("PULSE_STATE_PATH", root + "/state");
    m_server.setProcessEnvironment(env);
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardOutputFile(root + "/server.log");
    // -n: no default script; in the foreground, never exiting when idle. As root it runs with
    // a warning, in user mode with these private folders.
    m_server.start(pulseaudio,
                   {"-n", "-F", root + "/server.pa", "--daemonize=no", "--exit-idle-time=-1",
                    "--use-pid-file=no", "--system=no", "--disallow-exit", "--log-target=stderr"});
    if (!m_server.waitForStarted(5000)) {
        m_error = "pulseaudio did not start: " + m_server.errorString();
        return false;
    }
    // Polls every 50 ms until the server answers, exits or runs out of time; with the default of
    // 10000 ms that is up to about 200 polls, plus the time each pactl takes.
    const QDeadlineTimer deadline(options.startTimeoutMs);
    while (!deadline.hasExpired()) {
        if (m_server.state() == QProcess::NotRunning) {
            m_error = "pulseaudio ended at start: " + logTail();
            return false;
        }
        if (answers())
            return true;
        QThread::msleep(50);
    }
    m_error = "pulseaudio did not answer within the start time: " + logTail();
    return false;
}

bool PulseAudioServer::answers() const
{
    QProcess pactl;
    pactl.setProcessEnvironment(clientEnvironment());
    pactl.start("pactl", {"--server=" + address(), "get-default-sink"});
    // An answer counts only when pactl ends normally within 3 seconds with exit code 0 and names
    // this server's sink as the default.
    return pactl.waitForFinished(3000) && pactl.exitStatus() == QProcess::NormalExit &&
           pactl.exitCode() == 0 && pactl.readAllStandardOutput().trimmed() == sinkName();
}

QString PulseAudioServer::logTail() const
{
    QFile log(m_folder.path() + "/server.log");
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    // The last 600 bytes of the log, for the error text; empty when the log cannot be opened.
    return QString::fromLocal8Bit(log.readAll().right(600)).trimmed();
}
