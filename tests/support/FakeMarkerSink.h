/*
 * Keeps markers in a list and numbers them from 1, as positions in that list.
 */
#pragma once

#include "playback/builder/MarkerSink.h"

#include <QList>

// A plain marker list.
class FakeMarkerSink : public MarkerSink {
public:
    // Returns the new marker's number, which is the list size after appending, e.g. 1 for the
    // first marker.
    int AddMarker(const QString &text, int bar, int beat, qint64 time, int index) override
    {
        Q_UNUSED(index);
        markers.append({text, bar, beat, time});
        return int(markers.size());
    }
    int MarkerCount() const override { return int(markers.size()); }
    // Marker k is list entry k-1; a number outside the list gives a default `Marker`.
    Marker MarkerAt(int k) const override { return markers.value(k - 1); }
    void SetMarkerTime(int k, qint64 time) override { markers[k - 1].time = time; }

    QList<Marker> markers;
};
