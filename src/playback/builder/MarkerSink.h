#pragma once

#include <QString>
#include <QtGlobal>

// The song's marker list as the event table builder fills it. Implemented by the player
// window's marker list.
class MarkerSink {
public:
    struct Marker {
        QString text;
        int bar = 0;
        int beat = 0;
        qint64 time = 0; // ms
    };

    virtual ~MarkerSink() = default;
    // Adds a marker (index -1 appends) and returns its number; 0 when refused.
    virtual int AddMarker(const QString &text, int bar, int beat, qint64 time, int index) = 0;
    virtual int MarkerCount() const = 0;
    // Marker k, 1-based.
    virtual Marker MarkerAt(int k) const = 0;
    virtual void SetMarkerTime(int k, qint64 time) = 0;

    // What the player's output and pump do with the markers; plain defaults do nothing.
    // Shows the marker buttons of the markers now in the list.
    virtual void ShowMarkers() {}
    // The marker's event has been queued: a jump to it can be made.
    virtual void SetMarkerReady(int k, bool ready) { (void)k, (void)ready; }
    // A marker notice of the engine came (TimerMarker): -code is the marker reached.
    virtual void TimerMarker_Timer(qint32 engineMarkerCode) { (void)engineMarkerCode; }
};
