/*
 * Defines a GstBaseSrc subclass, registered under its own element name and URI scheme, that reads
 * local files through GuardedFile. setUri maps a URI of the scheme to a local path, start opens
 * the file, fill reads byte ranges on the streaming thread and stop drops the file, while unlock
 * and unlockStop cancel and resume a wait so a flush ends a stalled read. Each element keeps its
 * uri, path and file in a heap SourceState guarded by its mutex, made in init and deleted in
 * finalize. Each read in progress is recorded in a process-wide multiset of start times, which
 * aReadWaitsLongerThan checks.
 */
#include "platform/media/GuardedFileSource.h"

#include "platform/guarded/GuardedFile.h"
#include "platform/guarded/ReadTimeLimit.h"

#include <QFile>

#include <gst/base/gstbasesrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

namespace {

// The URI scheme the element handles: urlOf builds addresses with it and pathOf accepts only it.
constexpr char Scheme[] = "guardedfile";
constexpr char ElementName[] = "zelvioguardedfilesrc";

// An element's own part, against unlock() called from another thread while the element starts
// or stops.
struct SourceState {
    std::mutex mutex;
    QByteArray uri;
    QByteArray path;
    std::unique_ptr<GuardedFile> file; // while started
};

// The local path that `uri` names, empty when it is not one of the source's.
QByteArray pathOf(const gchar *uri)
{
    QUrl url(QString::fromUtf8(uri));
    if (url.scheme() != QLatin1String(Scheme))
        return {};
    url.setScheme(QStringLiteral("file"));
    return QFile::encodeName(url.toLocalFile());
}

// The reads of every source under way, each by when it started.
class ReadsUnderWay {
public:
    using Clock = std::chrono::steady_clock;

    static ReadsUnderWay &instance()
    {
        static auto *reads = new ReadsUnderWay; // a streaming thread may read at exit
        return *reads;
    }
    // A multiset allows equal start times; the returned iterator names this entry, so remove()
    // erases exactly it and not another read that started at the same instant.
    std::multiset<Clock::time_point>::iterator add()
    {
        const std::lock_guard lock(m_mutex);
        return m_starts.insert(Clock::now());
    }
    void remove(std::multiset<Clock::time_point>::iterator read)
    {
        const std::lock_guard lock(m_mutex);
        m_starts.erase(read);
    }
    bool anyLongerThan(std::chrono::milliseconds ms) const
    {
        const std::lock_guard lock(m_mutex);
        // The multiset is ordered, so begin() is the oldest read: reads started 3 s and 1 s ago,
        // with ms 2000, give true.
        return !m_starts.empty() && Clock::now() - *m_starts.begin() > ms;
    }

private:
    mutable std::mutex m_mutex;
    std::multiset<Clock::time_point> m_starts;
};

// One read, known to ReadsUnderWay for its life.
class ReadUnderWay {
public:
    // Registered on construction and removed on destruction, so a read that ends on any path
    // leaves no entry behind.
    ReadUnderWay() : m_read(ReadsUnderWay::instance().add()) {}
    ~ReadUnderWay() { ReadsUnderWay::instance().remove(m_read); }
    ReadUnderWay(const ReadUnderWay &) = delete;
    ReadUnderWay &operator=(const ReadUnderWay &) = delete;

private:
    std::multiset<ReadsUnderWay::Clock::time_point>::iterator m_read;
};

} // namespace

// The GObject instance: GstBaseSrc comes first, so pointers to the two convert both ways. GObject
// runs no C++ constructors, so the C++ state lives behind a pointer made with new in init.
struct ZelvioGuardedFileSrc {
    GstBaseSrc parent;
    SourceState *state;
};

struct ZelvioGuardedFileSrcClass {
    GstBaseSrcClass parent_class;
};

static void zelvio_guarded_file_src_uri_handler_init(gpointer iface, gpointer);

// Defines the GType and the parent-class pointer that finalize chains to, and adds the URI handler
// interface so the framework can pick the element for URIs of the scheme.
G_DEFINE_TYPE_WITH_CODE(ZelvioGuardedFileSrc, zelvio_guarded_file_src, GST_TYPE_BASE_SRC,
                        G_IMPLEMENT_INTERFACE(GST_TYPE_URI_HANDLER,
                                              zelvio_guarded_file_src_uri_handler_init))

namespace {

SourceState &stateOf(gpointer element)
{
    return *static_cast<ZelvioGuardedFileSrc *>(element)->state;
}

gboolean start(GstBaseSrc *source)
{
    // The path is copied under the lock and the open runs without it, so a slow open does not hold
    // the mutex that getSize, unlock and setUri take; the file is stored only once it has opened.
    SourceState &state = stateOf(source);
    QByteArray path;
    {
        const std::lock_guard lock(state.mutex);
        path = state.path;
    }
    auto file = std::make_unique<GuardedFile>();
    const GuardedFile::Result opened = file->open(path);
    // Each failure posts an element error and returns FALSE, which fails the state change; ENOENT
    // gets NOT_FOUND so a missing file is told apart from other open errors.
    switch (opened.status) {
    case GuardedFile::Status::Done:
        break;
    case GuardedFile::Status::NotAFile:
        GST_ELEMENT_ERROR(source, RESOURCE, OPEN_READ, ("Not a regular file: %s", path.data()),
                          (nullptr));
        return FALSE;
    case GuardedFile::Status::Stalled:
        GST_ELEMENT_ERROR(
            source, RESOURCE, OPEN_READ,
            ("The file did not answer within %d s: %s", guardedReadTimeLimit() / 1000, path.data()),
            (nullptr));
        return FALSE;
    default:
        if (opened.error == ENOENT)
            GST_ELEMENT_ERROR(source, RESOURCE, NOT_FOUND, ("No such file: %s", path.data()),
                              (nullptr));
        else
            GST_ELEMENT_ERROR(source, RESOURCE, OPEN_READ,
                              ("%s: %s", std::strerror(opened.error), path.data()), (nullptr));
        return FALSE;
    }
    const std::lock_guard lock(state.mutex);
    state.file = std::move(file);
    return TRUE;
}

gboolean stop(GstBaseSrc *source)
{
    SourceState &state = stateOf(source);
    const std::lock_guard lock(state.mutex);
    // Destroying the GuardedFile closes it; from here getSize fails and unlock and unlockStop do
    // nothing.
    state.file.reset();
    return TRUE;
}

gboolean getSize(GstBaseSrc *source, guint64 *size)
{
    SourceState &state = stateOf(source);
    const std::lock_guard lock(state.mutex);
    // Before start or after stop there is no open file and hence no size; FALSE tells the base
    // class the size is unknown.
    if (!state.file)
        return FALSE;
    *size = guint64(state.file->size());
    return TRUE;
}

gboolean isSeekable(GstBaseSrc *)
{
    // Each read names its own offset, so any position can be served; a seek only changes the
    // offsets passed to fill.
    return TRUE;
}

// The streaming thread's read (the window's own while the framework finds the type of a new
// song). The file stays while it runs: the element stops only after a flush has ended it.
GstFlowReturn fill(GstBaseSrc *source, guint64 offset, guint length, GstBuffer *buffer)
{
    GuardedFile *file = stateOf(source).file.get();
    GstMapInfo map;
    // Mapped for writing, so the read goes straight into the buffer's memory.
    if (!file || !gst_buffer_map(buffer, &map, GST_MAP_WRITE))
        return GST_FLOW_ERROR;
    GuardedFile::Result read;
    {
        // The inner scope limits the registration to the read itself, so aReadWaitsLongerThan
        // counts only time spent waiting on the file.
        const ReadUnderWay underWay;
        read = file->read(qint64(offset), reinterpret_cast<char *>(map.data), qint64(length));
    }
    gst_buffer_unmap(buffer, &map);
    switch (read.status) {
    case GuardedFile::Status::Done:
        // A completed read of zero bytes means the offset is at or past the end of the file,
        // reported as end-of-stream.
        if (read.bytes == 0)
            return GST_FLOW_EOS;
        // A short read shrinks the buffer to what was read, and the offsets record the byte range:
        // offset 4096 with 1000 bytes read gives an end of 5096.
        gst_buffer_resize(buffer, 0, gssize(read.bytes));
        GST_BUFFER_OFFSET(buffer) = offset;
        GST_BUFFER_OFFSET_END(buffer) = offset + guint64(read.bytes);
        return GST_FLOW_OK;
    case GuardedFile::Status::Cancelled:
        // A read cancelled by unlock() returns FLUSHING, which the base class treats as a flush,
        // not an error, so no message is posted.
        return GST_FLOW_FLUSHING;
    case GuardedFile::Status::Stalled:
        GST_ELEMENT_ERROR(source, RESOURCE, READ,
                          ("The file did not answer within %d s", guardedReadTimeLimit() / 1000),
                          (nullptr));
        return GST_FLOW_ERROR;
    default:
        GST_ELEMENT_ERROR(source, RESOURCE, READ, ("%s", std::strerror(read.error)), (nullptr));
        return GST_FLOW_ERROR;
    }
}

// Calls `act` on the element's file while it is started.
void withFile(GstBaseSrc *source, void (GuardedFile::*act)())
{
    // The lock is held for the whole call, so stop() cannot destroy the file while it is being
    // cancelled or resumed.
    SourceState &state = stateOf(source);
    const std::lock_guard lock(state.mutex);
    if (state.file)
        (state.file.get()->*act)();
}

// The base class calls this from another thread when a flush or a state change begins; cancelling
// makes a fill blocked in its read come back as Cancelled.
gboolean unlock(GstBaseSrc *source)
{
    withFile(source, &GuardedFile::cancel);
    return TRUE;
}

// Called when the flush is over, so later reads wait for the file normally again.
gboolean unlockStop(GstBaseSrc *source)
{
    withFile(source, &GuardedFile::resume);
    return TRUE;
}

void finalize(GObject *object)
{
    // Frees the SourceState made in init, then chains to the parent's finalize.
    delete static_cast<ZelvioGuardedFileSrc *>(static_cast<gpointer>(object))->state;
    G_OBJECT_CLASS(zelvio_guarded_file_src_parent_class)->finalize(object);
}

GstURIType uriType(GType)
{
    return GST_URI_SRC;
}

const gchar *const *uriProtocols(GType)
{
    static const gchar *const protocols[] = {Scheme, nullptr};
    return protocols;
}

gchar *getUri(GstURIHandler *handler)
{
    SourceState &state = stateOf(handler);
    const std::lock_guard lock(state.mutex);
    // Returns a new copy that the caller frees; null until a URI has been set.
    return state.uri.isEmpty() ? nullptr : g_strdup(state.uri.constData());
}

gboolean setUri(GstURIHandler *handler, const gchar *uri, GError **error)
{
    // Refused in PAUSED and PLAYING, when a file from the old path may be open; in NULL or READY
    // the next start opens the new path.
    if (GST_STATE(handler) == GST_STATE_PLAYING || GST_STATE(handler) == GST_STATE_PAUSED) {
        g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_STATE,
                    "The address cannot change while the source runs");
        return FALSE;
    }
    const QByteArray path = pathOf(uri);
    // A URI of another scheme, or one without a local path, is refused and leaves the previous uri
    // and path in place.
    if (path.isEmpty()) {
        g_set_error(error, GST_URI_ERROR, GST_URI_ERROR_BAD_URI, "Not a local file: %s", uri);
        return FALSE;
    }
    SourceState &state = stateOf(handler);
    const std::lock_guard lock(state.mutex);
    state.uri = uri;
    state.path = path;
    return TRUE;
}

} // namespace

static void zelvio_guarded_file_src_uri_handler_init(gpointer iface, gpointer)
{
    auto *handler = static_cast<GstURIHandlerInterface *>(iface);
    handler->get_type = uriType;
    handler->get_protocols = uriProtocols;
    handler->get_uri = getUri;
    handler->set_uri = setUri;
}

static void zelvio_guarded_file_src_class_init(ZelvioGuardedFileSrcClass *klass)
{
    G_OBJECT_CLASS(klass)->finalize = finalize;
    GstElementClass *element = GST_ELEMENT_CLASS(klass);
    // One always-present src pad with any caps: the element produces plain bytes.
    static GstStaticPadTemplate output =
        GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
    gst_element_class_add_static_pad_template(element, &output);
    gst_element_class_set_static_metadata(element, "Guarded file source", "Source/File",
                                          "Reads a local file away from the thread that waits",
                                          "Zelvio");
    GstBaseSrcClass *base = GST_BASE_SRC_CLASS(klass);
    base->start = start;
    base->stop = stop;
    base->get_size = getSize;
    base->is_seekable = isSeekable;
    base->fill = fill;
    base->unlock = unlock;
    base->unlock_stop = unlockStop;
}

static void zelvio_guarded_file_src_init(ZelvioGuardedFileSrc *source)
{
    source->state = new SourceState;
    // Byte format makes the base class pass byte offsets and lengths to fill and take the stream's
    // length from getSize.
    gst_base_src_set_format(GST_BASE_SRC(source), GST_FORMAT_BYTES);
}

void GuardedFileSource::registerWithFramework()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Registered with no plug-in and at primary rank; call_once makes repeated calls harmless.
        gst_element_register(nullptr, ElementName, GST_RANK_PRIMARY,
                             zelvio_guarded_file_src_get_type());
    });
}

QUrl GuardedFileSource::urlOf(const QString &path)
{
    // Building a file URL first percent-encodes the path, and only the scheme is then swapped, so
    // pathOf reverses it exactly.
    QUrl url = QUrl::fromLocalFile(path);
    url.setScheme(QLatin1String(Scheme));
    return url;
}

bool GuardedFileSource::aReadWaitsLongerThan(std::chrono::milliseconds ms)
{
    return ReadsUnderWay::instance().anyLongerThan(ms);
}
