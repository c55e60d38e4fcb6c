/*
 * Lets the user pick a recording sound format from a list of choices, under a tag box that only
 * offers PCM. The OK button is enabled only while a list row is selected. The chooser class opens
 * one modal dialog per call and returns the picked row of `choices`, or -1 when the dialog is
 * cancelled.
 */
#include "recording/AudioFormatDialog.h"

#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

AudioFormatDialog::AudioFormatDialog(const std::vector<AudioFormatChoice> &choices, int selected,
                                     QWidget *owner)
    : QDialog(owner), m_list(new QListWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(GetMessageText(MessageNumber::SelectSoundFormat));
    auto *tag = new QComboBox(this);
    tag->addItem(QStringLiteral("PCM"));
    for (const auto &c : choices)
        m_list->addItem(c.name);
    // An index outside the list, such as -1 when no saved format matched, leaves no row chosen, so
    // OK starts disabled.
    if (selected >= 0 && selected < m_list->count())
        m_list->setCurrentRow(selected);
    else
        m_list->setCurrentRow(-1);

    auto *form = new QFormLayout;
    form->addRow(GetMessageText(MessageNumber::SoundFormatTag), tag);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_list);
    layout->addWidget(m_buttons);

    // This runs on every selection change and once at the end of construction, so OK matches the
    // starting row before the dialog shows.
    auto updateOk = [this] {
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(selectedIndex() >= 0);
    };
    connect(m_list, &QListWidget::itemSelectionChanged, this, updateOk);
    // A double-click accepts the dialog without a press of OK.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updateOk();
}

int AudioFormatDialog::selectedIndex() const
{
    const auto items = m_list->selectedItems();
    // QListWidget is single-selection by default, so at most one row counts; with no selection the
    // result is -1.
    return items.isEmpty() ? -1 : m_list->row(items.first());
}

bool AudioFormatDialog::okEnabled() const
{
    return m_buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

int AudioFormatDialogChooser::choose(const std::vector<AudioFormatChoice> &choices, int selected,
                                     QWidget *owner)
{
    AudioFormatDialog dialog(choices, selected, owner);
    // A rejected or closed dialog gives -1. Callers still check the index against `choices`.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedIndex() : -1;
}
