#pragma once

#include <QWidget>

#include <functional>

class LyricPicture;

// Shows a LyricPicture and keeps the picture as large as the widget. Double clicks and
// size changes are handed to the window that owns it.
class PictureView : public QWidget {
public:
    PictureView(LyricPicture &picture, QWidget *parent);

    LyricPicture &picture() { return m_picture; }
    std::function<void()> onResized;
    std::function<void()> onDoubleClicked;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;

private:
    LyricPicture &m_picture;
};
