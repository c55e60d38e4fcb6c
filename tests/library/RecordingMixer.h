#pragma once

#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/SharedState.h"
#include "support/fakes/FakeMixer.h"
#include "support/fakes/FakeNeighbours.h"

#include <QMap>

// The mixer's controls that the song parameters set, as a host would see them: the melody
// button's tool tip, the switch colours, the program labels, the channel volume sliders (with
// whether the strip was on when set).
class RecordingMixer : public FakeMixer {
public:
    using FakeMixer::FakeMixer;

    void setMelodyToolTip(const QString &text) override { melodyToolTip = text; }
    void setChannelButtonColour(int channel, int colour) override { colours[channel] = colour; }
    void setProgramLabel(int channel, const QString &text) override
    {
        programLabels[channel] = text;
    }
    void setChannelVolume(int channel, int value) override
    {
        channelVolumes[channel] = value;
        stripOnWhenSet[channel] = neighbours().channels->channelOn(channel);
    }

    QString melodyToolTip;
    QMap<int, int> colours;
    QMap<int, QString> programLabels;
    QMap<int, int> channelVolumes;
    QMap<int, bool> stripOnWhenSet;
};
