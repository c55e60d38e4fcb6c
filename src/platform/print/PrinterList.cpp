#include "platform/print/PrinterList.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdlib>

std::unique_ptr<QPrinter> PrinterList::pdfPrinter(const QString &path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    printer->setPageLayout(QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                                       QPageLayout::Portrait, QMarginsF(6, 6, 6, 6),
                                       QPageLayout::Millimeter));
    return printer;
}

int PrinterList::resolutionForQuality(int quality, const QList<int> &supported)
{
    const int wanted = quality <= -4 ? 1200 : quality == -3 ? 600 : quality == -2 ? 300 : 150;
    if (supported.isEmpty())
        return wanted;
    int best = supported.first();
    for (int dpi : supported)
        if (std::abs(dpi - wanted) < std::abs(best - wanted))
            best = dpi;
    return best;
}

void PrinterList::applyQuality(QPrinter &printer, int quality)
{
    QList<int> supported = printer.supportedResolutions();
    // The PDF writer lists only its current resolution but takes any.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        supported.clear();
    printer.setResolution(resolutionForQuality(quality, supported));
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
