/*
 * Builds the recording window's settings summary from plain inputs. Mode 1 gives the format on one
 * line. Mode 2 gives either preview lines for the note label or a single status note, and any
 * other mode gives nothing.
 */
#include "recording/RecordSettingsText.h"

namespace {

QString cutRight(const QString &text)
{
    int n = text.size();
    // Only trailing spaces are cut; tabs and leading blanks stay.
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return text.left(n);
}

} // namespace

RecordSettingsText ShowRecordSettings(const RecordSettingsInput &in)
{
    RecordSettingsText out;
    const QString tag = cutRight(in.formatTag);
    const QString name = cutRight(in.formatName);
    if (in.RecordMode == 1) {
        // For example, tag "PCM" and a name give "PCM; " followed by the name.
        out.note = tag + "; " + name;
        return out;
    }
    if (in.RecordMode != 2)
        return out;
    if (in.preview) {
        out.inLabel = true;
        const QString crlf = QStringLiteral("\r\n");
        if (in.statusRead)
            out.lines +=
                QStringLiteral("Video: %1x%2").arg(in.imageWidth).arg(in.imageHeight) + crlf;
        out.lines += QStringLiteral("Capture: %1 fps").arg(in.CaptureRate) + crlf;
        out.lines += QStringLiteral("Preview: %1 fps").arg(in.PreviewRate) + crlf;
        // "No " carries a blank so that it is as wide as "Yes".
        out.lines += QStringLiteral("Auto save: ") + (in.CapSave >= 2 ? "Yes" : "No ") + crlf;
        out.lines += crlf;
        out.lines += QStringLiteral("Audio: ") + (in.AudioCapture ? "Yes" : "No ") + crlf;
        out.lines += tag + crlf + name + crlf;
        return out;
    }
    // For example, a 640×480 image at 15 fps with sound gives "Video:640x480 - Capture:15 fps -
    // Audio: " followed by the tag and name.
    if (in.statusRead)
        out.note += QStringLiteral("Video:%1x%2 - ").arg(in.imageWidth).arg(in.imageHeight);
    out.note += QStringLiteral("Capture:%1 fps - ").arg(in.CaptureRate);
    if (in.AudioCapture)
        out.note += "Audio: " + tag + "; " + name;
    else
        out.note += "Audio: No - (" + tag + "; " + name + ")";
    return out;
}
