/*
 * Lets the user store a song row's volume, transpose and tempo from the mixer's values. The
 * constructor builds the widgets and layout, then Form_Load sets the localized texts, shows the
 * song's name and author, and adds three checkable lines showing each old and new value. OK runs
 * AggiornaDB, which writes the ticked values in one writeFields call, and only a successful write
 * closes the dialog. The lines of lstParam and the values array of AggiornaDB are matched by
 * index, so both must keep the order volume, transpose, tempo.
 */
#include "library/frmSaveParam.h"
#include "library/DbErrorBox.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "library/PlayRow.h"
#include "library/SongTableModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// The stored value of a parameter cell as the line shows it: "None" for 0 or empty.
QString oldValue(const QString &cell)
{
    // A stored value of 0 reads as the localized "None" text rather than as a number.
    const int value = songParameterValue(cell);
    return value == 0 ? GetMessageText(MessageNumber::SaveParamNoStoredValue)
                      : QString::number(value);
}

} // namespace

frmSaveParam::frmSaveParam(SongTableModel &model, int row, MixerValues mixer, QWidget *parent)
    : QDialog(parent), m_model(model), m_row(row), m_mixer(mixer)
{
    setObjectName(QStringLiteral("frmSaveParam"));
    setWindowTitle(QStringLiteral("Save Midi Out parameters on Database"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("Current song:"), this);
    txtSong = new QPlainTextEdit(this);
    txtSong->setReadOnly(true);
    // The song box is capped at three text lines, enough for the name and author lines.
    txtSong->setMaximumHeight(3 * fontMetrics().height());
    lstParam = new QListWidget(this);
    lblWarning = new QLabel(QStringLiteral("Warning ! Volume value is relative to 100"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(txtSong, 1, 0, 1, 2);
    layout->addWidget(lstParam, 2, 0, 1, 2);
    layout->addWidget(lblWarning, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnulla);
    layout->addLayout(buttons, 4, 0, 1, 2);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Form_Load runs last because it sets texts on the widgets created above.
    Form_Load();
}

// Replaces the built-in English captions with the localized messages.
void frmSaveParam::CaricaCaptionEMenu()
{
    setWindowTitle(GetMessageText(942));
    cmdOK->setText(GetMessageText(655));
    cmdAnnulla->setText(GetMessageText(654));
    lblWarning->setText(GetMessageText(945));
    Label1->setText(GetMessageText(946));
}

void frmSaveParam::Form_Load()
{
    CaricaCaptionEMenu();
    txtSong->setPlainText(m_model.fieldText(m_row, SongField::Name).trimmed() +
                          QStringLiteral("\r\n") +
                          m_model.fieldText(m_row, SongField::Author).trimmed());
    lstParam->clear();
    const struct {
        int message;
        SongField field;
        int newValue;
        bool ticked;
    } lines[] = {
        {MessageNumber::SaveParamVolumeLine, SongField::Vol, m_mixer.master - 100,
         m_mixer.master != 100},
        {MessageNumber::SaveParamTransposeLine, SongField::Trans, m_mixer.trans,
         m_mixer.trans != 0},
        {MessageNumber::SaveParamTempoLine, SongField::Tempo, m_mixer.tempo, m_mixer.tempo != 0},
    };
    for (const auto &line : lines) {
        // The message's two placeholders take the row's old value and the mixer's new value.
        auto *item = new QListWidgetItem(GetMessageText(line.message)
                                             .arg(oldValue(m_model.fieldText(m_row, line.field)),
                                                  QString::number(line.newValue)),
                                         lstParam);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(line.ticked ? Qt::Checked : Qt::Unchecked);
    }
    fitListToLines();
}

// The list as wide as its longest line, as far as the screen leaves room for the dialog (its
// margins and a window frame's borders).
void frmSaveParam::fitListToLines()
{
    constexpr int WindowFrameAllowance = 16;
    // The frame is counted on both sides, so the longest line fits without a horizontal scroll
    // bar.
    const int wanted = lstParam->sizeHintForColumn(0) + 2 * lstParam->frameWidth();
    const QMargins margins = layout()->contentsMargins();
    const QScreen *shownOn = screen();
    // When the dialog has no screen yet, the room equals the wanted width, so the width is not
    // capped.
    const int room = shownOn ? shownOn->availableGeometry().width() - margins.left() -
                                   margins.right() - WindowFrameAllowance
                             : wanted;
    lstParam->setMinimumWidth(std::min(wanted, room));
}

void frmSaveParam::cmdOK_Click()
{
    if (AggiornaDB())
        accept();
}

bool frmSaveParam::AggiornaDB()
{
    const std::pair<SongField, int> values[] = {{SongField::Vol, m_mixer.master - 100},
                                                {SongField::Trans, m_mixer.trans},
                                                {SongField::Tempo, m_mixer.tempo}};
    QList<std::pair<SongField, QVariant>> ticked;
    // Index i follows the line order of Form_Load, and the loop expects exactly those three items
    // in lstParam.
    for (int i = 0; i < 3; ++i) {
        if (lstParam->item(i)->checkState() == Qt::Checked)
            ticked.append({values[i].first, values[i].second});
    }
    // A DbError that tests true means the write was refused. The error is shown and the dialog
    // stays open.
    if (DbError e = m_model.writeFields(m_row, ticked)) {
        showDbErrorBox(e);
        return false;
    }
    return true;
}
