/*
 * Builds the import dialog, opens the song database on load and lets an ImportScan fill the folder
 * and file check lists from the library's current folder, or from its whole tree. Toggling the
 * subfolder or match box lists again through relist, checking a folder checks its files, and the
 * count of checked files decides whether OK is enabled. OK hands the checked files to an
 * ImportRun, whose callbacks update the counters and let events run, then reopens the library's
 * record source and closes the dialog. The scan's Filling flag is the shared state: while it is
 * set, file check changes do not recount and folder check changes do not spread to files. The
 * button and list handlers other than relist use m_scan directly, so Form_Load must have succeeded
 * first.
 */
#include "dbtools/frmImport.h"

#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/ZelUtilities.h"
#include "core/neighbours/SharedState.h"
#include "dbtools/LibraryLink.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Shorthand for the localized text with the given message number; every caption below that is not
// a literal comes from it.
QString msg(int number)
{
    return GetMessageText(number);
}

} // namespace

frmImport::frmImport(LibraryLink &library, const DisplaySettings &display,
                     ImportRun::LyricReader reader, QWidget *parent)
    : QDialog(parent), m_library(library), m_display(display), m_reader(std::move(reader))
{
    // Only the widgets are made here; nothing is listed until Form_Load opens the database and
    // creates the scan.
    buildControls();
}

frmImport::~frmImport() = default;

void frmImport::buildControls()
{
    setWindowTitle(msg(833));
    auto *grid = new QGridLayout(this);
    lstFolders = new QListView(this);
    lstFolders->setModel(&folders);
    lstFolders->setUniformItemSizes(true);
    lstFiles = new QListView(this);
    lstFiles->setModel(&files);
    lstFiles->setUniformItemSizes(true);
    grid->addWidget(new QLabel(msg(1002), this), 0, 0);
    grid->addWidget(new QLabel(msg(1003), this), 0, 2);
    grid->addWidget(lstFolders, 1, 0, 1, 2);
    grid->addWidget(lstFiles, 1, 2, 1, 2);
    cmdFoldersSel = new QPushButton(msg(834), this);
    cmdFoldersDes = new QPushButton(msg(835), this);
    cmdFilesSel = new QPushButton(msg(834), this);
    cmdFilesDes = new QPushButton(msg(835), this);
    grid->addWidget(cmdFoldersSel, 2, 0);
    grid->addWidget(cmdFoldersDes, 2, 1);
    grid->addWidget(cmdFilesSel, 2, 2);
    grid->addWidget(cmdFilesDes, 2, 3);

    lblAuthor = new QLabel(msg(838), this);
    lblCategory = new QLabel(msg(839), this);
    txtAuthor = new QLineEdit(this);
    txtCategory = new QLineEdit(this);
    txtCodes = new QLineEdit(this);
    grid->addWidget(lblAuthor, 3, 0);
    grid->addWidget(txtAuthor, 3, 1);
    grid->addWidget(lblCategory, 3, 2);
    grid->addWidget(txtCategory, 3, 3);
    grid->addWidget(new QLabel(msg(841), this), 4, 0);
    grid->addWidget(txtCodes, 4, 1);

    chkFolders = new QCheckBox(msg(840), this);
    chkMatch = new QCheckBox(msg(1287), this);
    chkLyr = new QCheckBox(msg(1263), this);
    grid->addWidget(chkFolders, 5, 0, 1, 2);
    grid->addWidget(chkMatch, 5, 2, 1, 2);
    grid->addWidget(chkLyr, 6, 0, 1, 4);

    auto *count = new QHBoxLayout;
    // Label1[1] is left blank because ShowFileCount writes the checked count into it, between the
    // captions at 0 and 2.
    for (int i = 0; i < 5; ++i)
        Label1 << new QLabel(this);
    Label1[0]->setText(msg(844));
    Label1[2]->setText(msg(843));
    count->addWidget(Label1[0]);
    count->addWidget(Label1[1]);
    count->addWidget(Label1[2]);
    count->addStretch();
    grid->addLayout(count, 7, 0, 1, 4);

    picImported = new QWidget(this);
    auto *counters = new QHBoxLayout(picImported);
    Label1[3]->setText(msg(837));
    Label1[4]->setText(msg(836));
    lblImported = new QLabel(QStringLiteral("0"), picImported);
    lblNotImported = new QLabel(QStringLiteral("0"), picImported);
    lblKaraoke = new QLabel(QStringLiteral("0"), picImported);
    counters->addWidget(Label1[3]);
    counters->addWidget(lblImported);
    counters->addWidget(Label1[4]);
    counters->addWidget(lblNotImported);
    counters->addWidget(new QLabel(QStringLiteral("Karaoke:"), picImported));
    counters->addWidget(lblKaraoke);
    // Hidden until OK starts an import; Label1[3] and Label1[4], placed in its layout, hide and
    // show with it.
    picImported->hide();
    grid->addWidget(picImported, 8, 0, 1, 4);

    lblSearch = new QLabel(this);
    lblSearch->hide();
    grid->addWidget(lblSearch, 9, 0, 1, 4);

    cmdOK = new QPushButton(msg(655), this);
    cmdAnnulla = new QPushButton(msg(654), this);
    grid->addWidget(cmdOK, 10, 2);
    grid->addWidget(cmdAnnulla, 10, 3);

    connect(chkFolders, &QCheckBox::toggled, this, [this] { relist(); });
    connect(chkMatch, &QCheckBox::toggled, this, [this] { relist(); });
    connect(cmdFoldersSel, &QPushButton::clicked, this, [this] { selectFolders(true); });
    connect(cmdFoldersDes, &QPushButton::clicked, this, [this] { selectFolders(false); });
    connect(cmdFilesSel, &QPushButton::clicked, this, [this] { selectFiles(true); });
    connect(cmdFilesDes, &QPushButton::clicked, this, [this] { selectFiles(false); });
    connect(&folders, &CheckListModel::checkChanged, this, [this](int row) { folderChecked(row); });
    // Bulk changes set Filling and recount once when they finish, so the count is not redone for
    // each row they touch.
    connect(&files, &CheckListModel::checkChanged, this, [this] {
        if (!m_scan->Filling)
            ShowFileCount();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmImport::Form_Load()
{
    DbError error;
    // The handle is kept in m_db for the whole dialog, because both the scan's lookup and the
    // import in cmdOK_Click use it.
    m_db = openSongDatabase(sharedState().library.DatabaseName, error);
    if (!m_db) {
        MessageBoxes::instance().show(QStringLiteral("Error on DB update:\r") +
                                          QString::number(error.number) + QStringLiteral(" ") +
                                          error.description,
                                      QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return false;
    }
    // Shared and captured by the lookup lambda, so the table lives as long as the scan that calls
    // it.
    auto table = std::make_shared<AllSongsTable>(*m_db);
    // A failed lookup lists the files as new; the import then finds any that are stored.
    m_scan = std::make_unique<ImportScan>(folders, files, [table](const QStringList &paths) {
        QSet<QString> stored;
        table->storedAmong(paths, stored);
        return stored;
    });
    // Set before relist, which does the first listing with this folder and pattern.
    m_scan->StartFolder = AddBackslash(sharedState().library.CurrentFolder);
    m_scan->Pattern = FilePattern(BuildFilePattern(m_display.ActiveExtensions));
    // The scan yields through the same call as the import, so user input waits while it lists.
    m_scan->yield = [this] { yieldToEvents(); };
    // An empty path hides the label, so it shows only while a folder is being searched.
    m_scan->showSearch = [this](const QString &path) {
        lblSearch->setText(path);
        lblSearch->setVisible(!path.isEmpty());
    };
    relist();
    return true;
}

void frmImport::yieldToEvents()
{
    // Painting and timers still run, but clicks and key presses wait, so the handlers cannot start
    // again in the middle of a scan or import.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmImport::relist()
{
    if (!m_scan)
        return;
    // The whole dialog stays disabled while the lists are rebuilt and is enabled again at the end.
    setEnabled(false);
    m_scan->SubFolders = chkFolders->isChecked();
    m_scan->Match = chkMatch->isChecked();
    const bool sub = m_scan->SubFolders;
    lblAuthor->setEnabled(!sub);
    lblCategory->setEnabled(!sub);
    txtAuthor->setEnabled(!sub);
    txtCategory->setEnabled(!sub);
    // With subfolders, author and category are cleared and locked, and folderChanged fills them
    // per folder during the import; without subfolders, the scan's Author and Category fill them
    // after listing.
    if (sub) {
        txtAuthor->clear();
        txtCategory->clear();
    }
    cmdFoldersSel->setVisible(sub);
    cmdFoldersDes->setVisible(sub);
    lstFolders->setEnabled(sub);
    m_scan->list();
    // If the listing turned Match off, the box is unchecked to agree; the blocker stops toggled
    // from calling relist again.
    if (!m_scan->Match && chkMatch->isChecked()) {
        const QSignalBlocker block(chkMatch);
        chkMatch->setChecked(false);
    }
    if (!sub) {
        txtAuthor->setText(m_scan->Author);
        txtCategory->setText(m_scan->Category);
    }
    // Brings the first checked file to the top of the list.
    if (files.checkedCount() > 0)
        lstFiles->scrollTo(files.index(files.firstChecked()), QAbstractItemView::PositionAtTop);
    ShowFileCount();
    setEnabled(true);
}

void frmImport::ShowFileCount()
{
    const int checked = files.checkedCount();
    Label1[1]->setText(QString::number(checked));
    // OK is usable only when at least one file is checked.
    cmdOK->setEnabled(checked > 0);
}

void frmImport::folderChecked(int row)
{
    // Set while selectFolders checks every folder at once; then selectFiles handles all files
    // together instead of going folder by folder.
    if (m_scan->Filling)
        return;
    m_scan->Filling = true;
    const bool checked = folders.isChecked(row);
    for (int i = 0; i < files.count(); ++i) {
        // Each file entry's data holds the row of its folder, so checking folder row 2 checks
        // exactly the files whose data is 2. Each of them becomes current in turn, and the last
        // one stays current.
        if (files.entry(i).data == row) {
            files.setChecked(i, checked);
            lstFiles->setCurrentIndex(files.index(i));
        }
    }
    m_scan->Filling = false;
    ShowFileCount();
}

void frmImport::selectFiles(bool checked)
{
    m_scan->Filling = true;
    files.setAllChecked(checked);
    // Only checking moves the current row to the first file; unchecking leaves it where it is.
    if (checked && files.count() > 0)
        lstFiles->setCurrentIndex(files.index(0));
    m_scan->Filling = false;
    ShowFileCount();
}

void frmImport::selectFolders(bool checked)
{
    m_scan->Filling = true;
    folders.setAllChecked(checked);
    if (folders.count() > 0)
        lstFolders->setCurrentIndex(folders.index(0));
    m_scan->Filling = false;
    // Passes the same state on to every file, which clears Filling again and recounts.
    selectFiles(checked);
}

void frmImport::cmdOK_Click()
{
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Filling stays set for the whole run, so check changes made during the import neither recount
    // nor spread from folders.
    m_scan->Filling = true;
    picImported->show();

    ImportRun run(*m_db, *m_scan, files, m_reader);
    run.Author = txtAuthor->text();
    run.Category = txtCategory->text();
    run.Codes = txtCodes->text();
    run.LyricCheck = chkLyr->isChecked();
    run.folderChanged = [this](const QString &author, const QString &category) {
        txtAuthor->setText(author);
        txtCategory->setText(category);
    };
    // The callback is stored inside run, so it cannot outlive the run it reads by reference.
    run.progress = [this, &run](int entry) {
        if (!files.isChecked(entry))
            lstFiles->setCurrentIndex(files.index(entry));
        lblImported->setText(QString::number(run.imported));
        // The not-imported counter adds the files already stored to the files that failed.
        lblNotImported->setText(QString::number(run.present + run.failed));
        lblKaraoke->setText(QString::number(run.karaoke));
        yieldToEvents();
    };
    // Whether or not the run completes, the record source is reopened and the dialog is accepted;
    // only a completed run shows the summary and switches the library to its database view.
    const bool completed = run.run();
    m_library.OpenRecordSource();
    QApplication::restoreOverrideCursor();
    if (completed)
        MessageBoxes::instance().show(run.summary(), QString(), MessageBoxes::Information);
    m_scan->Filling = false;
    if (completed)
        m_library.setDatabaseView();
    accept();
}

void frmImport::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the dialog as Cancel; every other key gets QDialog's handling.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
