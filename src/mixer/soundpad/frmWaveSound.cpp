/*
 * A modal pad that lists the .wav files found in the program's WAV folder and plays the chosen one
 * through the shared sound-effect player. The constructor builds the layout, filters the list's
 * keys and fills the list once. A double click or Enter runs SoundWave, which plays the file and
 * then accepts, so the pad closes. Esc is left to the dialog, which closes it without sound.
 */
#include "mixer/soundpad/frmWaveSound.h"

#include "core/ZelLocalize.h"
#include "mixer/soundpad/SoundEffectPlayer.h"
#include "platform/AppFolder.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr int MsgPressEsc = 1020;
constexpr int MsgHowToPlay = 1021;
} // namespace

// The labels start with English text, and CaricaCaptionEMenu replaces it with the localized
// messages.
frmWaveSound::frmWaveSound(QWidget *parent)
    : QDialog(parent), m_filWave(new QListWidget(this)),
      m_label1(new QLabel(QStringLiteral("Press ESC to exit"), this)),
      m_lblLeg(new QLabel(QStringLiteral("Dbl-Click on Sound or Select and press CR"), this))
{
    setWindowTitle(QStringLiteral("Wave Sound"));
    m_filWave->setObjectName(QStringLiteral("filWave"));
    m_lblLeg->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblLeg);
    layout->addWidget(m_filWave);
    layout->addWidget(m_label1);
    resize(260, 300);
    // The filter is needed because a plain list would not turn Enter into a play.
    m_filWave->installEventFilter(this);
    connect(m_filWave, &QListWidget::itemDoubleClicked, this, [this] { SoundWave(); });
    CaricaCaptionEMenu();
    fillList();
}

QString frmWaveSound::folder()
{
    return AppFolder::path() + QStringLiteral("WAV/");
}

void frmWaveSound::CaricaCaptionEMenu()
{
    m_label1->setText(GetMessageText(MsgPressEsc));
    m_lblLeg->setText(GetMessageText(MsgHowToPlay));
}

void frmWaveSound::fillList()
{
    // Only files matching *.wav are listed, sorted by name regardless of case. Row 0 is selected
    // so that Enter plays a file at once; an empty folder leaves no current item.
    const QDir dir(folder());
    m_filWave->addItems(
        dir.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    if (m_filWave->count() > 0)
        m_filWave->setCurrentRow(0);
}

void frmWaveSound::SoundWave()
{
    if (const QListWidgetItem *item = m_filWave->currentItem())
        SoundEffectPlayer::instance().play(folder() + item->text());
    // The pad is accepted even when no item is selected, so Enter on an empty list just closes it.
    accept();
}

bool frmWaveSound::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_filWave || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        SoundWave();
        return true;
    }
    if (key->key() == Qt::Key_Escape)
        return false; // the dialog closes
    // Any other character does nothing (no jump to a name); movement keys move.
    const QString text = key->text();
    // Printable characters are swallowed to stop the list jumping to a name. Keys with no text,
    // such as arrows, return false and still move the selection.
    return !text.isEmpty() && text[0].isPrint();
}
