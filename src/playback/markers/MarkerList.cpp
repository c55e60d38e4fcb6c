/*
 * Holds the song's markers, with entry 0 as the index, and the state of the marker button strip:
 * captions, tooltips, highlight, paging, and the enabled state of the previous, next and loop
 * controls. AddMarker fills entries as the song is read, and SetMarkerReady and SetMarkerTime
 * complete them. The paging methods map marker numbers to buttons through MarkerPage. Changes end
 * in notify, which calls the changed callback when one is set.
 */
#include "playback/markers/MarkerList.h"

#include "core/ZelUtilities.h"

#include <algorithm>

namespace {
const QString IndexCaption = QStringLiteral("Index");

QString withoutTrailingControls(QString text)
{
    // Trailing characters below code 32, such as line ends, are dropped.
    while (!text.isEmpty() && text.back().unicode() < 32)
        text.chop(1);
    return text;
}
} // namespace

MarkerList::MarkerList()
{
    ShowMarkers();
}

void MarkerList::notify()
{
    if (changed)
        changed();
}

void MarkerList::ShowMarkers()
{
    LoopMarker = 0;
    MarkerPage = 0;
    CurrentMarker = 0;
    m_markers = {MarkerEntry{false, IndexCaption, QString(), 1, 1, 0}};
    m_prevEnabled = false;
    m_nextEnabled = false;
    m_loopEnabled = false;
    if (m_loopOn)
        setLoop(false);
    m_buttons[0] = MarkerButton{IndexCaption, QString(), false, false};
    for (int i = 1; i <= LastButton; ++i)
        m_buttons[size_t(i)] = MarkerButton{QString::number(i), QString(), false, false};
    notify();
}

int MarkerList::AddMarker(const QString &rawText, int bar, int beat, qint64 time, int index)
{
    const QString text = ProperCase(rawText.trimmed());
    QString shortText = withoutTrailingControls(text);
    // A marker at bar 1 beat 1 whose text contains ".mid" or runs past 20 characters is skipped
    // and 0 returned.
    if (bar == 1 && beat == 1 &&
        (shortText.contains(QLatin1String(".mid")) || shortText.size() > 20))
        return 0;

    int k = 0;
    // index > 0 places the marker at that number, padding the list with empty entries; -1 appends;
    // any other value rewrites entry 0.
    if (index > 0) {
        k = index;
        while (LastMarker() < k)
            m_markers.append(MarkerEntry{});
    } else if (index == -1) {
        k = LastMarker() + 1;
        m_markers.append(MarkerEntry{});
    }

    QString caption = shortText;
    if (k > 0) {
        m_loopEnabled = true;
        const QString number = QString::number(k) + u'.';
        caption = number + shortText;
        if (captionWidth) {
            // An empty text ends the shortening: even the number alone may be too wide.
            const int room = buttonWidth - CaptionMargin;
            // The text is cut one character at a time until the caption fits: marker 3 "Chorus"
            // tries "3.Chorus", then "3.Choru".
            while (!shortText.isEmpty() && captionWidth(caption) > room) {
                shortText = shortText.left(shortText.size() - 1).trimmed();
                caption = number + shortText;
            }
        }
    }

    MarkerEntry &e = m_markers[k];
    e.Text = text;
    e.Bar = bar;
    e.Beat = beat;
    e.Caption = caption;
    e.Time = time;

    if (k == 0) {
        e.Ready = true;
        m_buttons[0] = MarkerButton{caption, QStringLiteral("%1:%2 - Index").arg(bar).arg(beat),
                                    true, m_buttons[0].highlighted};
    } else {
        // Numbered markers cannot be jumped to until SetMarkerReady marks them.
        e.Ready = false;
        const int i = k - MarkerPage;
        if (i >= 1 && i <= MarkerButtonsShown) {
            MarkerButton &b = m_buttons[size_t(i)];
            b.caption = caption;
            b.toolTip = toolTipOf(k);
            b.enabled = true;
        }
        if (k > MarkerPage + MarkerButtonsShown)
            m_nextEnabled = true;
    }
    notify();
    return k;
}

MarkerSink::Marker MarkerList::MarkerAt(int k) const
{
    if (k < 1 || k > LastMarker())
        return {};
    const MarkerEntry &e = m_markers.at(k);
    return {e.Text, e.Bar, e.Beat, e.Time};
}

void MarkerList::SetMarkerTime(int k, qint64 time)
{
    if (k >= 0 && k <= LastMarker())
        m_markers[k].Time = time;
}

void MarkerList::SetMarkerReady(int k, bool ready)
{
    if (k >= 0 && k <= LastMarker())
        m_markers[k].Ready = ready;
}

bool MarkerList::canJumpTo(int k) const
{
    return k >= 0 && k <= LastMarker() && m_markers.at(k).Ready;
}

QString MarkerList::toolTipOf(int k) const
{
    const MarkerEntry &e = m_markers.at(k);
    return QStringLiteral("%1:%2 - %3").arg(e.Bar).arg(e.Beat).arg(e.Text);
}

void MarkerList::ShowMarkerPage()
{
    for (int i = 1; i <= LastButton; ++i) {
        const int m = MarkerPage + i;
        // Buttons past the last marker keep their old captions.
        if (m > LastMarker())
            continue; // left as it is
        MarkerButton &b = m_buttons[size_t(i)];
        b.caption = m_markers.at(m).Caption;
        b.toolTip = toolTipOf(m);
        b.highlighted = m == CurrentMarker;
    }
    m_prevEnabled = MarkerPage != 0;
    m_nextEnabled = MarkerPage + MarkerButtonsShown < LastMarker();
    notify();
}

void MarkerList::NextMarkerPage()
{
    ++MarkerPage;
    ShowMarkerPage();
}

void MarkerList::PreviousMarkerPage()
{
    --MarkerPage;
    ShowMarkerPage();
}

void MarkerList::setButtonsShown(int shown)
{
    MarkerButtonsShown = std::clamp(shown, 0, LastButton);
    m_nextEnabled = LastMarker() > MarkerPage + MarkerButtonsShown;
    notify();
}

void MarkerList::scrollTo(int n)
{
    if (n <= 0 || n > LastMarker())
        return;
    CurrentMarker = n;
    // With 8 buttons, marker 12 gives page 4, then NextMarkerPage makes it 5 and shows marker 12
    // on button 7. The last marker instead goes on the last button.
    if (n < LastMarker()) {
        // The marker stands one button before the last one shown.
        MarkerPage = std::max(0, n - MarkerButtonsShown + 1) - 1;
        NextMarkerPage();
    } else {
        MarkerPage = std::max(0, n - MarkerButtonsShown);
        ShowMarkerPage();
    }
}

int MarkerList::buttonForMarker(int n)
{
    if (n == 0)
        return 0;
    // A strip too narrow for any button still jumps through button 1.
    const int shown = std::max(1, MarkerButtonsShown);
    // A marker past the last button shown is brought onto that button.
    if (n > LastButton || n > MarkerPage + shown) {
        // Example: 6 buttons on page 0 and marker 10 give page 4 and button 6.
        MarkerPage = std::max(0, n - shown);
        CurrentMarker = n;
        ShowMarkerPage();
        return n - MarkerPage;
    }
    // A marker before the page becomes the first button.
    if (n <= MarkerPage) {
        MarkerPage = n - 1;
        CurrentMarker = n;
        ShowMarkerPage();
        return 1;
    }
    CurrentMarker = n;
    return n - MarkerPage;
}

void MarkerList::setLoop(bool on)
{
    m_loopOn = on;
    // Turning the loop off stores LoopOff; turning it on takes CurrentMarker.
    LoopMarker = on ? CurrentMarker : LoopOff;
    notify();
}
