/*
 * The song information window: three read-only, non-wrapping boxes for the file's information
 * lines, its chords and its lyrics, laid out in a grid and filled from the `song` source each time
 * the window is activated. Filling runs in pieces and yields to pending events, so Esc or a
 * deactivation can close the window mid-fill. `m_filling`, `m_closing` and `m_deleteAfterFill`
 * hold off deletion until the fill has unwound. Printing asks the printer provider for a printer,
 * opens a QPainter on it, and passes the song's lines to `LyricsPrintout` through a painter-backed
 * print surface.
 */
#include "lyrics/window/frmMidiInfo.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/neighbours/MainFrame.h"
#include "core/neighbours/Neighbours.h"
#include "lyrics/render/SongScreen.h"
#include "lyrics/window/LyricsPrintout.h"
#include "platform/ui/DialogFit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>

namespace {

constexpr int MsgCaption = 827;
constexpr int MsgLyricsTip = 828;
constexpr int MsgLyric = 829;
constexpr int MsgChord = 830;
constexpr int MsgInfo = 831;
// At most one flush and event yield per this many milliseconds while filling.
constexpr int YieldEveryMs = 5;

// The default printer provider. It returns null when the system has no default printer, and
// `cmdPrint_Click` then reports NoPrinter.
std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info);
}

// The printer page as a print surface: lines go down the page, a new page when one is full.
class PainterSurface : public PrintSurface {
public:
    // Holds references only: the printer and the painter must outlive the surface, as they do in
    // `cmdPrint_Click`, where both are declared before it. `m_y` is the top of the next line,
    // starting at the top of the page.
    PainterSurface(QPrinter &printer, QPainter &painter) : m_printer(printer), m_painter(painter) {}
    void setFont(const QString &family, int pointSize, bool bold) override
    {
        QFont font(m_painter.font());
        if (!family.isEmpty())
            font.setFamily(family);
        font.setPointSize(pointSize);
        font.setBold(bold);
        m_painter.setFont(font);
    }
    double pageWidth() const override { return m_painter.viewport().width(); }
    double textWidth(const QString &text) const override
    {
        return m_painter.fontMetrics().horizontalAdvance(text);
    }
    void printLine(double x, const QString &text) override
    {
        const QFontMetrics metrics = m_painter.fontMetrics();
        // A new page only when something is already on this page, so a line taller than the page
        // is drawn rather than ejecting empty pages. Example: viewport height 1000, line height
        // 40, `m_y` 980 gives 1020 > 1000, so a new page starts and the line goes at 0.
        if (m_y + metrics.height() > m_painter.viewport().height() && m_y > 0) {
            m_printer.newPage();
            m_y = 0;
        }
        // `drawText` takes the baseline, so the ascent is added to put the line's top at `m_y`.
        m_painter.drawText(QPointF(x, m_y + metrics.ascent()), text);
        m_y += metrics.height();
    }

private:
    QPrinter &m_printer;
    QPainter &m_painter;
    int m_y = 0;
};

QPlainTextEdit *textBox(QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    return box;
}

} // namespace

frmMidiInfo::frmMidiInfo(Sources sources)
    : QWidget(nullptr), m_sources(std::move(sources)), m_printer(defaultPrinter)
{
    setWindowTitle(QStringLiteral("Midi Info"));
    // Not deleted by Qt on close: deletion goes through `closeWindow`, which waits for a running
    // fill.
    setAttribute(Qt::WA_DeleteOnClose, false);
    cmdPrint = new QPushButton(QStringLiteral("Print Lyrics"), this);
    txtChords = textBox(this);
    txtLyrics = textBox(this);
    txtInfo = textBox(this);
    txtLyrics->setToolTip(QStringLiteral("Dbl-Click to copy all text on Clipboard"));
    lblLyric = new QLabel(QStringLiteral("Lyric"), this);
    lblChord = new QLabel(QStringLiteral("Chords"), this);
    lblInfo = new QLabel(QStringLiteral("Midi File info"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblInfo, 0, 0);
    grid->addWidget(lblChord, 0, 1);
    grid->addWidget(txtInfo, 1, 0);
    grid->addWidget(txtChords, 1, 1);
    grid->addWidget(lblLyric, 2, 0, 1, 2);
    grid->addWidget(txtLyrics, 3, 0, 1, 2);
    grid->addWidget(cmdPrint, 4, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    resize(480, 420);

    // Mouse events of a QPlainTextEdit arrive at its viewport, so the double-click filter sits
    // there.
    txtLyrics->viewport()->installEventFilter(this);
    QObject::connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });

    applyLyricsFont();
    CaricaCaptionEMenu();
    applyLyricsFont();
}

frmMidiInfo::~frmMidiInfo() = default;

void frmMidiInfo::CaricaCaptionEMenu()
{
    // The localised message texts replace the literal captions set in the constructor.
    setWindowTitle(GetMessageText(MsgCaption));
    txtLyrics->setToolTip(GetMessageText(MsgLyricsTip));
    lblLyric->setText(GetMessageText(MsgLyric));
    lblChord->setText(GetMessageText(MsgChord));
    lblInfo->setText(GetMessageText(MsgInfo));
}

void frmMidiInfo::applyLyricsFont()
{
    for (QPlainTextEdit *box : {txtInfo, txtChords, txtLyrics}) {
        QFont font = box->font();
        font.setFamily(m_sources.lyricsFont);
        box->setFont(font);
    }
}

void frmMidiInfo::FillSongInfo()
{
    // `processEvents` inside the fill can deliver another activation; `m_filling` keeps that call
    // from starting a second fill. Without a `song` source nothing is filled.
    if (m_filling || m_closing || !m_sources.song)
        return;
    m_filling = true;
    for (QPlainTextEdit *box : {txtInfo, txtChords, txtLyrics})
        box->clear();
    // Pieces gather per box and go to the end of it at each yield: the text is never rebuilt
    // whole, and pending events run at most every few milliseconds (a yield per line costs
    // more than the line itself on a long song).
    QPlainTextEdit *boxes[] = {txtInfo, txtChords, txtLyrics};
    QString pending[3];
    // Appends each box's pending text at its end and drops carriage returns, so CR LF pieces show
    // as single line breaks.
    const auto flush = [&] {
        for (int i = 0; i < 3; ++i) {
            if (pending[i].isEmpty())
                continue;
            QTextCursor cursor(boxes[i]->document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(pending[i].remove(QLatin1Char('\r')));
            pending[i].clear();
        }
    };
    QElapsedTimer sinceYield; // the first line yields at once: a pending Esc stops the fill
    // Called by `m_text.fill` for each piece; returning false once closing lets the fill stop.
    // Info pieces never trigger a yield: they go out with the next chords or lyrics flush, or with
    // the final one.
    auto sink = [&](SongInfoText::Box which, const QString &added) {
        pending[int(which)] += added;
        if (which != SongInfoText::Box::Info &&
            (!sinceYield.isValid() || sinceYield.elapsed() >= YieldEveryMs)) {
            flush();
            // This is where Esc or a deactivation can run `closeWindow` and set `m_closing`.
            QCoreApplication::processEvents();
            sinceYield.start();
        }
        return !m_closing;
    };
    m_text.fill(m_sources.song(), sink);
    // When closing, the text still pending is dropped: the window is hidden and about to go.
    if (!m_closing)
        flush();
    m_filling = false;
    // Deleting earlier would pull the window from under the fill's own stack frames.
    if (m_deleteAfterFill)
        deleteLater();
}

void frmMidiInfo::closeWindow()
{
    m_closing = true;
    hide();
    if (m_filling)
        m_deleteAfterFill = true; // the fill returns at its next test, then the window goes
    else
        deleteLater();
}

bool frmMidiInfo::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate: {
        // The base class handles the activation first; the fill then runs on the active window,
        // and the base class's result is returned.
        const bool handled = QWidget::event(event);
        FillSongInfo();
        return handled;
    }
    case QEvent::WindowDeactivate:
        // The window lives only while it is active: losing activation closes and deletes it.
        closeWindow();
        break;
    case QEvent::Close:
        // Stops a running fill at its next piece. The base class still closes the window, which is
        // not deleted here.
        m_closing = true;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool frmMidiInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtLyrics->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        // The clipboard is cleared first. Lines are joined with CR LF, and the event is consumed
        // so the double click selects no word.
        clipboard->clear();
        clipboard->setText(txtLyrics->toPlainText().replace('\n', QStringLiteral("\r\n")));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMidiInfo::showEvent(QShowEvent *event)
{
    // At the top of the work area of the screen it is opened from, centred across it.
    if (!event->spontaneous() && !m_placed) {
        // Only the first shown-by-code appearance is placed; later and spontaneous shows keep the
        // window where it is.
        m_placed = true;
        DialogFit::fitAtTop(*this);
    }
    QWidget::showEvent(event);
}

void frmMidiInfo::keyPressEvent(QKeyEvent *event)
{
    // Esc closes and deletes the window, as a deactivation does.
    if (event->key() == Qt::Key_Escape) {
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmMidiInfo::reportPrintProblem(const QString &text)
{
    // Kept for `printProblem()`, and shown in the main frame's first panel when there is a frame.
    m_printProblem = text;
    if (MainFrame *frame = neighbours().frame)
        frame->setPanelText(1, text);
}

void frmMidiInfo::cmdPrint_Click()
{
    // Cleared so that a print that succeeds leaves `printProblem()` empty.
    m_printProblem.clear();
    std::unique_ptr<QPrinter> printer = m_printer ? m_printer() : nullptr;
    if (!printer) {
        reportPrintProblem(GetMessageText(MessageNumber::NoPrinter));
        return;
    }
    // The wait cursor is restored on both paths: after a failed `begin` and after printing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter;
    if (!painter.begin(printer.get())) {
        QApplication::restoreOverrideCursor();
        reportPrintProblem(
            GetMessageText(MessageNumber::PrinterNotStarted).arg(printer->printerName()));
        return;
    }
    const SongInfoText::Source song = m_sources.song();
    LyricsPrintout::Song print;
    print.banner = SongScreen::bannerLine();
    print.webAddress = GetMessageText(MessageNumber::ProjectWebAddress);
    // The heading is the song's title, else the `songFile` source's result, else empty.
    print.heading = !song.title.isEmpty() ? song.title
                    : m_sources.songFile  ? m_sources.songFile()
                                          : QString();
    print.lyricsFont = m_sources.lyricsFont;
    print.lyricLines = song.lyricLines;
    print.wordBoxLines = song.wordBoxLines;
    PainterSurface surface(*printer, painter);
    LyricsPrintout::print(surface, print);
    // Ending the painter finishes the print job.
    painter.end();
    QApplication::restoreOverrideCursor();
}
