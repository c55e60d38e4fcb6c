#pragma once

#include <QList>
#include <QWidget>

class NoticePanel;

// The status bar's notice panels side by side, sharing the bar's width: each as wide as its
// notice where the bar has room; where it has not, the last panels give way first, down to
// their notices' first letters, so that the first one (the song and what is said of it) reads
// whole the longest. An empty panel takes no room.
class StatusPanels : public QWidget {
public:
    StatusPanels(int count, QWidget *parent = nullptr);

    // Panel `index`, from 0.
    NoticePanel *panel(int index) const { return m_panels.at(index); }
    int count() const { return int(m_panels.size()); }

    // Sets the notice of panel `index` and shares the width again at once.
    void setNotice(int index, const QString &notice);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The widths of panels that each want `needs[i]` and can go down to `leasts[i]` in `room`
    // pixels with `spacing` between two panels: the needs, less what the room lacks, taken from
    // the last panels first.
    static QList<int> share(int room, const QList<int> &needs, const QList<int> &leasts,
                            int spacing);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();
    // The room between two shown panels.
    int spacing() const;
    QList<int> needs() const;  // each panel's width for its notice whole
    QList<int> leasts() const; // each panel's width down to its notice's first letters
    // Each panel's width by `hint`; an empty panel's is 0.
    QList<int> widths(QSize (NoticePanel::*hint)() const) const;

    QList<NoticePanel *> m_panels;
};
