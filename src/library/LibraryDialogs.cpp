/*
 * Implements the library's file, sort and text dialogs with Qt widgets, each parented to the
 * window given at construction. Every dialog runs to its end inside the call. A cancel comes back
 * as an empty path or an empty optional.
 */
#include "library/LibraryDialogs.h"

#include "core/AppTitle.h"
#include "platform/ui/FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Open and save share this function: save accepts a name not yet on disk, while open accepts only
// an existing file.
QString runFileDialog(QWidget *parent, const LibraryDialogs::FileRequest &r, bool save)
{
    QFileDialog dialog(parent, r.title, r.folder, r.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(r.defaultSuffix);
    // The option is the inverse of the request's flag: with confirmOverwrite true, the dialog asks
    // before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
    if (!r.proposedName.isEmpty())
        dialog.selectFile(r.proposedName);
    // An accepted dialog with no selection is treated like a cancel, so the caller gets "" in both
    // cases.
    if (FileDialogs::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtLibraryDialogs::openFile(const FileRequest &request)
{
    return runFileDialog(m_parent, request, false);
}

QString QtLibraryDialogs::saveFile(const FileRequest &request)
{
    return runFileDialog(m_parent, request, true);
}

std::optional<LibraryDialogs::SortChoice>
QtLibraryDialogs::chooseSortColumn(const QString &prompt, const QString &descendingLabel,
                                   const QStringList &columns)
{
    QDialog dialog(m_parent);
    // The widgets are children of the dialog on the stack and are destroyed with it when the call
    // returns.
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(prompt, &dialog));
    auto *column = new QComboBox(&dialog);
    column->addItems(columns);
    layout->addWidget(column);
    auto *descending = new QCheckBox(descendingLabel, &dialog);
    layout->addWidget(descending);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // With no columns the combo box's text is empty, so even Ok returns nothing.
    if (dialog.exec() != QDialog::Accepted || column->currentText().isEmpty())
        return std::nullopt;
    return SortChoice{column->currentText(), descending->isChecked()};
}

std::optional<QString> QtLibraryDialogs::inputText(const QString &prompt, const QString &title,
                                                   const QString &defaultText)
{
    bool ok = false;
    // A box given no title is titled with the program's name, not the executable's.
    const QString shownTitle = title.isEmpty() ? QString::fromUtf8(AppTitle) : title;
    const QString text =
        QInputDialog::getText(m_parent, shownTitle, prompt, QLineEdit::Normal, defaultText, &ok);
    // Only a cancel gives nothing; an accepted empty line is returned as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}
