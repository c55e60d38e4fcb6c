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
};
