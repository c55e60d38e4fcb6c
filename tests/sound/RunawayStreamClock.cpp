/*
 * Stands in front of the PulseAudio client library's stream time query and cork call, passing each
 * on to the library's own function found once through dlsym with RTLD_NEXT. Every time read
 * records its stream's index in lastRead; runAwayAtUncork copies that index into atUncork, and a
 * later uncork of that stream arms runaway, while runAwayNow arms runaway at once. Successful
 * reads of the runaway stream then have their time overwritten with FarAhead and are counted.
 * Destruction disarms both targets, but lastRead keeps its value.
 */
#include "RunawayStreamClock.h"

#include <atomic>
#include <cstdint>

#include <dlfcn.h>

extern "C" {
struct pa_stream;
struct pa_operation;
using pa_usec_t = std::uint64_t;
using pa_stream_success_cb_t = void (*)(pa_stream *, int success, void *userdata);
int pa_stream_get_time(pa_stream *stream, pa_usec_t *usec);
pa_operation *pa_stream_cork(pa_stream *stream, int corked, pa_stream_success_cb_t done,
                             void *userdata);
}

namespace {

// Held by the three index atomics while they name no stream.
constexpr std::uint32_t NoStream = UINT32_MAX;
// What the library gave in a measured case: 4957811 hours.
constexpr pa_usec_t FarAhead = 17848120235223232ULL;

// Set on every time read, failed ones included, so it names the stream read most recently.
std::atomic<std::uint32_t> lastRead{NoStream};
std::atomic<std::uint32_t> atUncork{NoStream};
std::atomic<std::uint32_t> runaway{NoStream};
// Reset by the constructor.
std::atomic<int> farAheadReads{0};

template <typename Function> Function libraryOwn(const char *name)
{
    // RTLD_NEXT skips this executable's own definitions, so the library's function is found rather
    // than the wrapper calling itself.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::uint32_t indexOf(const pa_stream *stream)
{
    using GetIndex = std::uint32_t (*)(const pa_stream *);
    static const auto own = libraryOwn<GetIndex>("pa_stream_get_index");
    return own(stream);
}

} // namespace

// Found before the library's by the sound output's plug-in: this executable exports its symbols.
extern "C" int pa_stream_get_time(pa_stream *stream, pa_usec_t *usec)
{
    using GetTime = int (*)(pa_stream *, pa_usec_t *);
    static const auto own = libraryOwn<GetTime>("pa_stream_get_time");
    const int result = own(stream, usec);
    const std::uint32_t index = indexOf(stream);
    lastRead = index;
    // Failed reads and reads without an output pointer pass through unchanged.
    if (result == 0 && usec && index == runaway) {
        *usec = FarAhead;
        ++farAheadReads;
    }
    return result;
}

extern "C" pa_operation *pa_stream_cork(pa_stream *stream, int corked,
                                        pa_stream_success_cb_t done, void *userdata)
{
    using Cork = pa_operation *(*)(pa_stream *, int, pa_stream_success_cb_t, void *);
    static const auto own = libraryOwn<Cork>("pa_stream_cork");
    // Only an uncork (corked is 0) of the armed stream arms it; corking and other streams pass
    // straight through.
    if (!corked && indexOf(stream) == atUncork)
        runaway = atUncork.load();
    // Runaway is armed before the library uncorks, so time reads the uncork sets off already come
    // back far ahead.
    return own(stream, corked, done, userdata);
}

RunawayStreamClock::RunawayStreamClock()
{
    ::farAheadReads = 0;
}

RunawayStreamClock::~RunawayStreamClock()
{
    atUncork = NoStream;
    runaway = NoStream;
}

void RunawayStreamClock::runAwayAtUncork()
{
    // The intended stream's time must have been read just before, or another stream is armed.
    atUncork = lastRead.load();
}

void RunawayStreamClock::runAwayNow()
{
    runaway = lastRead.load();
}

int RunawayStreamClock::farAheadReads() const
{
    // The leading :: names the file's counter rather than this member function.
    return ::farAheadReads;
}
