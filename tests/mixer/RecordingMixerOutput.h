/*
 * Stands in for the engine-facing mixer output by turning every call into a line of text appended
 * to `sent`. A test can then compare what the channel mixer sent and in what order. Each line
 * starts with a kind word followed by the arguments, and of() and last() pick out the lines of one
 * kind.
 */
#pragma once

#include "mixer/ChannelMixerOutput.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What the channel mixer sends, written down in order, with no engine behind it.
class RecordingMixerOutput : public ChannelMixerOutput {
public:
    // Writes each flag as its decimal value with no separator; for example, flags {0, 1, 0} give
    // "010".
    static QString tableText(const ChannelFlags &flags)
    {
        QString bits;
        for (std::uint8_t f : flags)
            bits += QString::number(f);
        return bits;
    }

    void setMuted(const ChannelFlags &m) override { sent << "muted " + tableText(m); }
    void setLocked(const ChannelFlags &l) override { sent << "locked " + tableText(l); }
    void setSolo(int c) override { sent << QStringLiteral("solo %1").arg(c); }
    void silenceNotes() override { sent << "silence"; }
    void setTranspose(int s) override { sent << QStringLiteral("transpose %1").arg(s); }
    void setTempo(int p) override { sent << QStringLiteral("tempo %1").arg(p); }
    void programChange(int c, int p) override
    {
        sent << QStringLiteral("program %1 %2").arg(c).arg(p);
    }
    void controlChange(int channel, int controller, int value) override
    {
        sent << QStringLiteral("cc %1 %2 %3").arg(channel).arg(controller).arg(value);
    }
    void sendInstrument(int msb, int lsb, int program, int channel) override
    {
        // In the text the channel comes first, followed by msb, lsb and program, which differs
        // from the order of the arguments.
        sent
            << QStringLiteral("instrument %1 %2 %3 %4").arg(channel).arg(msb).arg(lsb).arg(program);
    }
    void setControllerMaster(int controller, int value, int mode) override
    {
        sent << QStringLiteral("master %1 %2 %3").arg(controller).arg(value).arg(mode);
    }
    void setMediaVolume(int volume, int pan) override
    {
        sent << QStringLiteral("media %1 %2").arg(volume).arg(pan);
    }
    void saveMaster(int controller, int value) override
    {
        sent << QStringLiteral("save %1 %2").arg(controller).arg(value);
    }

    // The sends that begin with `kind` ("cc", "muted", ...).
    QStringList of(const QString &kind) const
    {
        // The kind must be followed by a blank, so "cc" matches "cc 1 7 100" but not a line whose
        // kind merely starts with "cc".
        return sent.filter(QRegularExpression("^" + kind + " "));
    }

    // The last of them; empty when none.
    QString last(const QString &kind) const
    {
        const QStringList sends = of(kind);
        // Gives an empty QString when nothing of that kind was sent.
        return sends.isEmpty() ? QString() : sends.last();
    }

    QStringList sent;
};
