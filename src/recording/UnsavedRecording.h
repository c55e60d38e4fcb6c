#pragma once

// A finished recording that waits in its work file, and the rule that keeps it there: the work
// file may go only once a copy of it has been saved, the host has chosen to drop it, or the
// host records over it. A save that fails keeps the recording, and the next save asks for a
// file instead of trying the automatic place again (on a full disk it would fail the same way).
class UnsavedRecording {
public:
    // Stop or the end of a capture left a recording in the work file. `automaticPlaceUsable`
    // false: the work file's disk ran full, so the automatic place is not tried for it.
    void finished(bool automaticPlaceUsable = true)
    {
        m_waiting = true;
        m_automaticPlaceUsable = automaticPlaceUsable;
    }
    bool waiting() const { return m_waiting; }
    // Whether a save takes the automatic file without asking: with automatic saving (`capSave`
    // 3 or more), until a save of this recording has failed.
    bool savesAutomatically(int capSave) const { return capSave >= 3 && m_automaticPlaceUsable; }
    // A save of the waiting recording failed, or its disk ran full: the program has told the
    // host it is kept, so a new recording does not simply take its place.
    bool keptAfterFailure() const { return m_waiting && !m_automaticPlaceUsable; }

    // A copy exists now: the work file may go.
    void saved() { m_waiting = false; }
    // No copy was made: the recording stays, and the next save asks where to put it.
    void saveFailed() { m_automaticPlaceUsable = false; }
    // The host chose to let the recording go, recorded over it, or a setting says to drop it
    // unasked.
    void dropped() { m_waiting = false; }

private:
    bool m_waiting = false;
    bool m_automaticPlaceUsable = true;
};
