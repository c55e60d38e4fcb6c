#pragma once

#include <QLabel>

class QTextLayout;

// A label of plain text that wraps between words, and inside a word too long for its width (a
// file path), so that no part of the text runs past its right edge; heightForWidth tells the
// height that shows all of it.
class WrappingLabel : public QLabel {
public:
    using QLabel::QLabel;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Breaks the text into lines of `width` pixels, one below the other; their height.
    qreal layOut(QTextLayout &layout, int width) const;
    QString shownText() const;
};
