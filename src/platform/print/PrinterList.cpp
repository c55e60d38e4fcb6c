/*
 * Supplies the print window's output choices: the system printers through Qt, and a PDF file
 * written through a QSaveFile. Print quality codes from -4 to -1 become a resolution, snapped to
 * what a printer supports; a PDF gets the exact value. For a PDF, open() must succeed before
 * writer() or setQuality() is used, and then commit() or cancel() ends it.
 */
#include "platform/print/PrinterList.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdlib>

PdfOutput::PdfOutput(const QString &path) : m_file(path) {}

bool PdfOutput::open()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    m_writer = std::make_unique<QPdfWriter>(&m_device);
    // Letter paper under the US imperial measurement system, A4 under any other locale.
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    m_writer->setPageLayout(QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                                        QPageLayout::Portrait, QMarginsF(6, 6, 6, 6),
                                        QPageLayout::Millimeter));
    return true;
}

void PdfOutput::setQuality(int quality)
{
    // An empty list means no snapping, so the PDF gets exactly 1200, 600, 300 or 150 dpi; m_writer
    // exists only after a successful open().
    m_writer->setResolution(PrinterList::resolutionForQuality(quality, {}));
}

bool PdfOutput::commit()
{
    // The writer is dropped first, so it is done with m_device before the failure flag is read and
    // the file committed.
    m_writer.reset();
    QString reason;
    if (m_device.failed()) {
        m_file.cancelWriting();
        return false;
    }
    return commitWhole(m_file, reason);
}

int PrinterList::resolutionForQuality(int quality, const QList<int> &supported)
{
    // Any quality above -2 (0 and positive values included) gives 150, and any below -4 gives
    // 1200.
    const int wanted = quality <= -4 ? 1200 : quality == -3 ? 600 : quality == -2 ? 300 : 150;
    if (supported.isEmpty())
        return wanted;
    int best = supported.first();
    // Strict < keeps the earlier of two equally near entries; e.g. quality -3 (600) with {300,
    // 720} picks 720, 120 away against 300.
    for (int dpi : supported)
        if (std::abs(dpi - wanted) < std::abs(best - wanted))
            best = dpi;
    return best;
}

QString PrinterList::qualityWord(int quality)
{
    switch (quality) {
    case -4:
        return QStringLiteral("High");
    case -3:
        return QStringLiteral("Medium");
    case -2:
        return QStringLiteral("Draft");
    case -1:
        return QStringLiteral("Bozza");
    default:
        return {};
    }
}

void PrinterList::applyQuality(QPrinter &printer, int quality)
{
    printer.setResolution(resolutionForQuality(quality, printer.supportedResolutions()));
}

QStringList SystemPrinterList::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinterList::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<QPrinter> SystemPrinterList::printer(const QString &name) const
{
    return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
}
