#pragma once

#include "platform/SaveFileWrite.h"

#include <QList>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>

#include <memory>

class QPrinter;

// The printers a print window offers, then a "PDF file" entry of its own.
class PrinterList {
public:
    virtual ~PrinterList() = default;

    // The system's printers by name.
    virtual QStringList printerNames() const = 0;
    virtual QString defaultPrinterName() const = 0;
    // Whether a "PDF file" entry follows the printers.
    virtual bool offersPdf() const = 0;
    // A printer for one of printerNames().
    virtual std::unique_ptr<QPrinter> printer(const QString &name) const = 0;

    // Print quality -4 (high) to -1 (lowest) as dots per inch: 1200, 600, 300, 150, or the
    // nearest of `supported` when it lists any.
    static int resolutionForQuality(int quality, const QList<int> &supported);
    // The word a print window shows for a quality of -4 to -1; empty for any other value.
    static QString qualityWord(int quality);
    // Sets the printer's resolution for the quality; a printer that refuses keeps its own.
    static void applyQuality(QPrinter &printer, int quality);
};

// The "PDF file" entry's output: the locale's paper size and margins of 6 mm. The file is
// written under a temporary name and appears only when commit() succeeds, so a full disk (even
// one that fills part way) or a cancelled print leaves no file behind and an older file of that
// name untouched.
class PdfOutput {
public:
    explicit PdfOutput(const QString &path);

    // Starts the file; false when its folder cannot be written.
    bool open();
    QPdfWriter &writer() { return *m_writer; }
    void setQuality(int quality);
    // Puts the finished file in place; false when any byte failed to be written.
    bool commit();
    void cancel() { m_file.cancelWriting(); }

private:
    QSaveFile m_file;
    WholeWriteDevice m_device{m_file}; // the writer's bytes reach the file whole or not at all
    std::unique_ptr<QPdfWriter> m_writer;
};

// The printers of the system (CUPS through Qt) and the PDF entry.
class SystemPrinterList : public PrinterList {
public:
    QStringList printerNames() const override;
    QString defaultPrinterName() const override;
    bool offersPdf() const override { return true; }
    std::unique_ptr<QPrinter> printer(const QString &name) const override;
};
