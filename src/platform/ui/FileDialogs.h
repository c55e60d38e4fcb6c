#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// Every file chooser of the program runs here. Qt's own chooser opens wide enough for the
// headings of its detail view (measured in the chooser's font and language) and the sizes,
// types and dates under them, as far as the screen allows, centred over the window it is opened
// from; a size the host gives one is kept for the choosers after it while the program runs. A
// file's type reads as the program names it in the host's language where it has a name for it.
namespace FileDialogs {

// Runs `dialog` modally, as QDialog::exec does: its result.
int exec(QFileDialog &dialog);

// A name for a new file of `filter` ("PDF (*.pdf)"), chosen by the host; empty when cancelled.
QString chooseFileToSave(QWidget *parent, const QString &filter);

// Forgets the size a host gave a chooser (a new session, for tests).
void forgetHostSize();

} // namespace FileDialogs
