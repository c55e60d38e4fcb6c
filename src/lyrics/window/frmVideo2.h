#pragma once

#include "lyrics/surface/KaraokePictures.h"
#include "lyrics/window/KaraokeWindowPosition.h"

#include <QWidget>

class LyricRenderer;
class PictureView;
class frmLyric;
class DisplaySettings;

// The second lyrics window: a top-most window for a projector or a television that shows the
// lyric and word-box rows while it is loaded. The host drags it by its lyrics and maximises it
// by a double click; its place and state are kept in [KaraokeWindow] of the settings file.
class frmVideo2 : public QWidget, public KaraokePictures {
public:
    frmVideo2(DisplaySettings &settings, LyricRenderer &renderer, frmLyric &main);
    ~frmVideo2() override;

    // Makes the window the current karaoke window and places it as stored.
    void Form_Load();
    // Gives the lyrics back to frmLyric (unless the program is closing) and releases the
    // window; the next opening builds a new one.
    void Unload();
    bool isLoaded() const { return m_loaded; }

    // ---- KaraokeWindow ----
    long Width() const override;
    long Height() const override;
    void setHeight(long twips) override;
    bool isMaximized() const override;
    QString lblTitolo() const override { return {}; }
    void setLblTitolo(const QString &) override {}
    void setHSNextLyr(int value) override;
    void setHSNextLyrA(int) override {}
    void CaricaKarFont() override;

    void CaricaPosition();
    void WritePosition();
    void PreparaPicVideo2();
    void RelayoutLyricPictures();
    void lMaxSize();
    int MinKaraokeFontSize = 16;
    int MaxKaraokeFontSize = 44;

    // The place as last read from the settings.
    KaraokeWindowPlace stored() const { return m_stored; }
    PictureView *lyrView() const { return m_lyrView; }
    PictureView *sysexView() const { return m_sysexView; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void Form_Resize();
    void toggleMaximised();
    void dragStep(PictureView *view, const QPointF &mouse);
    static qint32 screenWidthTwips();
    KaraokeWindowPlace currentPlace() const;

    DisplaySettings &m_settings;
    LyricRenderer &m_renderer;
    frmLyric &m_main;
    PictureView *m_lyrView = nullptr;
    PictureView *m_sysexView = nullptr;
    PictureView *m_nextLyrView = nullptr;
    KaraokeWindowPlace m_stored;
    std::optional<KaraokeWindowPlace> m_written; // the place last written or loaded
    WindowDrag m_drag;
    bool m_loaded = false;
    bool m_positionLoading = false;
    bool m_inResize = false;
    bool m_relayout = false;
    bool m_writeFailureShown = false; // one status notice per drag
};
