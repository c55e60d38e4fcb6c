#include "platform/media/PipelineHooks.h"

#include "platform/media/SoundOutputElement.h"
#include "platform/media/SoundUnderrunHold.h"

#include <gst/gst.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

using SteadyClock = std::chrono::steady_clock;
// How long a sound output's error is remembered for the player's own report of it, which comes
// a turn of the player's event loop later.
constexpr auto ErrorMemory = std::chrono::seconds(5);
constexpr char WatchedMark[] = "zelvio-errors-watched";

struct SoundOutputErrors {
    std::mutex mutex;
    std::deque<std::pair<QString, SteadyClock::time_point>> recent;

    void forgetOld(SteadyClock::time_point now)
    {
        while (!recent.empty() && now - recent.front().second > ErrorMemory)
            recent.pop_front();
    }
};

SoundOutputErrors &soundOutputErrors()
{
    static auto *errors = new SoundOutputErrors; // a streaming thread may post at exit
    return *errors;
}

void onSyncError(GstBus *, GstMessage *message, gpointer)
{
    GstObject *source = GST_MESSAGE_SRC(message);
    if (!source || !GST_IS_ELEMENT(source) || !isSoundOutputElement(GST_ELEMENT(source)))
        return;
    GError *error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    if (!error)
        return;
    const QString text = QString::fromUtf8(error->message);
    g_error_free(error);
    SoundOutputErrors &errors = soundOutputErrors();
    const std::lock_guard lock(errors.mutex);
    const auto now = SteadyClock::now();
    errors.forgetOld(now);
    errors.recent.emplace_back(text, now);
}

// The pipeline's bus tells us of its errors as they are posted, beside the player's own handler.
void watchErrorsOf(GstElement *bin)
{
    GstObject *top = GST_OBJECT(gst_object_ref(bin));
    while (GstObject *parent = gst_object_get_parent(top)) {
        gst_object_unref(top);
        top = parent;
    }
    if (GST_IS_PIPELINE(top) && !g_object_get_data(G_OBJECT(top), WatchedMark)) {
        g_object_set_data(G_OBJECT(top), WatchedMark, GINT_TO_POINTER(1));
        GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(top));
        gst_bus_enable_sync_message_emission(bus);
        g_signal_connect(bus, "sync-message::error", G_CALLBACK(onSyncError), nullptr);
        gst_object_unref(bus);
    }
    gst_object_unref(top);
}

// A seek to a place on to the end: the same seek with no place to stop (we never play backwards).
GstPadProbeReturn seekOnToTheEnd(GstPad *, GstPadProbeInfo *info, gpointer)
{
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_SEEK)
        return GST_PAD_PROBE_OK;
    gdouble rate = 1.0;
    GstFormat format = GST_FORMAT_UNDEFINED;
    GstSeekFlags flags = GST_SEEK_FLAG_NONE;
    GstSeekType startType = GST_SEEK_TYPE_NONE, stopType = GST_SEEK_TYPE_NONE;
    gint64 start = 0, stop = 0;
    gst_event_parse_seek(event, &rate, &format, &flags, &startType, &start, &stopType, &stop);
    if (rate <= 0 || stopType == GST_SEEK_TYPE_NONE)
        return GST_PAD_PROBE_OK;
    GstEvent *onward =
        gst_event_new_seek(rate, format, flags, startType, start, GST_SEEK_TYPE_NONE, -1);
    gst_event_set_seqnum(onward, gst_event_get_seqnum(event));
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = onward;
    return GST_PAD_PROBE_OK;
}

void seekWithoutStop(GstElement *sink)
{
    GstPad *pad = gst_element_get_static_pad(sink, "sink");
    if (!pad)
        return;
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, seekOnToTheEnd, nullptr, nullptr);
    gst_object_unref(pad);
}

// Sees every element added to a bin. After a seek on a busy machine the PulseAudio output's
// clock can read far ahead and stay so for the rest of the song; corrected against it, every
// block looks late and is dropped, and the song plays on in silence with its position moving.
gboolean onElementAdded(GSignalInvocationHint *, guint count, const GValue *values, gpointer)
{
    if (count < 2)
        return TRUE;
    auto *bin = static_cast<GstElement *>(g_value_get_object(&values[0]));
    auto *element = static_cast<GstElement *>(g_value_get_object(&values[1]));
    if (bin && GST_IS_ELEMENT(bin))
        watchErrorsOf(bin);
    if (element && GST_IS_ELEMENT(element) && SoundUnderrunHold::isQueue(element))
        SoundUnderrunHold::watch(element);
    if (!element || !GST_IS_ELEMENT(element) ||
        !GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_SINK) || GST_IS_BIN(element))
        return TRUE;
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(element), "slave-method"))
        gst_util_set_object_arg(G_OBJECT(element), "slave-method", "none");
    seekWithoutStop(element);
    return TRUE; // kept for the elements added later
}

} // namespace

void PipelineHooks::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gpointer bins = g_type_class_ref(GST_TYPE_BIN); // its signals exist from here
        g_signal_add_emission_hook(g_signal_lookup("element-added", GST_TYPE_BIN), 0,
                                   onElementAdded, nullptr, nullptr);
        g_type_class_unref(bins);
    });
}

bool PipelineHooks::soundOutputError(const QString &text)
{
    SoundOutputErrors &errors = soundOutputErrors();
    const std::lock_guard lock(errors.mutex);
    errors.forgetOld(SteadyClock::now());
    for (const auto &[recorded, at] : errors.recent)
        if (recorded == text)
            return true;
    return false;
}
