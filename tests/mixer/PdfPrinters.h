/*
 * Fakes the printer list with printers that write PDF files, so tests can print without a real
 * device. Each named printer writes to `folder/name.pdf` on the page size looked up in `sizes`.
 * runTool returns what a command-line tool printed to standard output, so a test can inspect the
 * written file.
 */
#pragma once

#include "platform/print/PrinterList.h"

#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStringList>

#include <memory>

// Printers that write PDF files into a folder, each at its own paper size.
class PdfPrinters : public PrinterList {
public:
    QStringList printerNames() const override { return names; }
    // When no names are set this is an empty string, because QStringList::value returns a default
    // QString for an index out of range.
    QString defaultPrinterName() const override { return names.value(0); }
    bool offersPdf() const override { return pdfEntry; }
    std::unique_ptr<QPrinter> printer(const QString &name) const override
    {
        // Each call builds a new printer. A name missing from `sizes` falls back to A4, always in
        // portrait with 6 mm margins on every side.
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath(name));
        printer->setPageLayout(QPageLayout(QPageSize(sizes.value(name, QPageSize::A4)),
                                           QPageLayout::Portrait, QMarginsF(6, 6, 6, 6),
                                           QPageLayout::Millimeter));
        return printer;
    }
    QString pdfPath(const QString &name) const { return folder + "/" + name + ".pdf"; }

    QString folder;
    QStringList names;
    QMap<QString, QPageSize::PageSizeId> sizes;
    bool pdfEntry = false;
};

// The standard output of a tool (pdftotext, pdftoppm).
inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits at most 30 seconds; the result is whatever the tool had written to standard output by
    // then.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
