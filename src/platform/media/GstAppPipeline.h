#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

typedef struct _GstElement GstElement;

// A GStreamer pipeline described in gst-launch syntax whose `appsrc` elements the program
// feeds with timestamped buffers. Errors on the bus come back as text.
class GstAppPipeline {
public:
    // Parses the description; error() tells why when it cannot be built.
    explicit GstAppPipeline(const QString &description);
    ~GstAppPipeline();
    GstAppPipeline(const GstAppPipeline &) = delete;
    GstAppPipeline &operator=(const GstAppPipeline &) = delete;

    bool valid() const { return m_pipeline != nullptr; }
    QString error() const { return m_error; }
    // The element named `name` (no reference is taken), null when there is none.
    GstElement *element(const char *name) const;

    bool play();
    // Hands one buffer to the appsrc `source` (built with block=false); times in nanoseconds.
    // While the source holds its max-bytes it waits up to `waitMs` for room, never longer, and
    // never once the pipeline has failed: a sink that stopped writing (a full disk) must not
    // hold the caller. False when the pipeline has failed or the queue stayed full.
    bool push(const char *source, const char *data, int size, std::int64_t pts,
              std::int64_t duration, int waitMs = 0);
    // The first error posted on the bus since the last call, empty when none.
    QString takeBusError();
    // True once an error was posted on the bus (kept until takeBusError()).
    bool failed();
    // The error posted was a sink finding no space left on its disk.
    bool diskFull() const { return m_diskFull; }
    // Ends every stream and waits until the sinks have written all (or an error).
    bool finish(int timeoutMs);
    // Stops at once; what the sinks hold is dropped.
    void stop();

    // GStreamer is set up once per process.
    static void initialise();

private:
    // Moves the first error on the bus into m_busError.
    void readBus();

    GstElement *m_pipeline = nullptr;
    QString m_error;
    QString m_busError;
    bool m_diskFull = false;
};
