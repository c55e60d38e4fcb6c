/*
 * Runs the report window. The constructor builds the controls and calls Form_Load, which lists the
 * printers and then a PDF entry after them. GO reads the page range and options, picks a printer
 * or a PDF file, and hands a canvas to PrintDBReport, which drives ZelPrint over the rows that
 * ReadReportRows returns. Break and Esc share the PrintCancelled flag, which ZelPrint holds by
 * reference. showPage serves the event queue at each page, so a click can set that flag while a
 * run is going. Once a run has started, the window closes whatever its end.
 */
#include "dbtools/report/frmReport.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/SharedState.h"
#include "dbtools/report/QtReportCanvas.h"
#include "dbtools/report/ZelPrint.h"
#include "platform/LeadingNumber.h"
#include "platform/print/PrinterList.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ZelvioLogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The page a page box names, held well within int.
int pageNumber(const QString &text)
{
    // The bound passed to the helper keeps the number it returns within plus or minus a billion.
    constexpr int Limit = 1000000000;
    return leadingWholeNumber(text, -Limit, Limit);
}

QScrollBar *scrollBar(int minimum, int maximum, int value, QWidget *parent)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(minimum, maximum);
    // A page step of one makes a click in the trough move the value by one step, the same as an
    // arrow.
    bar->setPageStep(1);
    bar->setValue(value);
    return bar;
}

} // namespace

frmReport::frmReport(Services services, ReportSource source, QWidget *parent)
    : QDialog(parent), m_services(std::move(services)), m_source(std::move(source))
{
    auto *layout = new QVBoxLayout(this);
    auto *logo = new QLabel(this);
    logo->setPixmap(ZelvioLogo());
    layout->addWidget(logo);
    cmbPrinters = new QComboBox(this);
    layout->addWidget(cmbPrinters);

    auto *grid = new QGridLayout;
    lblChar = new QLabel(this);
    // The range is 7 to 11 points, and the start value of 9 matches the default characterSize of
    // ReportOptions.
    vsChar = scrollBar(7, 11, 9, this);
    lblQuality = new QLabel(this);
    // The start value of -3 matches the quality word that CaricaCaptionEMenu writes before any
    // change.
    vsQuality = scrollBar(-4, -1, -3, this);
    grid->addWidget(lblChar, 0, 0);
    grid->addWidget(vsChar, 0, 1);
    grid->addWidget(lblQuality, 1, 0);
    grid->addWidget(vsQuality, 1, 1);
    chkColor = new QCheckBox(this);
    grid->addWidget(chkColor, 2, 0, 1, 2);
    lblFromPage = new QLabel(this);
    txtFromPage = new QLineEdit(this);
    lblToPage = new QLabel(this);
    txtToPage = new QLineEdit(this);
    auto *range = new QHBoxLayout;
    range->addWidget(lblFromPage);
    range->addWidget(txtFromPage);
    range->addWidget(lblToPage);
    range->addWidget(txtToPage);
    grid->addLayout(range, 3, 0, 1, 2);
    layout->addLayout(grid);

    frmType = new QGroupBox(this);
    auto *types = new QVBoxLayout(frmType);
    for (int i = 0; i < 2; ++i) {
        optType[i] = new QRadioButton(frmType);
        types->addWidget(optType[i]);
    }
    optType[1]->setChecked(true);
    layout->addWidget(frmType);

    auto *buttons = new QHBoxLayout;
    cmdGO = new QPushButton(QStringLiteral("GO"), this);
    cmdBreak = new QPushButton(QStringLiteral("Break"), this);
    cmdGO->setAutoDefault(false);
    cmdBreak->setAutoDefault(false);
    buttons->addWidget(cmdGO);
    buttons->addWidget(cmdBreak);
    layout->addLayout(buttons);
    lblPage = new QLabel(this);
    layout->addWidget(lblPage);
    progress = new QProgressBar(this);
    progress->setRange(0, 1);
    progress->setValue(0);
    layout->addWidget(progress);

    connect(vsChar, &QScrollBar::valueChanged, this, [this] { vsChar_Change(); });
    connect(vsQuality, &QScrollBar::valueChanged, this, [this] { vsQuality_Change(); });
    connect(cmdGO, &QPushButton::clicked, this, [this] { cmdGO_Click(); });
    connect(cmdBreak, &QPushButton::clicked, this, [this] { cmdBreak_Click(); });
    Form_Load();
}

void frmReport::Form_Load()
{
    CaricaCaptionEMenu();
    // The flag is shared and outlives the window, so a Break from an earlier run must not stop
    // this one.
    sharedState().dbtools.PrintCancelled = false;
    QStringList entries = m_services.printers.printerNames();
    if (m_services.printers.offersPdf())
        entries << GetMessageText(MessageNumber::PdfFileEntry, QString());
    cmbPrinters->addItems(entries);
    // With no printer and no PDF entry there is nothing to print to, so GO stays disabled.
    cmdGO->setEnabled(!entries.isEmpty());
    const QString current = m_services.printers.defaultPrinterName();
    // indexOf gives -1 for a default name that is not listed, and that leaves the combo box with
    // no selection.
    cmbPrinters->setCurrentIndex(current.isEmpty() ? -1 : int(entries.indexOf(current)));
}

void frmReport::CaricaCaptionEMenu()
{
    // The menu item's caption, without the mark of its Alt key.
    setWindowTitle(QStringLiteral("Zelvio - ") + GetMessageText(1250, QString()).remove('&'));
    vsChar_Change();
    lblQuality->setText(GetMessageText(1253, QString()) + PrinterList::qualityWord(-3));
    chkColor->setText(GetMessageText(1254, QString()));
    lblFromPage->setText(GetMessageText(1255, QString()));
    lblToPage->setText(GetMessageText(1256, QString()));
    frmType->setTitle(GetMessageText(1264, QString()));
    optType[0]->setText(GetMessageText(1265, QString()));
    optType[1]->setText(GetMessageText(1266, QString()));
}

void frmReport::vsChar_Change()
{
    lblChar->setText(GetMessageText(1252, QString()) + QLatin1Char(' ') +
                     QString::number(vsChar->value()));
}

void frmReport::vsQuality_Change()
{
    const QString word = PrinterList::qualityWord(vsQuality->value());
    if (!word.isEmpty())
        lblQuality->setText(GetMessageText(1253, QString()) + word);
}

void frmReport::cmdBreak_Click()
{
    // ZelPrint reads this flag by reference, so during a run the next check it makes sees the
    // cancel.
    sharedState().dbtools.PrintCancelled = true;
    reject();
}

void frmReport::keyPressEvent(QKeyEvent *event)
{
    // Keys other than Esc get the dialog's own handling.
    if (event->key() != Qt::Key_Escape)
        return QDialog::keyPressEvent(event);
    // Esc cancels only while no print runs; Break stops a running one.
    if (cmdGO->isEnabled())
        cmdBreak_Click();
}

void frmReport::cmdGO_Click()
{
    ReportOptions options;
    options.fromPage = pageNumber(txtFromPage->text());
    options.toPage = pageNumber(txtToPage->text());
    // A box that yields 0 means no limit on that side: from 0 becomes page 1 and to 0 becomes
    // every page.
    if (options.toPage == 0)
        options.toPage = ZelPrint::AllPages;
    if (options.fromPage == 0)
        options.fromPage = 1;
    // Example: from 5 and to 3 beeps and puts the focus on the to box; nothing is printed and the
    // window stays open.
    if (options.toPage < options.fromPage) {
        Beeper::instance().beep();
        txtToPage->setFocus();
        return;
    }
    // With no selection (-1) the first entry is used.
    const int entry = std::max(0, cmbPrinters->currentIndex());
    const QStringList printers = m_services.printers.printerNames();
    std::unique_ptr<QPrinter> printer;
    QString pdfPath;
    if (entry < printers.size()) {
        printer = m_services.printers.printer(printers[entry]);
    } else {
        pdfPath = m_services.choosePdfPath ? m_services.choosePdfPath() : QString();
        if (pdfPath.isEmpty())
            return; // no file chosen: the window stays as it was
    }
    // A disabled GO also turns off Esc in keyPressEvent while the run goes on.
    cmdGO->setEnabled(false);
    options.characterSize = vsChar->value();
    options.coloured = chkColor->isChecked();
    options.authorOrder = optType[1]->isChecked();
    const QDate today = m_services.today ? m_services.today() : QDate::currentDate();
    options.dateText = QLocale().toString(today, QLocale::ShortFormat);
    // The source reads its rows in the same order the layout prints them, by author or by name.
    m_source.authorOrder = options.authorOrder;
    if (printer) {
        PrinterList::applyQuality(*printer, vsQuality->value());
        QtReportCanvas canvas(*printer, printer.get(), ZelvioLogo());
        if (PrintDBReport(canvas, options) == PrintEnd::NotStarted)
            showPrinterError();
    } else {
        PdfOutput pdf(pdfPath);
        PrintEnd end = PrintEnd::NotStarted;
        if (pdf.open()) {
            pdf.setQuality(vsQuality->value());
            QtReportCanvas canvas(pdf.writer(), nullptr, ZelvioLogo());
            end = PrintDBReport(canvas, options);
        }
        // A finished layout still counts as failed when the file cannot be committed.
        if (end == PrintEnd::Finished && !pdf.commit())
            end = PrintEnd::NotWritten;
        // Any end other than Finished discards the partly written file.
        if (end != PrintEnd::Finished)
            pdf.cancel();
        // A user cancel (Stopped) shows no message; a file that could not be opened or committed
        // does.
        if (end == PrintEnd::NotStarted || end == PrintEnd::NotWritten)
            MessageBoxes::instance().show(
                GetMessageText(MessageNumber::PdfNotWritten, QString()).arg(pdfPath), QString(),
                MessageBoxes::Exclamation, MessageBoxes::Ok, true);
    }
    // Reached on every end once printing was tried, so the window closes even after an error.
    accept();
}

void frmReport::showPrinterError()
{
    MessageBoxes::instance().show(QStringLiteral("Printer error !!"), QString(),
                                  MessageBoxes::Exclamation, MessageBoxes::Ok, true);
}

frmReport::PrintEnd frmReport::PrintDBReport(QtReportCanvas &canvas, const ReportOptions &options)
{
    // Nothing has been opened yet, so there is nothing to abort.
    if (!canvas.begin())
        return PrintEnd::NotStarted;
    ZelPrint print(canvas, canvas.measure(), sharedState().dbtools.PrintCancelled);
    print.setPageYield(
        [this](int page, qsizetype done, qsizetype total) { showPage(page, done, total); });
    print.setPrinterError([this] { showPrinterError(); });
    // The layout is set up before the rows are read, so the printable size in millimetres comes
    // from the canvas that has just begun.
    print.PrintSetupFont(canvas.width(), canvas.height(), options);

    std::vector<ReportSong> songs;
    // A true return means the read failed; the begun document is aborted so that nothing half-made
    // is printed.
    if (ReadReportRows(m_source, songs)) {
        canvas.abortDoc();
        MessageBoxes::instance().show(QStringLiteral("Error on Database!!"), QString(),
                                      MessageBoxes::Information, MessageBoxes::Ok);
        return PrintEnd::Stopped;
    }
    print.PrintSongs(songs);
    // PrintSongs has already aborted the document after a cancel, so it must not be ended here.
    if (print.aborted())
        return PrintEnd::Stopped;
    canvas.endDoc();
    // endDoc alone does not say the output was written; finished() decides between Finished and
    // NotWritten.
    return canvas.finished() ? PrintEnd::Finished : PrintEnd::NotWritten;
}

void frmReport::showPage(int page, qsizetype done, qsizetype total)
{
    lblPage->setText(QStringLiteral("Now print page: ") + QLatin1Char(' ') + QString::number(page));
    // A total of zero would give a range of 0 to 0; the floor of 1 keeps a normal bar.
    progress->setRange(0, int(std::max<qsizetype>(total, 1)));
    progress->setValue(int(done));
    // Painting at once shows the page number even while the print loop holds the thread.
    lblPage->repaint();
    // Serving events here is what lets a Break click reach cmdBreak_Click during a run.
    if (m_services.processEvents)
        m_services.processEvents();
}
