/*
 * Builds the song book dialog: a scrollable preview of the first page beside the layout options,
 * the character size group, the printer list and a quality bar. Each option change writes into
 * m_options and redraws the preview through layout(), which runs the same SongBookLayout for the
 * preview image and for the printer or PDF device. Choosing a printer resizes the preview image to
 * that printer's printable area at 96 dpi, resizes the scroll frame and may switch the two-column
 * option. The first preview waits for a single-shot timer, and m_fillingControls keeps the printer
 * list's own change signal from drawing while the controls are filled.
 */
#include "mixer/songbook/frmChansonnier.h"

#include "mixer/songbook/PainterCanvas.h"
#include "mixer/songbook/SongBookCollector.h"
#include "mixer/songbook/SongBookLayout.h"

#include "core/MessageNumbers.h"
#include "core/Settings.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/WaitCursor.h"
#include "core/neighbours/SharedState.h"
#include "platform/print/PrinterList.h"
#include "platform/ui/DialogFit.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ZelvioLogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The largest window onto the preview page, in pixels (6675 by 10095 twips).
constexpr int FrameMaxHeight = 6675 / TwipsPerPixel;
constexpr int FrameMaxWidth = 10095 / TwipsPerPixel;
// Dots per inch of the preview image: at 25.4 mm an inch, a 198 mm printable width becomes
// qRound(198 * 96 / 25.4) = 748 pixels.
constexpr int PreviewDpi = 96;

// Sizes for lyric, chord and strum text, set together by one character size button.
struct CharSizes {
    double lyric, chord, strum;
};
// Indexed like optChar: button i takes Sizes[i] and its caption from SizeMessages[i], so both
// arrays must keep the same five-entry order.
constexpr std::array<CharSizes, 5> Sizes{
    {{11, 9, 10}, {12, 9, 10}, {14, 11, 12}, {16, 13, 14}, {9, 7, 8}}};
constexpr std::array<int, 5> SizeMessages{1293, 1292, 1291, 1290, 1294};

// The page the PDF entry and any unknown printer use: A4 portrait with 6 mm margins on every side,
// so its paint rectangle is 198 by 285 mm.
QPageLayout a4Layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6, 6, 6, 6),
                       QPageLayout::Millimeter);
}

} // namespace

frmChansonnier::frmChansonnier(Services services, Song song, QWidget *parent)
    : QDialog(parent), m_services(std::move(services)), m_song(std::move(song))
{
    // The page box (preview frame and its scroll bars) and the option column sit side by side;
    // after wiring each control, Form_Load fills them and starts the timer for the first preview.
    auto *top = new QHBoxLayout(this);
    auto *pageBox = new QGridLayout;
    m_pageBox = pageBox;
    frmPic = new QWidget(this);
    picChans = new QLabel(frmPic);
    vPic = new QScrollBar(Qt::Vertical, this);
    hPic = new QScrollBar(Qt::Horizontal, this);
    // The frame clips picChans; the scroll bars move the label inside it rather than scrolling a
    // viewport.
    pageBox->addWidget(frmPic, 0, 0);
    pageBox->addWidget(vPic, 0, 1);
    pageBox->addWidget(hPic, 1, 0);
    // An empty stretching third row takes any spare height, keeping the preview and its bars at
    // the top when the option column is taller.
    pageBox->setRowStretch(2, 1);
    top->addLayout(pageBox);

    auto *side = new QVBoxLayout;
    chkColor = new QCheckBox(this);
    chkTwoCol = new QCheckBox(this);
    chkLowcase = new QCheckBox(this);
    chkSkipTitle = new QCheckBox(this);
    chkLyrBold = new QCheckBox(this);
    for (QCheckBox *box : {chkColor, chkTwoCol, chkLowcase, chkSkipTitle, chkLyrBold})
        side->addWidget(box);
    frmChar = new QGroupBox(this);
    auto *sizes = new QVBoxLayout(frmChar);
    for (std::size_t i = 0; i < optChar.size(); ++i) {
        optChar[i] = new QRadioButton(frmChar);
        sizes->addWidget(optChar[i]);
    }
    side->addWidget(frmChar);
    cmbPrinters = new QComboBox(this);
    side->addWidget(cmbPrinters);
    lblQuality = new QLabel(this);
    vsQuality = new QScrollBar(Qt::Horizontal, this);
    // Quality runs from -4 to -1 in steps of one and starts at -3; the value goes unchanged to
    // PrinterList::qualityWord and applyQuality.
    vsQuality->setRange(-4, -1);
    vsQuality->setPageStep(1);
    vsQuality->setValue(-3);
    side->addWidget(lblQuality);
    side->addWidget(vsQuality);
    side->addStretch(1);
    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdAnnulla = new QPushButton(this);
    // With neither button auto-default, Enter does not press Print or close the dialog.
    cmdPrint->setAutoDefault(false);
    cmdAnnulla->setAutoDefault(false);
    side->addWidget(cmdPrint);
    side->addWidget(cmdAnnulla);
    top->addLayout(side);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(50);

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // Color only records the option; the other four boxes redraw the preview at once.
    connect(chkColor, &QCheckBox::toggled, this,
            [this](bool on) { optionChanged(m_options.OptColor, on, false); });
    connect(chkLowcase, &QCheckBox::toggled, this,
            [this](bool on) { optionChanged(m_options.OptLowcase, on, true); });
    connect(chkLyrBold, &QCheckBox::toggled, this,
            [this](bool on) { optionChanged(m_options.OptLyrBold, on, true); });
    connect(chkSkipTitle, &QCheckBox::toggled, this,
            [this](bool on) { optionChanged(m_options.OptSkipTitle, on, true); });
    connect(chkTwoCol, &QCheckBox::toggled, this,
            [this](bool on) { optionChanged(m_options.OptTwoCol, on, true); });
    // Size buttons report clicked, not toggled, so checking one from code leaves the sizes in
    // m_options untouched.
    for (std::size_t i = 0; i < optChar.size(); ++i)
        connect(optChar[i], &QRadioButton::clicked, this, [this, i] { optChar_Click(int(i)); });
    // Every change of the selected entry, including the one setCurrentIndex makes while the list
    // is filled, lands in cmbPrinters_Click.
    connect(cmbPrinters, &QComboBox::currentIndexChanged, this, [this] { cmbPrinters_Click(); });
    connect(vsQuality, &QScrollBar::valueChanged, this, [this] { vsQuality_Change(); });
    // Scrolling moves the label by minus the bar's value, so value v shows the page from pixel v
    // on.
    connect(vPic, &QScrollBar::valueChanged, this,
            [this](int v) { picChans->move(picChans->x(), -v); });
    connect(hPic, &QScrollBar::valueChanged, this,
            [this](int v) { picChans->move(-v, picChans->y()); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { reject(); });
    Form_Load();
}

void frmChansonnier::CaricaCaptionEMenu()
{
    setWindowTitle(QStringLiteral("Song Book preview"));
    chkColor->setText(GetMessageText(1254));
    chkTwoCol->setText(GetMessageText(1295));
    chkLowcase->setText(GetMessageText(1296));
    chkSkipTitle->setText(GetMessageText(1297));
    chkLyrBold->setText(GetMessageText(1298));
    frmChar->setTitle(GetMessageText(556));
    for (std::size_t i = 0; i < optChar.size(); ++i)
        optChar[i]->setText(GetMessageText(SizeMessages[i]));
    cmdAnnulla->setText(GetMessageText(654));
    // The quality label is filled here so its word matches the bar's current value.
    vsQuality_Change();
}

void frmChansonnier::Form_Load()
{
    CaricaCaptionEMenu();
    // The flag makes cmbPrinters_Click ignore the index change that filling the printer list
    // causes; the preview is first drawn when Timer1 fires.
    m_fillingControls = true;
    chkColor->setChecked(true);
    // Checked by code, so no clicked signal follows and optChar_Click does not run here.
    optChar[1]->setChecked(true);
    CaricaStampanti();
    m_fillingControls = false;
    Timer1->start();
}

void frmChansonnier::CaricaStampanti()
{
    // Printer names come first and the PDF entry after them, so the PDF entry's index equals the
    // number of printers; pdfEntrySelected and the lookups by index rely on that order.
    const QStringList printers = m_services.printers.printerNames();
    QStringList entries = printers;
    if (m_services.printers.offersPdf())
        entries << GetMessageText(MessageNumber::PdfFileEntry);
    cmbPrinters->addItems(entries);
    // With no entry at all, both the list and Print are disabled and the index is set to -1.
    cmbPrinters->setEnabled(!entries.isEmpty());
    cmdPrint->setEnabled(!entries.isEmpty());
    // The default printer is selected when found; otherwise the first entry, which is the PDF
    // entry when PDF is offered and no printer exists.
    const qsizetype current = printers.indexOf(m_services.printers.defaultPrinterName());
    cmbPrinters->setCurrentIndex(current >= 0 ? int(current) : entries.isEmpty() ? -1 : 0);
}

void frmChansonnier::Timer1_Timer()
{
    // Runs after Form_Load has cleared m_fillingControls, so cmbPrinters_Click builds the preview
    // for the selected entry.
    Timer1->stop();
    cmbPrinters_Click();
}

bool frmChansonnier::pdfEntrySelected() const
{
    // An index of -1 is never at or past the count, so no selection reads false.
    return cmbPrinters->currentIndex() >= m_services.printers.printerNames().size();
}

QPageLayout frmChansonnier::selectedLayout() const
{
    const int entry = cmbPrinters->currentIndex();
    // No selection, the PDF entry, or a name the printer list cannot open all give a4Layout().
    if (entry < 0 || pdfEntrySelected())
        return a4Layout();
    const auto printer = m_services.printers.printer(m_services.printers.printerNames()[entry]);
    return printer ? printer->pageLayout() : a4Layout();
}

void frmChansonnier::cmbPrinters_Click()
{
    if (m_fillingControls)
        return;
    // Converts the printable rectangle from mm to pixels at 96 dpi: A4 with 6 mm margins gives 748
    // by 1077 pixels (285 * 96 / 25.4 = 1077.2); the dots per meter, qRound(96 / 0.0254) = 3780,
    // carry the same resolution to the painter.
    const QRectF printable = selectedLayout().paintRect(QPageLayout::Millimeter);
    const QSize size(qRound(printable.width() * PreviewDpi / 25.4),
                     qRound(printable.height() * PreviewDpi / 25.4));
    m_preview = QImage(size, QImage::Format_RGB32);
    m_preview.setDotsPerMeterX(qRound(PreviewDpi / 0.0254));
    m_preview.setDotsPerMeterY(qRound(PreviewDpi / 0.0254));
    // The label needs its new size before CalcolaBarre, which reads it to size the frame and the
    // scroll ranges.
    picChans->resize(size);
    CalcolaBarre();
    // A narrow page has no room for two columns.
    const bool twoColumns = printable.width() > 149;
    // Changing the box fires its toggled handler, which redraws; only when the box already matches
    // is redraw called here, so the preview is drawn once either way.
    if (chkTwoCol->isChecked() != twoColumns)
        chkTwoCol->setChecked(twoColumns);
    else
        redraw();
}

void frmChansonnier::CalcolaBarre()
{
    const QSize page = picChans->size();
    // The frame takes the smallest of the fixed maximum, the room on screen and the page itself.
    const QSize frame = QSize(FrameMaxWidth, FrameMaxHeight).boundedTo(frameRoom()).boundedTo(page);
    frmPic->setFixedSize(frame);
    // setValue(0) emits nothing when a bar already reads 0, so the label is put back at the top
    // left here.
    picChans->move(0, 0);
    // A bar shows only when the page is larger than the frame along it, ranging over the hidden
    // pixels with a page step of a tenth of them, at least 1: a 1077-pixel page in a 500-pixel
    // frame gives 0 to 577, step 57.
    const auto setUp = [](QScrollBar *bar, int hidden) {
        bar->setVisible(hidden > 0);
        bar->setRange(0, std::max(0, hidden));
        bar->setPageStep(std::max(1, hidden / 10));
        bar->setValue(0);
    };
    setUp(vPic, page.height() - frame.height());
    setUp(hPic, page.width() - frame.width());
    fitToFrame();
}

// The largest preview frame the window holds inside its screen's room, beside the options and
// with both scroll bars shown; no limit before the window shows.
QSize frmChansonnier::frameRoom()
{
    if (!isVisible())
        return QSize(FrameMaxWidth, FrameMaxHeight);
    const QSize shown = frmPic->size();
    const bool vShown = vPic->isVisible(), hShown = hPic->isVisible();
    // Measures the window with a 1 by 1 frame and both bars visible, so the layout's size hint
    // holds everything but the frame; the frame size and bar visibility are restored before
    // returning.
    frmPic->setFixedSize(1, 1);
    vPic->setVisible(true);
    hPic->setVisible(true);
    QWidget::layout()->activate();
    // The window's frame, its margins, the scroll bars and the option column take the rest.
    const QSize whole = frameGeometry().size() - size() + QWidget::layout()->sizeHint();
    const QMargins margins = QWidget::layout()->contentsMargins();
    // Subtracting the 1-pixel frame leaves the width taken beside the page; underPage adds the
    // title and border height, the layout margins and the page box's hint less its 1-pixel frame.
    const int besidePage = whole.width() - 1;
    const int underPage = frameGeometry().height() - height() + margins.top() +
                          margins.bottom() + m_pageBox->sizeHint().height() - 1;
    frmPic->setFixedSize(shown);
    vPic->setVisible(vShown);
    hPic->setVisible(hShown);
    const QSize room = DialogFit::screenRoom(*this).size();
    // Never below 1 by 1, even on a screen smaller than the window's fixed parts.
    return QSize(std::max(1, room.width() - besidePage), std::max(1, room.height() - underPage));
}

// The window grows or shrinks with its preview frame once it is shown, and stays on its screen.
void frmChansonnier::fitToFrame()
{
    if (!isVisible())
        return;
    // Activated first so adjustSize sees the frame's new fixed size.
    QWidget::layout()->activate();
    adjustSize();
    DialogFit::place(*this);
}

void frmChansonnier::layout(PagePrimitives &pages)
{
    pages.Title = m_song.title;
    pages.Background = picKar;
    // A new SongBookLayout each time, so none of its row state carries over between drawings.
    SongBookLayout(pages, m_song.events, m_song.chordTime, m_song.fontName).PrintChansTwo();
}

void frmChansonnier::redraw()
{
    // Does nothing until cmbPrinters_Click has made the image, which covers option changes made
    // during Form_Load.
    if (m_preview.isNull())
        return;
    WaitCursor hourglass;
    m_preview.fill(Qt::white);
    // No paged device is passed, so everything is painted onto the single preview image.
    PainterCanvas canvas(m_preview, nullptr, ZelvioLogo());
    canvas.begin();
    PagePrimitives pages(canvas, m_options, false);
    layout(pages);
    canvas.end();
    // The label shows a pixmap copy, so it is set again after every drawing.
    picChans->setPixmap(QPixmap::fromImage(m_preview));
}

void frmChansonnier::optionChanged(bool &option, bool value, bool redrawNow)
{
    // Writes straight into the m_options field the handler bound; redraws only when asked.
    option = value;
    if (redrawNow)
        redraw();
}

void frmChansonnier::optChar_Click(int index)
{
    // index is the button's position, 0 to 4; all three sizes change before the redraw.
    const CharSizes &s = Sizes[std::size_t(index)];
    m_options.LyricSize = s.lyric;
    m_options.ChordSize = s.chord;
    m_options.StrumSize = s.strum;
    redraw();
}

void frmChansonnier::vsQuality_Change()
{
    const QString word = PrinterList::qualityWord(vsQuality->value());
    // An empty word from qualityWord leaves the previous label text in place.
    if (!word.isEmpty())
        lblQuality->setText(GetMessageText(1253) + word);
}

bool frmChansonnier::printOn(QPaintDevice &device, QPagedPaintDevice &paged)
{
    PainterCanvas canvas(device, &paged, ZelvioLogo());
    // False when painting cannot begin on the device; otherwise the result of ending the canvas.
    if (!canvas.begin())
        return false;
    PagePrimitives pages(canvas, m_options, true);
    layout(pages);
    return canvas.end();
}

void frmChansonnier::cmdPrint_Click()
{
    const int entry = cmbPrinters->currentIndex();
    if (entry < 0)
        return;
    WaitCursor hourglass;
    // A printer entry gets the quality applied and prints straight to it; the PDF entry asks for a
    // path first.
    if (!pdfEntrySelected()) {
        const QString name = m_services.printers.printerNames()[entry];
        const auto printer = m_services.printers.printer(name);
        if (printer)
            PrinterList::applyQuality(*printer, vsQuality->value());
        // printOn runs only when the printer was found; a missing printer and a failed print give
        // the same message naming it.
        if (!printer || !printOn(*printer, *printer))
            MessageBoxes::instance().show(
                GetMessageText(MessageNumber::SongBookNotPrinted).arg(name), QString(),
                MessageBoxes::Exclamation, MessageBoxes::Ok, true);
        return;
    }
    // With no chooser given, or none chosen, the path is empty and nothing is written.
    const QString path = m_services.choosePdfPath ? m_services.choosePdfPath() : QString();
    if (path.isEmpty())
        return;
    PdfOutput pdf(path);
    // Quality is set only once the file is open; unless opening, printing and commit all succeed,
    // the file is cancelled and the path is named in a message.
    bool written = pdf.open();
    if (written) {
        pdf.setQuality(vsQuality->value());
        written = printOn(pdf.writer(), pdf.writer()) && pdf.commit();
    }
    if (!written) {
        pdf.cancel();
        MessageBoxes::instance().show(GetMessageText(MessageNumber::PdfNotWritten).arg(path),
                                      QString(), MessageBoxes::Exclamation, MessageBoxes::Ok, true);
    }
}

void frmChansonnier::keyPressEvent(QKeyEvent *event)
{
    // Escape closes through reject() like the cancel button; every other key goes to QDialog.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowSongBookWindow(SongBookCollector &collector)
{
    // A local printer list is enough: Services only refers to it, and the dialog below runs
    // modally within this call.
    SystemPrinterList printers;
    const auto choosePdf = [] {
        return FileDialogs::chooseFileToSave(nullptr, QStringLiteral("PDF (*.pdf)"));
    };
    ShowSongBookWindow(collector, {printers, choosePdf});
}

void ShowSongBookWindow(SongBookCollector &collector, frmChansonnier::Services services)
{
    // The Song refers to the collector's events, and the melody's start is passed as chordTime;
    // exec() returns only when the window closes.
    frmChansonnier window(std::move(services),
                          {collector.events(), collector.state().melodyStart(),
                           collector.song().title, collector.display().KaraokeFont});
    window.exec();
}
