#pragma once

#include "playback/builder/MarkerSink.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

// One jump point of the marker strip. Entry 0 is the user's own position marker.
struct MarkerEntry {
    bool Ready = false; // queued into the engine (song markers) or set while playing (entry 0)
    QString Caption;    // "k." and the text, shortened to fit a button
    QString Text;       // the whole text, proper-cased and trimmed
    int Bar = 1;
    int Beat = 1;
    qint64 Time = 0; // ms
};

// What one button of the strip shows. Button 0 is "Index"; buttons 1..11 show markers
// MarkerPage + 1 .. MarkerPage + 11.
struct MarkerButton {
    QString caption;
    QString toolTip;
    bool enabled = false;
    bool highlighted = false; // the current marker
};

// The song's markers and the state of the marker strip, without widgets: the entries, the
// rules of adding one, the page of buttons shown, the current and the loop marker. The strip
// widgets show what this holds and repaint when `changed` is called.
class MarkerList : public MarkerSink {
public:
    static constexpr int LastButton = 11;
    static constexpr int LoopOff = -20000;
    // Button 1 less this many twips is the room for a caption.
    static constexpr int CaptionMargin = 120;

    // The width of a caption in the strip's font, in twips; unset: every caption fits.
    std::function<int(const QString &)> captionWidth;
    int buttonWidth = 0; // marker button 1, twips
    // Called after every change of what the strip shows.
    std::function<void()> changed;

    MarkerList();

    // ---- MarkerSink ----
    // index -1 appends, 0 sets the position marker, k > 0 sets marker k. Returns the number
    // used, 0 when refused.
    int AddMarker(const QString &text, int bar, int beat, qint64 time, int index) override;
    int MarkerCount() const override { return LastMarker(); }
    MarkerSink::Marker MarkerAt(int k) const override;
    void SetMarkerTime(int k, qint64 time) override;
    // Empties the strip for a new song.
    void ShowMarkers() override;
    void SetMarkerReady(int k, bool ready) override;

    // ---- entries ----
    int LastMarker() const { return int(m_markers.size()) - 1; }
    const MarkerEntry &entry(int k) const { return m_markers.at(k); }
    // Marker k exists and may be jumped to.
    bool canJumpTo(int k) const;

    // ---- paging ----
    int MarkerPage = 0;
    int MarkerButtonsShown = LastButton;
    int CurrentMarker = 0;
    int LoopMarker = 0;

    const MarkerButton &button(int i) const { return m_buttons.at(size_t(i)); }
    bool prevEnabled() const { return m_prevEnabled; }
    bool nextEnabled() const { return m_nextEnabled; }
    // Shows markers MarkerPage + 1 .. on the buttons and sets the scroll buttons.
    void ShowMarkerPage();
    void NextMarkerPage();
    void PreviousMarkerPage();
    // The strip fits `shown` buttons now.
    void setButtonsShown(int shown);
    // Makes marker n current and scrolls so that it is shown.
    void scrollTo(int n);
    // Scrolls so that marker n is on a button, makes it current and returns that button
    // (0 for the position marker).
    int buttonForMarker(int n);

    // ---- section loop (the chkLoop box) ----
    bool loopEnabled() const { return m_loopEnabled; }
    bool loopOn() const { return m_loopOn; }
    // The box's value changed: the loop takes the current marker, or ends.
    void setLoop(bool on);

private:
    QString toolTipOf(int k) const;
    void notify();

    QList<MarkerEntry> m_markers;
    std::array<MarkerButton, LastButton + 1> m_buttons;
    bool m_prevEnabled = false;
    bool m_nextEnabled = false;
    bool m_loopEnabled = false;
    bool m_loopOn = false;
};
