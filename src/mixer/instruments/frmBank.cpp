/*
 * Bank and program dialog built from three BankNumberBox fields. The constructor builds the layout
 * with placeholder captions. Form_Load then swaps in localized texts and fills the boxes from the
 * selected channel's patch. Each text change runs txtMSB_Change, which clears values above 127 and
 * lets ValidateBank enable OK. OK either sends the instrument to a channel or stores it as the
 * vocalist pick, and reject stores AwaitingPick for the vocalist.
 */
#include "mixer/instruments/frmBank.h"

#include "core/ZelLocalize.h"
#include "core/neighbours/ChannelMixerServices.h"
#include "core/neighbours/MixerServices.h"
#include "core/neighbours/Neighbours.h"
#include "mixer/MixerContext.h"
#include "mixer/instruments/BankNumberBox.h"
#include "mixer/instruments/InstrumentSelection.h"
#include "platform/ui/Beeper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int MsgCaption = 1004;
constexpr int MsgProgram = 1007;
constexpr int MsgCaptionFor = 1008; // followed by the channel number or "Vocalist!"
constexpr int MsgCancel = 654;
constexpr int MsgOk = 655;
constexpr int MaxValue = 127;
} // namespace

frmBank::frmBank(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bank select"));
    auto *grid = new QGridLayout(this);
    const char *captions[] = {"MSB", "LSB", "Program"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setObjectName(QStringLiteral("lblMSB(%1)").arg(i));
        auto *box = new BankNumberBox(this);
        box->setObjectName(QStringLiteral("txtMSB(%1)").arg(i));
        // The initial "0" is set before the textChanged connection, so it triggers no validation.
        box->setText(QStringLiteral("0"));
        box->setMaxLength(4);
        grid->addWidget(label, 0, i);
        grid->addWidget(box, 1, i);
        m_lblMSB[std::size_t(i)] = label;
        m_txtMSB[std::size_t(i)] = box;
        // Because textChanged also fires for setText, the patch loaded in Form_Load already runs
        // validation. Any nonzero loaded value therefore enables OK.
        connect(box, &QLineEdit::textChanged, this, [this, i] { txtMSB_Change(i); });
    }
    m_cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    m_cmdOK->setDefault(true);
    // OK starts disabled and is only ever enabled by ValidateBank.
    m_cmdOK->setEnabled(false);
    m_cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdAnnulla);
    grid->addLayout(buttons, 2, 0, 1, 3);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmBank::cmdOK_Click);
    connect(m_cmdAnnulla, &QPushButton::clicked, this, &frmBank::reject);
    // Form_Load runs last because it writes to the buttons, labels and boxes created above.
    Form_Load();
}

void frmBank::Form_Load()
{
    setWindowTitle(GetMessageText(MsgCaption));
    m_cmdOK->setText(GetMessageText(MsgOk));
    m_cmdAnnulla->setText(GetMessageText(MsgCancel));
    m_lblMSB[2]->setText(GetMessageText(MsgProgram));
    m_channel = selectedInstrumentChannel();
    // A negative selected channel means the vocalist voice. The boxes keep "0" and OK stays
    // disabled until a value above 0 is typed.
    if (m_channel < 0) {
        m_channel = Vocalist;
        setWindowTitle(GetMessageText(MsgCaptionFor) + QStringLiteral("Vocalist!"));
        return;
    }
    m_channel &= 15;
    // The title shows the channel counted from 1, so channel 9 appears as 10.
    setWindowTitle(GetMessageText(MsgCaptionFor) + QString::number(m_channel + 1));
    const ChannelPatch patch = channelPatch(m_channel);
    m_txtMSB[0]->setText(QString::number(patch.BankMsb));
    m_txtMSB[1]->setText(QString::number(patch.BankLsb));
    m_txtMSB[2]->setText(QString::number(patch.Program));
}

void frmBank::txtMSB_Change(int index)
{
    BankNumberBox *box = m_txtMSB[std::size_t(index)];
    // A value above 127, such as "200", beeps and is cleared. The clear fires textChanged again
    // with an empty box, which reads as 0 and is then validated.
    if (box->value() > MaxValue) {
        Beeper::instance().beep();
        box->clear();
        return;
    }
    ValidateBank();
}

bool frmBank::ValidateBank()
{
    for (const BankNumberBox *box : m_txtMSB) {
        if (box->value() > 0) {
            m_cmdOK->setEnabled(true);
            return true;
        }
    }
    return false;
}

void frmBank::cmdOK_Click()
{
    const int msb = m_txtMSB[0]->value();
    const int lsb = m_txtMSB[1]->value();
    const int program = m_txtMSB[2]->value();
    if (m_channel == Vocalist) {
        // For example, MSB 1, LSB 2 and program 5 pack to 5 + 512 + 65536 = 66053.
        pick(program + 256 * lsb + 65536 * msb);
    } else {
        sendInstrument(msb, lsb, program, m_channel, 1);
        // The mixer label is updated only when a mixer neighbour exists. The instrument has
        // already been sent either way.
        if (MixerServices *mixer = neighbours().mixer)
            mixer->setLblProgram(m_channel, instrumentName(msb, lsb, program));
    }
    accept();
}

void frmBank::pick(int value)
{
    // Without a channel mixer neighbour, the pick is dropped.
    if (ChannelMixerServices *channels = neighbours().channels)
        channels->setPickedInstrument(value);
}

void frmBank::reject()
{
    // For the vocalist, AwaitingPick is stored so that the waiting options dialog sees the cancel.
    // A channel gets nothing sent.
    if (m_channel == Vocalist)
        pick(InstrumentSelection::AwaitingPick);
    QDialog::reject();
}
