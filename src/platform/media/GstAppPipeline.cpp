/*
 * Wraps a pipeline parsed from gst-launch text, feeds its appsrc elements and turns bus errors
 * into text. The constructor parses, play() starts, push() hands over buffers while polling for
 * room, finish() sends end-of-stream to each appsrc and waits for EOS or an error, and stop()
 * drops the pipeline to NULL. Bus errors are polled, not delivered by callback: readBus() keeps
 * only the first one in m_busError until takeBusError() empties it, and failed() reads the bus on
 * every call.
 */
#include "platform/media/GstAppPipeline.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <mutex>

namespace {

// Takes the text of an error message and frees the GError and the debug string; "unknown error"
// when parsing yields no GError.
QString messageError(GstMessage *message)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    QString text = QString::fromUtf8(error ? error->message : "unknown error");
    g_clear_error(&error);
    g_free(debug);
    return text;
}

} // namespace

void GstAppPipeline::initialise()
{
    // gst_init runs once per process, even when pipelines are built from several threads.
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

GstAppPipeline::GstAppPipeline(const QString &description)
{
    initialise();
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.toUtf8().constData(), &error);
    // gst_parse_launch can return a partial pipeline together with an error; that pipeline is
    // released, so valid() is false whenever an error was reported.
    if (error) {
        m_error = QString::fromUtf8(error->message);
        g_clear_error(&error);
        if (pipeline)
            gst_object_unref(pipeline);
        return;
    }
    m_pipeline = pipeline;
}

GstAppPipeline::~GstAppPipeline()
{
    stop();
    if (m_pipeline)
        gst_object_unref(m_pipeline);
}

GstElement *GstAppPipeline::element(const char *name) const
{
    if (!m_pipeline)
        return nullptr;
    GstElement *found = gst_bin_get_by_name(GST_BIN(m_pipeline), name);
    if (found)
        gst_object_unref(found); // the pipeline keeps its own reference
    return found;
}

bool GstAppPipeline::play()
{
    if (!m_pipeline)
        return false;
    // A failed state change usually posts its cause on the bus; that text is preferred to the
    // generic one, and taking it empties m_busError.
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        const QString bus = takeBusError();
        m_error = bus.isEmpty() ? QStringLiteral("the pipeline does not start") : bus;
        return false;
    }
    return true;
}

bool GstAppPipeline::push(const char *source, const char *data, int size, std::int64_t pts,
                          std::int64_t duration, int waitMs)
{
    GstElement *src = element(source);
    if (!src || failed())
        return false;
    GstAppSrc *app = GST_APP_SRC(src);
    // The deadline is in microseconds, the unit of g_get_monotonic_time: waitMs 500 gives 500000
    // µs. With waitMs 0 the first check of a full queue already passes the deadline, so a full
    // queue fails at once.
    const std::int64_t deadline = g_get_monotonic_time() + std::int64_t(waitMs) * 1000;
    // Polls every 2 ms instead of letting appsrc block, so a failed pipeline or the deadline is
    // noticed between checks.
    while (gst_app_src_get_current_level_bytes(app) >= gst_app_src_get_max_bytes(app)) {
        if (failed())
            return false;
        if (g_get_monotonic_time() >= deadline) {
            // The timeout is stored as a bus error, so failed() turns true and later pushes and
            // finish() fail as well.
            m_busError = QStringLiteral("the file is not written as fast as it is recorded");
            return false;
        }
        g_usleep(2000);
    }
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, gsize(size), nullptr);
    gst_buffer_fill(buffer, 0, data, gsize(size));
    GST_BUFFER_PTS(buffer) = GstClockTime(pts);
    GST_BUFFER_DURATION(buffer) = GstClockTime(duration);
    // gst_app_src_push_buffer takes ownership of the buffer, so it is not unreffed here, whatever
    // the result.
    return gst_app_src_push_buffer(app, buffer) == GST_FLOW_OK;
}

void GstAppPipeline::readBus()
{
    if (!m_pipeline)
        return;
    GstBus *bus = gst_element_get_bus(m_pipeline);
    // Drains every pending error message, but keeps only the first since the last takeBusError();
    // m_diskFull describes that one.
    while (GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
        if (m_busError.isEmpty()) {
            GError *error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            m_diskFull = error && error->domain == GST_RESOURCE_ERROR &&
                         error->code == GST_RESOURCE_ERROR_NO_SPACE_LEFT;
            g_clear_error(&error);
            m_busError = messageError(message);
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
}

bool GstAppPipeline::failed()
{
    readBus();
    return !m_busError.isEmpty();
}

QString GstAppPipeline::takeBusError()
{
    readBus();
    QString text;
    // The swap leaves m_busError empty, so failed() is false again until a new error arrives.
    text.swap(m_busError);
    return text;
}

bool GstAppPipeline::finish(int timeoutMs)
{
    if (!m_pipeline)
        return false;
    if (failed()) { // a failed pipeline never reaches its end: no wait
        m_error = m_busError;
        stop();
        return false;
    }
    // Only appsrc elements among the bin's sources get end-of-stream. The iterator hands each
    // element over in a GValue holding a reference, which g_value_reset releases every turn.
    GstIterator *it = gst_bin_iterate_sources(GST_BIN(m_pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto *src = GST_ELEMENT(g_value_get_object(&item));
        if (GST_IS_APP_SRC(src))
            gst_app_src_end_of_stream(GST_APP_SRC(src));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);

    GstBus *bus = gst_element_get_bus(m_pipeline);
    // Waits for whichever comes first: EOS once the sinks have written everything, or an error.
    // The timeout goes to nanoseconds: 5000 ms gives 5000 × GST_MSECOND.
    GstMessage *message =
        gst_bus_timed_pop_filtered(bus, GstClockTime(timeoutMs) * GST_MSECOND,
                                   GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool ok = false;
    if (!message) {
        m_error = QStringLiteral("the file was not finished in time");
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        m_error = messageError(message);
    } else {
        ok = true;
    }
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    // The pipeline goes to NULL on success, error and timeout alike.
    stop();
    return ok;
}

void GstAppPipeline::stop()
{
    // Reaching NULL drops queued data and releases the sinks' resources. Setting NULL again on a
    // stopped pipeline does no harm, so the destructor calls this unconditionally.
    if (m_pipeline)
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
}
