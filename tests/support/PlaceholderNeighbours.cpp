#include "support/PlaceholderNeighbours.h"

#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/PermanentSubWindow.h"
#include "core/neighbours/SharedState.h"
#include "core/shortcuts/ShortcutKeyFilter.h"

namespace {

// Creates an empty child of the frame with a caption and a design height (twips), whose keys
// go to the shortcut dispatcher, and registers it; the caller hides it as start-up does.
WidgetWindow *loadChild(WidgetWindow &window, const QString &caption, double designHeight,
                        QWidget *contents = nullptr)
{
    MainFrame *frame = neighbours().frame;
    if (!frame || !frame->mdiArea())
        return nullptr;
    auto *sub = PermanentSubWindow::add(frame->mdiArea(), contents ? contents : new QWidget,
                                        caption, 6000, designHeight);
    ShortcutKeyFilter::install(sub);
    window.setWidget(sub);
    return &window;
}

} // namespace

void PlaceholderPlayer::frmPlay_Load()
{
    neighbours().windows.frmPlay = loadChild(window, QStringLiteral("Player"), DesignHeight);
    sharedState().player.PlayerFormHeight = long(DesignHeight);
}

void PlaceholderPlayer::PlaySong(const SongRequest &request)
{
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(2, request.file);
}

void PlaceholderLyrics::frmLyric_Load()
{
    neighbours().windows.frmLyric = loadChild(window, QStringLiteral("Lyrics"), DesignHeight);
    if (auto *sub = static_cast<PermanentSubWindow *>(window.widget())) {
        sub->mayClose = [this] {
            bool cancel = false;
            frmLyric_Unload(cancel);
            return !cancel;
        };
    }
}

ChildWindow *PlaceholderLyrics::KaraokeForm()
{
    return neighbours().windows.frmLyric;
}
