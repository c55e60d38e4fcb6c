/*
 * Language dialog: a flag and a radio button per language in a grid, with OK and Cancel below. A
 * LanguageChoice built from the display settings and the settings file holds the selection.
 * Clicking an option passes it to the choice; OK confirms it and accepts, while Cancel rejects
 * without confirming.
 */
#include "core/frmLanguage.h"

#include "core/LanguageFlag.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Captions in language index order, the same index used for the flags, the options and the choice.
const char *const OptionCaptions[LanguageCount] = {"English",  "Italiano", "Español",
                                                   "Deutsche", "Français", "Portuguêses"};

} // namespace

frmLanguage::frmLanguage(DisplaySettings &settings, IniFile settingsFile, QWidget *parent)
    : QDialog(parent), m_choice(settings, std::move(settingsFile))
{
    setWindowTitle(QStringLiteral("Language"));
    setModal(true);

    auto *frame = new QGroupBox(QStringLiteral("Language"));
    auto *options = new QGridLayout(frame);
    for (int i = 0; i < LanguageCount; ++i) {
        picFLG[i] = new QLabel;
        picFLG[i]->setPixmap(languageFlag(i));
        optLanguage[i] = new QRadioButton(QString::fromUtf8(OptionCaptions[i]));
        // Only the first language starts enabled; Form_Load enables the others that are available.
        optLanguage[i]->setEnabled(i == 0);
        options->addWidget(picFLG[i], i, 0);
        options->addWidget(optLanguage[i], i, 1);
        connect(optLanguage[i], &QRadioButton::clicked, this, [this, i] { optLanguage_Click(i); });
    }

    cmdLanguage = new QPushButton(QStringLiteral("OK"));
    cmdLanguage->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Cancel"));
    connect(cmdLanguage, &QPushButton::clicked, this, &frmLanguage::cmdLanguage_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdLanguage);
    buttons->addWidget(cmdAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
}

void frmLanguage::Form_Load()
{
    // The current choice must be a valid option index; its button is checked before the other
    // options are enabled.
    optLanguage[m_choice.choice()]->setChecked(true);
    for (int i = 1; i < LanguageCount; ++i) {
        if (LanguageChoice::isAvailable(i))
            optLanguage[i]->setEnabled(true);
    }
}

void frmLanguage::optLanguage_Click(int index)
{
    // Only records the selection; nothing is confirmed until OK.
    m_choice.choose(index);
}

void frmLanguage::cmdLanguage_Click()
{
    m_choice.confirm();
    accept();
}
