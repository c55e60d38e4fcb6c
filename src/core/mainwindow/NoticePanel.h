#pragma once

#include <QLabel>
#include <QString>

// A panel of the status bar. A notice wider than the panel shows up to the last word that fits,
// followed by "…", with the whole notice as the panel's tool tip; the panel asks the bar for the
// notice's width but lets the bar make it narrower, down to the notice's first letters, so that
// it never pushes past the window.
class NoticePanel : public QLabel {
public:
    explicit NoticePanel(QWidget *parent = nullptr);

    // The whole notice; text() is what shows.
    void setNotice(const QString &notice);
    const QString &notice() const { return m_notice; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // `notice` as it shows in `width` pixels of `metrics`' font: whole, or its words that fit
    // and "…" (a first word too long for the width is cut, and marked so).
    static QString shortened(const QString &notice, const QFontMetrics &metrics, int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFitting();
    // The panel's width for `text` whole.
    int widthFor(const QString &text) const;

    QString m_notice;
};
