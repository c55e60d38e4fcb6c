/*
 * Builds the about box, with the logo on the left and, on the right, the version, the speed
 * figure, the usage text, the link and two buttons. The constructor lays out the widgets and then
 * calls Form_Load. Form_Load fills the captions, adds the products link and runs the speed
 * measurement before the dialog is shown. The link, and clicks on the logo, work only for an https
 * address with a host.
 */
#include "options/frmAbout.h"

#include "ZelvioVersion.h"
#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/mainwindow/FrameSizeRule.h"
#include "options/SpeedFigure.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ZelvioLogo.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A wrapping label draws its first line from its top edge, where an accent on a capital letter
// ("¡Úsame") that rises above the font's ascent would be cut off: room above it for that.
void keepAccentsInside(QLabel &label)
{
    const QFontMetrics metrics(label.font());
    // A bounding-rect top of -15 with an ascent of 12 gives 3 pixels of top margin. Text that does
    // not rise above the ascent gets 0.
    const int above = -metrics.boundingRect(label.text()).top() - metrics.ascent();
    label.setContentsMargins(0, std::max(0, above), 0, 0);
}

} // namespace

frmAbout::frmAbout(Services services, QWidget *parent)
    : QDialog(parent), m_services(std::move(services))
{
    auto *layout = new QHBoxLayout(this);
    Picture1 = new QLabel(this);
    layout->addWidget(Picture1, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    lblVersion = new QLabel(this);
    lblCPU = new QLabel(this);
    // The speed label stays hidden until Test_Timers has added the figure.
    lblCPU->hide();
    lblUse = new QLabel(this);
    lblUse->setWordWrap(true);
    lblLink = new QLabel(this);
    texts->addWidget(lblVersion);
    texts->addWidget(lblCPU);
    texts->addWidget(lblUse);
    texts->addWidget(lblLink);
    auto *buttons = new QHBoxLayout;
    cmdSysInfo = new QPushButton(this);
    cmdOK = new QPushButton(this);
    cmdOK->setDefault(true);
    buttons->addWidget(cmdSysInfo);
    buttons->addWidget(cmdOK);
    texts->addLayout(buttons);
    layout->addLayout(texts);
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    // Form_Load runs inside the constructor, so the whole speed measurement finishes before exec
    // shows the dialog.
    Form_Load();
}

bool frmAbout::hasLink() const
{
    const QUrl url(m_services.productsPage);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

void frmAbout::Form_Load()
{
    // The captions are set first; the version caption set here is replaced just below, with the
    // version number added.
    CaricaCaptionEMenu();
    Picture1->setPixmap(ZelvioLogo());
    setWindowTitle(GetMessageText(859, QString()) + QString::fromLatin1(AppTitle));
    lblVersion->setText(GetMessageText(546, QString()) + VersionText(ZELVIO_VERSION_MAJOR,
                                                                     ZELVIO_VERSION_MINOR,
                                                                     ZELVIO_VERSION_PATCH));
    lblLink->setVisible(hasLink());
    if (hasLink()) {
        lblLink->setText(
            QStringLiteral("<a href=\"%1\">%1</a>").arg(m_services.productsPage.toHtmlEscaped()));
        lblLink->setOpenExternalLinks(true);
        Picture1->setCursor(Qt::PointingHandCursor);
        // The filter is installed only when there is a link, and eventFilter checks hasLink again.
        Picture1->installEventFilter(this);
    }
    Test_Timers();
}

void frmAbout::CaricaCaptionEMenu()
{
    cmdOK->setText(GetMessageText(655, QString()));
    cmdSysInfo->setText(GetMessageText(853, QString()));
    lblUse->setText(GetMessageText(854, QString()));
    keepAccentsInside(*lblUse);
    lblCPU->setText(GetMessageText(856, QString()));
    lblVersion->setText(GetMessageText(857, QString()));
}

void frmAbout::Test_Timers()
{
    SpeedFigure speed(m_services.clockMs, m_services.processEvents);
    const double figure = speed.measure();
    // The figure is added after the caption set in CaricaCaptionEMenu.
    lblCPU->setText(lblCPU->text() + GetMessageText(MessageNumber::SpeedFigurePercent)
                                         .arg(SpeedFigure::text(figure, hostLocale())));
    // With no colour, the label keeps its palette.
    if (const auto colour = SpeedFigure::colour(figure)) {
        QPalette palette = lblCPU->palette();
        palette.setColor(QPalette::WindowText, *colour);
        lblCPU->setPalette(palette);
    }
    lblCPU->show();
}

void frmAbout::StartSysInfo()
{
    // When the system-information tool starts, nothing more happens; otherwise message 874 is
    // shown.
    if (startDesktopTool(DesktopTool::SystemInfo, QString(), m_services.tools))
        return;
    MessageBoxes::instance().show(GetMessageText(874, QString()), QString(),
                                  MessageBoxes::Information, MessageBoxes::Ok);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1 && event->type() == QEvent::MouseButtonRelease && hasLink()) {
        QDesktopServices::openUrl(QUrl(m_services.productsPage));
        // Returning true consumes the release, so the logo label never receives it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
