#pragma once

#include "dbtools/report/ReportRows.h"

#include <QDate>
#include <QDialog>

#include <functional>

class PrinterList;
class QCheckBox;
class QComboBox;
class QPrinter;
class QtReportCanvas;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The report window: printer, character size, quality, colour, page range and report type;
// GO prints the library's songs and closes the window.
class frmReport : public QDialog {
    Q_OBJECT
public:
    struct Services {
        PrinterList &printers;
        // The file for the "PDF file" entry; empty when the user chose none.
        std::function<QString()> choosePdfPath;
        std::function<QDate()> today;
        // Serves the event queue once at each printed page.
        std::function<void()> processEvents;
    };

    frmReport(Services services, ReportSource source, QWidget *parent = nullptr);

    void Form_Load();
    void CaricaCaptionEMenu();
    void cmdGO_Click();
    void cmdBreak_Click();
    void vsChar_Change();
    void vsQuality_Change();

    QComboBox *cmbPrinters = nullptr;
    QLabel *lblChar = nullptr;
    QScrollBar *vsChar = nullptr;
    QLabel *lblQuality = nullptr;
    QScrollBar *vsQuality = nullptr;
    QCheckBox *chkColor = nullptr;
    QLabel *lblFromPage = nullptr;
    QLineEdit *txtFromPage = nullptr;
    QLabel *lblToPage = nullptr;
    QLineEdit *txtToPage = nullptr;
    QGroupBox *frmType = nullptr;
    QRadioButton *optType[2] = {};
    QPushButton *cmdGO = nullptr;
    QPushButton *cmdBreak = nullptr;
    QLabel *lblPage = nullptr;
    QProgressBar *progress = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class PrintEnd { Finished, Stopped, NotStarted, NotWritten };
    // Sets up, reads the rows and prints them; the document is ended or aborted.
    PrintEnd PrintDBReport(QtReportCanvas &canvas, const ReportOptions &options);
    void showPrinterError();
    void showPage(int page, qsizetype done, qsizetype total);

    Services m_services;
    ReportSource m_source;
};
