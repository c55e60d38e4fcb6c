#pragma once

#include "core/neighbours/PlayerServices.h"
#include "playback/player/PlayerControls.h"

#include <QString>

#include <array>

// The controls of the player's window as the song player drives them: the transport buttons,
// the position slider, the error and table marks, the time and bar displays, the mode boxes
// and their lamps. Implemented by frmPlay; without a window the player keeps them in a
// PlainPlayerView.
class SongPlayerView {
public:
    using Control = PlayerControls::Control;
    using CheckBox = PlayerServices::CheckBox;

    virtual ~SongPlayerView() = default;

    virtual bool isEnabled(Control control) const = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;
    // The slider's value without a seek.
    virtual void setSliOutValue(int value) = 0;
    virtual int sliOutValue() const = 0;
    // The slider's value as a user's move: its change handler seeks.
    virtual void moveSlider(int value) = 0;
    virtual QString lblErroreText() const = 0;
    virtual void setLblErrore(const QString &text) = 0;
    virtual void setPicTime(int index, const QString &text) = 0;
    virtual void setPicBar(int index, const QString &text) = 0;
    // The colour of the bar display 1 (0x00BBGGRR).
    virtual void setPicBarColour(long colour) = 0;
    virtual void setLblWarnEnabled(bool enabled) = 0;

    // The mode boxes: ticking one with a new value runs its click handler.
    virtual bool boxTicked(CheckBox box) const = 0;
    virtual void setBoxTicked(CheckBox box, bool ticked) = 0;
    // chKAll's value without its handler, and its enabled state.
    virtual void setAllBoxQuietly(bool ticked) = 0;
    virtual void setAllBoxEnabled(bool enabled) = 0;
    // A mode lamp (PlayModes::Lamp) in a palette colour.
    virtual void setLamp(int lamp, int paletteColour) = 0;

    // The window goes into the main frame and takes its captions.
    virtual void loadWindow() = 0;
    virtual double markerStripHeight() const = 0;
    virtual void setMarkerFont(const QString &family) = 0;
};

// The player's controls as plain values, for a player without a window.
class PlainPlayerView : public SongPlayerView {
public:
    bool isEnabled(Control control) const override { return enabled[std::size_t(control)]; }
    void setEnabled(Control control, bool on) override { enabled[std::size_t(control)] = on; }
    void setSliOutValue(int value) override { slider = value; }
    int sliOutValue() const override { return slider; }
    void moveSlider(int value) override { slider = value; }
    QString lblErroreText() const override { return error; }
    void setLblErrore(const QString &text) override { error = text; }
    void setPicTime(int index, const QString &text) override { setDisplay(time, index, text); }
    void setPicBar(int index, const QString &text) override { setDisplay(bar, index, text); }
    void setPicBarColour(long) override {}
    void setLblWarnEnabled(bool on) override { tableComplete = on; }
    bool boxTicked(CheckBox box) const override { return boxes[std::size_t(box)]; }
    void setBoxTicked(CheckBox box, bool ticked) override { boxes[std::size_t(box)] = ticked; }
    void setAllBoxQuietly(bool ticked) override { boxes[PlayerServices::chKAll] = ticked; }
    void setAllBoxEnabled(bool) override {}
    void setLamp(int, int) override {}
    void loadWindow() override {}
    double markerStripHeight() const override { return 0; }
    void setMarkerFont(const QString &) override {}

    std::array<bool, 7> enabled{true, false, false, false, false, false, false}; // cmdPlay on
    std::array<bool, 3> boxes{};
    int slider = 0;
    QString error;
    std::array<QString, 2> time, bar;
    bool tableComplete = false;

private:
    static void setDisplay(std::array<QString, 2> &display, int index, const QString &text)
    {
        if (index >= 1 && index <= 2)
            display[std::size_t(index - 1)] = text;
    }
};
