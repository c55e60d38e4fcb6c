/*
 * Stands in for the player window in tests: each override stores what it is given in a public
 * field that the test reads afterwards.
 */
#pragma once

#include "playback/builder/PlayerView.h"

#include <QMap>

// Keeps what the builder shows on the player window.
class FakePlayerView : public PlayerView {
public:
    // Appends rather than replaces, so status holds every text the builder sent, in order.
    void appendSongStatus(const QString &text) override { status += text; }
    void setLblErrore(const QString &text) override { lblErrore = text; }
    void setPicTime(int index, const QString &text) override { picTime[index] = text; }
    void setPicBar(int index, const QString &text) override { picBar[index] = text; }
    void setLblWarnEnabled(bool enabled) override { lblWarnEnabled = enabled; }

    QString status;
    QString lblErrore;
    QMap<int, QString> picTime;
    QMap<int, QString> picBar;
    bool lblWarnEnabled = false;
};
