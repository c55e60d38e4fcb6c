// The karaoke page of the options dialog: the desktop list and its files, the font list, the
// colours, the background picture and the preview.
#include "options/frmOptions.h"

#include "core/CoreState.h"
#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/LyricsServices.h"
#include "core/neighbours/Neighbours.h"
#include "core/neighbours/RecorderServices.h"
#include "options/OptionsDialogs.h"
#include "platform/ui/MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>

namespace {
constexpr int MsgSaveDesktopTitle = 1306;

// "*.BMP *.bmp": the dialog matches file names with case.
QString caseless(const QStringList &extensions)
{
    // Each extension gives an upper- and a lower-case pattern: {"BMP", "gif"} becomes "*.BMP *.bmp
    // *.GIF *.gif".
    QStringList patterns;
    for (const QString &ext : extensions)
        patterns << "*." + ext.toUpper() << "*." + ext.toLower();
    return patterns.join(QLatin1Char(' '));
}

QString pictureFilter()
{
    const QStringList all = {"BMP", "GIF", "JPG", "WMF", "EMF", "ICO", "CUR"};
    const std::pair<const char *, const char *> kinds[] = {
        {"Bitmap", "BMP"},       {"JPeg Picture", "JPG"}, {"GIF Picture", "GIF"},
        {"WMF Metafile", "WMF"}, {"EMF Metafile", "EMF"}, {"Icon", "ICO"},
        {"Cursor", "CUR"}};
    // The all-images filter comes first, then one filter per kind, such as "Bitmap (*.BMP *.bmp)".
    // ";;" separates the filters.
    QStringList filters{QStringLiteral("All image files (%1)").arg(caseless(all))};
    for (const auto &[name, ext] : kinds)
        filters << QStringLiteral("%1 (%2)").arg(QLatin1String(name), caseless({ext}));
    return filters.join(QStringLiteral(";;"));
}

QString folderOrHome(const QString &picture)
{
    const QFileInfo file(picture);
    // An empty picture or a missing folder starts the dialog in the home folder.
    if (!picture.isEmpty() && file.absoluteDir().exists())
        return file.absolutePath();
    return QDir::homePath();
}
} // namespace

void frmOptions::fillKaraoke()
{
    // While FillingCombos is set, cmbKarDesk_Click ignores the index changes clear and addItems
    // cause, so filling never loads a desktop.
    FillingCombos = true;
    cmbKarDesk->clear();
    cmbKarDesk->addItems(KaraokeDesktopFile::list(coreState().ServiceFolder));
    // Starting at -1 means a name that findText cannot match (it returns -1) leaves no desktop
    // selected. Matching is exact and case-sensitive.
    cmbKarDesk->setCurrentIndex(-1);
    if (!look.DesktopName.isEmpty()) {
        cmbKarDesk->setCurrentIndex(
            cmbKarDesk->findText(look.DesktopName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    FillingCombos = false;
    {
        // The blocker keeps lstKarFonts_Click from firing while the list is refilled, so
        // look.FontName is not overwritten and no row ends up selected.
        const QSignalBlocker quiet(lstKarFonts);
        lstKarFonts->clear();
        lstKarFonts->addItems(QFontDatabase::families());
        lstKarFonts->setCurrentRow(-1);
    }
    ProvaKaraoke();
}

void frmOptions::selectLookFont()
{
    const QList<QListWidgetItem *> found =
        lstKarFonts->findItems(look.FontName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A font missing from the list leaves the current selection as it is.
    if (found.isEmpty())
        return;
    // Reselecting the same row still takes the font and redraws.
    if (lstKarFonts->currentItem() == found.first())
        lstKarFonts_Click();
    else
        lstKarFonts->setCurrentItem(found.first());
}

void frmOptions::lstKarFonts_Click()
{
    // With no current row the look keeps its font.
    if (QListWidgetItem *item = lstKarFonts->currentItem()) {
        look.FontName = item->text();
        ProvaKaraoke();
    }
}

void frmOptions::chkStretch_Click()
{
    look.Stretched = value(check("chkStretch")) == 1;
    ProvaKaraoke();
}

void frmOptions::chkCent_Click()
{
    // Centering only updates the look and does not redraw the preview, unlike stretching.
    look.CenteredH = value(check("chkCent")) == 1;
}

void frmOptions::chkCentV_Click()
{
    look.CenteredV = value(check("chkCentV")) == 1;
}

void frmOptions::ProvaKaraoke()
{
    m_preview.ProvaKaraoke(look);
}

void frmOptions::cmdKarColor_Click(int index)
{
    // index 0 is the background, 1 the foreground and 2 the played colour; the same index picks
    // the dialog title.
    long *colours[] = {&look.BackColor, &look.ForeColor, &look.PlayColor};
    const int titles[] = {MessageNumber::ChooseBackgroundColourTitle,
                          MessageNumber::ChooseForegroundColourTitle,
                          MessageNumber::ChoosePlayedColourTitle};
    long &colour = *colours[index];
    const std::optional<long> chosen =
        m_services.dialogs.chooseColour(GetMessageText(titles[index]), colour);
    // A cancelled colour dialog changes nothing.
    if (!chosen)
        return;
    colour = *chosen;
    // After a foreground or played colour changes while a picture is set, BackColor becomes their
    // XOR. For example, 0xFF0000 ^ 0x00FF00 gives 0xFFFF00.
    if (index == 0)
        look.BackPicture.clear(); // a background colour replaces the picture
    else if (!look.BackPicture.isEmpty())
        look.BackColor = look.ForeColor ^ look.PlayColor;
    ProvaKaraoke();
}

void frmOptions::cmdBackPic_Click()
{
    OptionsDialogs::FileRequest request;
    request.title = GetMessageText(MessageNumber::ChooseBackgroundPictureTitle);
    request.folder = folderOrHome(look.BackPicture);
    request.filter = pictureFilter();
    request.defaultSuffix = QStringLiteral("BMP");
    const QString picture = m_services.dialogs.openPicture(request);
    // An empty path means the dialog was cancelled. A chosen picture leaves BackColor unchanged.
    if (picture.isEmpty())
        return;
    look.BackPicture = picture;
    ProvaKaraoke();
}

void frmOptions::cmbKarDesk_Click()
{
    // The handler is ignored while the list is being filled or when nothing is selected.
    if (FillingCombos || cmbKarDesk->currentIndex() < 0)
        return;
    look.DesktopName = cmbKarDesk->currentText();
    if (!look.DesktopName.isEmpty())
        LoadKaraokeDesktop();
}

void frmOptions::LoadKaraokeDesktop()
{
    // The name is kept before the assignment rewrites the look.
    const QString name = look.DesktopName;
    // Only the KaraokeDesktopLook part of look is replaced with the file's values; the rest of the
    // look stays as it was.
    static_cast<KaraokeDesktopLook &>(look) =
        KaraokeDesktopFile::read(KaraokeDesktopFile::pathOf(coreState().ServiceFolder, name));
    const QList<QListWidgetItem *> found =
        lstKarFonts->findItems(look.FontName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A font the file names but the list lacks leaves the list selection unchanged.
    if (!found.isEmpty())
        lstKarFonts->setCurrentItem(found.first());
    ProvaKaraoke();
}

void frmOptions::cmdSalvaDesktop_Click()
{
    const QString service = coreState().ServiceFolder;
    OptionsDialogs::FileRequest request;
    request.title = GetMessageText(MsgSaveDesktopTitle);
    request.folder = service;
    request.filter = QStringLiteral("Karaoke Desktop (%1)").arg(caseless({"KDT"}));
    request.defaultSuffix = QStringLiteral("KDT");
    request.proposedName = look.DesktopName;
    const QString path = m_services.dialogs.saveFile(request);
    if (path.isEmpty())
        return;

    QString name = path;
    // Only a ".KDT" ending in any case is stripped: "Night.kdt" gives "Night", while "Night.txt"
    // keeps its extension.
    if (name.right(4).toUpper() == QLatin1String(".KDT"))
        name = name.left(name.lastIndexOf(QLatin1Char('.')));
    name = FileNameOfPath(name);
    look.DesktopName = name;

    if (!KaraokeDesktopFile::write(path, look, name)) {
        // The failure message depends on isStorable: a look or name that cannot be stored gets the
        // line-break message, anything else the not-saved message.
        const int message = KaraokeDesktopFile::isStorable(look, name)
                                ? MessageNumber::DesktopNotSaved
                                : MessageNumber::DesktopValueHasLineBreak;
        MessageBoxes::instance().show(GetMessageText(message).arg(path), windowTitle(),
                                      MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return;
    }
    // Only a desktop the list can load again is listed: Service/<name>.KDT.
    const QString listed = KaraokeDesktopFile::pathOf(service, name);
    // A desktop saved outside the service folder, or under another name, is written but not
    // listed.
    if (QFileInfo(listed).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
        return;
    // A name already in the list is not added twice.
    if (cmbKarDesk->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    // FillingCombos is set so that selecting the new row does not reload the desktop just saved.
    // The lyrics window is told about the new desktop as well.
    FillingCombos = true;
    cmbKarDesk->addItem(name);
    cmbKarDesk->setCurrentIndex(cmbKarDesk->count() - 1);
    if (LyricsServices *lyrics = neighbours().lyrics)
        lyrics->addKaraokeDesktop(name);
    FillingCombos = false;
}
