/*
 * Association dialog. The constructor builds fixed-size widgets at twip positions converted to
 * pixels, and through Form_Load captions the buttons and adds one check box per table type with a
 * positive Group. mask turns the boxes into a string of "*" and blanks. Register passes that mask
 * to AssociateFiles; give back asks first, then unassociates and re-associates with an all-"*"
 * mask. Either action writes SETUP/RegistryUpdate to the settings file, shows a success or failure
 * message and closes with accept.
 */
#include "core/frmAssociation.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/ZelRegistry.h"
#include "core/ZelUtilities.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

// Integer division, so any remainder under one pixel is dropped.
constexpr int px(int twips)
{
    return twips / TwipsPerPixel;
}

// Text colours of the 16-colour palette by the type's icon index.
QColor iconColour(int iconIndex)
{
    switch (iconIndex) {
    case 1:
        return QColor(0, 0, 128); // video
    case 2:
        return QColor(0, 128, 0); // CD audio
    case 3:
        return QColor(0, 128, 128); // MIDI
    case 4:
        return QColor(128, 0, 0); // audio
    }
    return QColor(0, 0, 0);
}

QString captionOf(const FileType &type)
{
    // Example: extension "ab" with variant letters "cd" gives "AB,ABC,ABD" in parentheses after
    // the description and two blanks.
    QStringList forms{QString(type.Extension).toUpper()};
    for (QChar letter : QString(type.VariantLetters))
        forms << (QString(type.Extension) + letter).toUpper();
    return QString(type.Description) + QStringLiteral("  (") + forms.join(',') + ')';
}

// Holds the wait cursor for the lifetime of a scope and restores it when the scope ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Returns whether the settings file accepted the value.
bool writeRegistryUpdate(const QString &value)
{
    return IniFile(AppFolder::settingsFile())
        .writeString(QStringLiteral("SETUP"), QStringLiteral("RegistryUpdate"), value);
}

void showFailure(const AssociationFailures &failures, bool settingsWritten)
{
    QStringList files = failures.files;
    // A failed settings write adds the settings file to the files reported as not written.
    if (!settingsWritten)
        files << AppFolder::settingsFile();
    // The missing-xdg-mime message takes precedence, and then no file names are shown.
    const QString text = failures.noXdgMime ? GetMessageText(MessageNumber::NoXdgMime)
                                            : GetMessageText(MessageNumber::AssociationsNotWritten)
                                                  .arg(files.join(QStringLiteral(", ")));
    MessageBoxes::instance().show(text, QString::fromUtf8(AppTitle), MessageBoxes::Exclamation,
                                  MessageBoxes::Ok, true);
}

} // namespace

frmAssociation::frmAssociation(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Multimedia files association"));
    setFixedSize(px(4500), px(5760));
    frmAss = new QGroupBox(this);
    frmAss->setGeometry(px(90), px(120), px(4335), px(4905));
    for (int i = 0; i < 2; ++i)
        cmdRegister[size_t(i)] = new QPushButton(QStringLiteral("Register !"), this);
    // The give-back button stands to the left of the register button.
    cmdRegister[1]->setGeometry(px(1200), px(5100), px(1485), px(615));
    cmdRegister[0]->setGeometry(px(2670), px(5100), px(1755), px(615));
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    cmdAnnulla->setGeometry(px(90), px(5220), px(1035), px(345));
    for (int i = 0; i < 2; ++i) {
        // The buttons do not become the default when they get focus, so Enter does not press them
        // by accident; Esc still rejects the dialog.
        cmdRegister[size_t(i)]->setAutoDefault(false);
        connect(cmdRegister[size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdRegister_Click(i); });
    }
    cmdAnnulla->setAutoDefault(false);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last, because Form_Load captions the buttons and fills frmAss, which must already
    // exist.
    Form_Load();
}

void frmAssociation::Form_Load()
{
    CaricaCaptionEMenu();
    CaricaChecks();
}

void frmAssociation::CaricaCaptionEMenu()
{
    cmdRegister[0]->setText(GetMessageText(602));
    cmdRegister[1]->setText(GetMessageText(601));
    cmdAnnulla->setText(GetMessageText(654));
}

void frmAssociation::CaricaChecks()
{
    const QString state = GetAssociationState();
    // Table entries are numbered from 1; an entry with a Group of zero or less gets no box.
    for (int i = 1; i <= FileTypeCount; ++i) {
        const FileType &type = FileTypes[i];
        if (type.Group <= 0)
            continue;
        auto *box = new QCheckBox(captionOf(type), frmAss);
        const int k = int(chkFile.size());
        // Boxes are stacked 225 twips apart from a top of 300, so box 2 sits at 750 twips; each is
        // 195 twips plus 2 pixels high.
        box->setGeometry(px(150), px(300 + k * (195 + 30)), px(4095), px(195) + 2);
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, iconColour(type.IconIndex));
        box->setPalette(palette);
        // The state string is read at the table entry's position; "*" there gives a partially
        // checked, disabled box that cannot be unticked.
        if (state.mid(i - 1, 1) == QLatin1String("*")) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            box->setEnabled(false);
        } else {
            box->setCheckState(Qt::Checked);
        }
        chkFile << box;
    }
}

QString frmAssociation::mask() const
{
    QString mask;
    // One character per box, in box order; a partially checked (greyed) box counts as ticked.
    for (const QCheckBox *box : chkFile)
        mask += box->checkState() == Qt::Unchecked ? QLatin1Char(' ') : QLatin1Char('*');
    return mask;
}

void frmAssociation::cmdRegister_Click(int index)
{
    if (index == 0)
        registerTicked();
    else
        giveBack();
}

void frmAssociation::registerTicked()
{
    AssociationFailures failures;
    bool ok = false;
    bool settingsWritten = true;
    {
        WaitCursor wait;
        ok = AssociateFiles(true, mask(), &failures);
        // Only a pass that worked is marked done; otherwise the next start tries again.
        if (ok)
            settingsWritten = writeRegistryUpdate(QStringLiteral("0"));
    }
    // The success message needs both the association and the settings write to have worked; either
    // way the dialog then closes.
    if (ok && settingsWritten)
        MessageBoxes::instance().show(GetMessageText(609), QString::fromUtf8(AppTitle),
                                      MessageBoxes::Information, MessageBoxes::Ok, true);
    else
        showFailure(failures, settingsWritten);
    accept();
}

void frmAssociation::giveBack()
{
    const auto answer = MessageBoxes::instance().show(
        {GetMessageText(608), QString::fromUtf8(AppTitle), MessageBoxes::Question,
         MessageBoxes::YesNo, true, MessageBoxes::No});
    // The default button is No; anything but Yes leaves everything as it was and the dialog open.
    if (answer != MessageBoxes::Yes)
        return;
    AssociationFailures removal, soft;
    bool settingsWritten = true;
    {
        WaitCursor wait;
        UnassociateFiles(&removal);
        // "-1" is written whatever UnassociateFiles did; that pass only decides the failure
        // message.
        settingsWritten = writeRegistryUpdate(QStringLiteral("-1"));
        // The second pass gets false and a mask of 30 "*" characters; its failures are kept in
        // soft and merged below.
        AssociateFiles(false, QString(30, QLatin1Char('*')), &soft);
    }
    // Merges the file names without repeats, and a missing xdg-mime in either pass is reported.
    for (const QString &file : soft.files) {
        if (!removal.files.contains(file))
            removal.files << file;
    }
    removal.noXdgMime |= soft.noXdgMime;
    // Nothing is shown when both passes and the settings write worked.
    if (!removal.files.isEmpty() || removal.noXdgMime || !settingsWritten)
        showFailure(removal, settingsWritten);
    accept();
}

void ShowAssociationDialog()
{
    auto *dialog = new frmAssociation;
    // With delete-on-close the dialog is deleted after it closes, so the pointer is not used once
    // exec returns.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->exec();
}
