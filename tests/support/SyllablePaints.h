#pragma once

#include "lyrics/PixelCounts.h"
#include "lyrics/render/LyricRenderer.h"
#include "lyrics/surface/KaraokeWindow.h"
#include "lyrics/surface/LyricPicture.h"
#include "lyrics/window/PictureView.h"
#include "platform/queue/Clock.h"
#include "platform/ui/Twips.h"
#include "support/KaraokeSong.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

// A karaoke song to time the highlight by: `count` organ notes 0.6 s apart, each with its own
// syllable "kNN " (NN its number from 00), eight syllables to a line as the song gives them.
inline KaraokeSong organSyllables(int count)
{
    KaraokeSong song;
    // The first syllable 0.6 s in: a text at the song's very start is its heading, no lyric.
    song.firstNoteMs = 600;
    song.lengthMs = (count + 1) * 600;
    song.noteEveryMs = 600;
    song.lyricEveryMs = 600;
    song.noteLengthMs = 300;
    song.program = 16; // drawbar organ: its sound starts at once
    song.keys = {60};
    song.syllables.clear();
    for (int k = 0; k < count; ++k)
        song.syllables
            << QStringLiteral("%1k%2 ").arg(k % 8 == 0 ? "/" : "").arg(k, 2, 10, QChar('0'));
    return song;
}

// Watches the lyric rows of the current karaoke window as they reach the screen: at every paint
// of their picture it reads from the pixels which syllable of an organSyllables() song shows lit
// last (the right-most pixel of the sung colour in a row against where each syllable of the row's
// text ends), and notes when each syllable was first painted lit.
class SyllablePaints : public QObject {
public:
    static constexpr long Sung = 0x0000FF; // the default sung colour: red

    SyllablePaints(LyricRenderer &renderer, std::function<ClockMicros()> now)
        : m_renderer(renderer), m_now(std::move(now))
    {
        LyricPicture *rows = &m_renderer.KaraokeForm()->picLyr();
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *view = dynamic_cast<PictureView *>(widget); view && &view->picture() == rows)
                view->installEventFilter(this);
    }

    // True when syllable k was seen first in a row: the first of its line.
    bool firstOfRow(int k) const { return m_firstOfRow.count(k) > 0; }
    // When syllable k was first painted lit; NoDeadline when never.
    ClockMicros paintedAt(int k) const
    {
        const auto it = m_firstPainted.find(k);
        return it == m_firstPainted.end() ? NoDeadline : it->second;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted(m_now());
        return false;
    }

private:
    void painted(ClockMicros at)
    {
        const int lit = lastLit();
        for (int k = m_shown + 1; k <= lit; ++k)
            m_firstPainted[k] = at;
        m_shown = std::max(m_shown, lit);
    }

    int lastLit()
    {
        const LyricPicture &picture = m_renderer.KaraokeForm()->picLyr();
        const QImage &image = picture.image();
        const LyricRowStore &rows = m_renderer.rows;
        int lit = -1;
        for (int row = 1; row <= 4; ++row) {
            const QString text = rows.LyricRows[std::size_t(row)];
            if (text.trimmed().isEmpty())
                continue;
            const int top = int(m_renderer.rowTop(row) / TwipsPerPixel);
            const QRect band(0, top, image.width(), int(rows.LyricRowHeight / TwipsPerPixel));
            const int right = rightmostColour(image, Sung, band);
            // A row wider than the picture is squeezed into it from its left edge.
            const double width = picture.TextWidth(text);
            const bool squeezed = width > double(picture.Width());
            const double start =
                squeezed ? 0.0 : double(m_renderer.CentreOffset(text)) / TwipsPerPixel;
            const double scale = squeezed ? double(image.width() - 4) * TwipsPerPixel / width : 1;
            const auto endOf = [&](qsizetype chars) {
                return start +
                       picture.TextWidth(text.left(chars).trimmed()) * scale / TwipsPerPixel;
            };
            for (qsizetype at = text.indexOf('k'); at >= 0; at = text.indexOf('k', at + 1)) {
                const int k = text.mid(at + 1, 2).toInt();
                if (at == text.indexOf('k'))
                    m_firstOfRow.insert(k);
                // A syllable is lit once the sung colour reaches past the middle of its letters.
                if (right >= (endOf(at) + endOf(at + 3)) / 2)
                    lit = std::max(lit, k);
            }
        }
        return lit;
    }

    LyricRenderer &m_renderer;
    std::function<ClockMicros()> m_now;
    int m_shown = -1;
    std::map<int, ClockMicros> m_firstPainted;
    std::set<int> m_firstOfRow;
};
