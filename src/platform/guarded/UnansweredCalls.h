#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

class PendingCall;

// The guarded calls that their callers stopped waiting for before they answered, in one
// registry for every road that reaches files that may stall: a song's read and a folder's look
// (GuardedLook), a media file's open and reads (GuardedFile) and a song database's file calls
// (GuardedCall). A call stays here until it answers.
//
// A call waited for its whole read time limit is given up, and leaves its place unanswered
// meanwhile: on a server's file system every path of it, by whatever road (another mount point
// of the share, a symbolic link on a local disk that leads onto it), as a call there would
// only wait on the same server again; on a local disk the path it led to and the paths below
// it. A call its caller merely stopped waiting for (a media read that a flush ended, a song
// database's call the window would not wait for) leaves nothing unanswered at first: the next
// call at its path waits for it instead of starting another. Once it has gone unanswered for
// the read time limit since it started, whether anyone waits for it or not, it counts as given
// up.
class UnansweredCalls {
public:
    // Keeps `call` until it answers; `givenUp` leaves its place unanswered meanwhile. A call
    // already kept is only given up, when asked.
    static void keep(const std::shared_ptr<PendingCall> &call, bool givenUp);
    // The call kept at exactly `path`, if one is.
    static std::shared_ptr<PendingCall> at(const QByteArray &path);
    // Every call kept at exactly `path`.
    static std::vector<std::shared_ptr<PendingCall>> allAt(const QByteArray &path);
    // True while `path` lies where a call was given up that has not answered.
    static bool unanswered(const QByteArray &path);
    // True while `path` lies where a kept call, given up or not, has not answered: a call there
    // now would most likely wait on the same server.
    static bool outstanding(const QByteArray &path);
    // True when `path` lies on a server's file system that no given-up call leaves unanswered.
    static bool onAnsweringServer(const QByteArray &path);

    // `call` has answered.
    static void forget(const PendingCall &call);
};
