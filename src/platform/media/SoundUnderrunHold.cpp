#include "platform/media/SoundUnderrunHold.h"

#include "platform/media/SoundOutputElement.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// What the queue must hold before a held song plays on: enough that a source that gives its
// blocks one by one (a busy machine) does not run it dry again at once.
constexpr guint64 ResumeLevelNs = 300 * GST_MSECOND;
constexpr char FeedKey[] = "zelvio-sound-feed";

std::atomic<unsigned> &playerPauses()
{
    static std::atomic<unsigned> pauses{0};
    return pauses;
}

// A queue's part in the hold; its streaming thread and the framework's threads share it.
struct QueueFeed {
    std::atomic<int> feedsSound{-1};  // -1 not known yet
    std::atomic<bool> flowing{false}; // a block has gone out since the start or the last flush
    std::atomic<bool> wanted{false};  // the queue is dry and the song should be held
    std::mutex settling;              // one change of the pipeline's state at a time
    bool held = false;                // the pipeline was paused here, and not yet played on
    unsigned pausesAtHold = 0;
};

QueueFeed *feedOf(GstElement *queue)
{
    return static_cast<QueueFeed *>(g_object_get_data(G_OBJECT(queue), FeedKey));
}

// Follows the blocks from `queue` down to the element that ends their way: a sound output, or
// not. Only elements with one way out are followed (convert, resample, volume).
bool feedsSoundOutput(GstElement *queue)
{
    GstPad *pad = gst_element_get_static_pad(queue, "src");
    for (int hop = 0; pad && hop < 16; ++hop) {
        GstPad *peer = gst_pad_get_peer(pad);
        gst_object_unref(pad);
        pad = nullptr;
        if (!peer)
            return false;
        // Into a bin by its ghost pad: on to what the ghost pad stands for.
        while (GST_IS_GHOST_PAD(peer)) {
            GstPad *target = gst_ghost_pad_get_target(GST_GHOST_PAD(peer));
            gst_object_unref(peer);
            if (!target)
                return false;
            peer = target;
        }
        GstElement *next = gst_pad_get_parent_element(peer);
        gst_object_unref(peer);
        if (!next)
            return false;
        if (GST_OBJECT_FLAG_IS_SET(next, GST_ELEMENT_FLAG_SINK)) {
            const bool sound = isSoundOutputElement(next);
            gst_object_unref(next);
            return sound;
        }
        if (next->numsrcpads == 1)
            pad = gst_element_get_static_pad(next, "src");
        gst_object_unref(next);
    }
    if (pad)
        gst_object_unref(pad);
    return false;
}

GstElement *pipelineOf(GstElement *element)
{
    GstObject *top = GST_OBJECT(gst_object_ref(element));
    while (GstObject *parent = gst_object_get_parent(top)) {
        gst_object_unref(top);
        top = parent;
    }
    if (GST_IS_PIPELINE(top))
        return GST_ELEMENT(top);
    gst_object_unref(top);
    return nullptr;
}

// Brings the pipeline to what the queue wants: held while it is dry, playing once it has
// enough again. Off the streaming thread, which a change of state must never be made from.
void settle(GstElement *queue, gpointer)
{
    QueueFeed *feed = feedOf(queue);
    GstElement *pipeline = pipelineOf(queue);
    if (!feed || !pipeline) {
        if (pipeline)
            gst_object_unref(pipeline);
        return;
    }
    const std::lock_guard lock(feed->settling);
    if (feed->wanted && !feed->held) {
        // Only a song that plays is held: not one that starts, seeks, pauses or stops.
        if (GST_STATE(pipeline) == GST_STATE_PLAYING &&
            GST_STATE_TARGET(pipeline) == GST_STATE_PLAYING) {
            feed->held = true;
            feed->pausesAtHold = playerPauses().load();
            gst_element_set_state(pipeline, GST_STATE_PAUSED);
        }
    } else if (!feed->wanted && feed->held) {
        feed->held = false;
        // A song the player paused or stopped meanwhile stays as the player left it.
        if (GST_STATE_TARGET(pipeline) == GST_STATE_PAUSED &&
            feed->pausesAtHold == playerPauses().load())
            gst_element_set_state(pipeline, GST_STATE_PLAYING);
    }
    gst_object_unref(pipeline);
}

void settleLater(GstElement *queue)
{
    gst_element_call_async(queue, settle, nullptr, nullptr);
}

void onUnderrun(GstElement *queue, gpointer)
{
    QueueFeed *feed = feedOf(queue);
    // A queue empties before the first block and at each flush: no want of sound yet.
    if (!feed || !feed->flowing)
        return;
    if (feed->feedsSound < 0)
        feed->feedsSound = feedsSoundOutput(queue) ? 1 : 0;
    if (feed->feedsSound == 0 || feed->wanted.exchange(true))
        return;
    // The queue hands nothing on until it holds enough (the threshold is read again after
    // this signal) or has the media's end.
    g_object_set(queue, "min-threshold-time", ResumeLevelNs, nullptr);
    settleLater(queue);
}

void onPushing(GstElement *queue, gpointer)
{
    QueueFeed *feed = feedOf(queue);
    if (!feed || !feed->wanted.exchange(false))
        return;
    g_object_set(queue, "min-threshold-time", guint64(0), nullptr);
    settleLater(queue);
}

GstPadProbeReturn noteFlow(GstPad *pad, GstPadProbeInfo *info, gpointer data)
{
    auto *feed = static_cast<QueueFeed *>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        feed->flowing = true;
        return GST_PAD_PROBE_OK;
    }
    GstEvent *event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_FLUSH_STOP)
        return GST_PAD_PROBE_OK;
    // A seek, a stop or the next song: what the queue waited for is gone, and a song held
    // here plays on (or stays as the player left it) once the queue has its new blocks.
    feed->flowing = false;
    if (feed->wanted.exchange(false)) {
        if (GstElement *queue = gst_pad_get_parent_element(pad)) {
            g_object_set(queue, "min-threshold-time", guint64(0), nullptr);
            settleLater(queue);
            gst_object_unref(queue);
        }
    }
    return GST_PAD_PROBE_OK;
}

} // namespace

bool SoundUnderrunHold::isQueue(GstElement *element)
{
    return std::strcmp(G_OBJECT_TYPE_NAME(element), "GstQueue") == 0;
}

void SoundUnderrunHold::watch(GstElement *queue)
{
    if (feedOf(queue))
        return;
    auto *feed = new QueueFeed;
    g_object_set_data_full(G_OBJECT(queue), FeedKey, feed,
                           [](gpointer data) { delete static_cast<QueueFeed *>(data); });
    g_signal_connect(queue, "underrun", G_CALLBACK(onUnderrun), nullptr);
    g_signal_connect(queue, "pushing", G_CALLBACK(onPushing), nullptr);
    if (GstPad *src = gst_element_get_static_pad(queue, "src")) {
        gst_pad_add_probe(src,
                          GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER |
                                          GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                          GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                          noteFlow, feed, nullptr);
        gst_object_unref(src);
    }
}

void SoundUnderrunHold::playerPaused()
{
    ++playerPauses();
}
