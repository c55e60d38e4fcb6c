/*
 * Builds the option frame, reads back which option is checked, and holds back a SetCodes choice
 * while its code line is blank.
 */
#include "dbtools/SongActionChoice.h"

#include "core/ZelLocalize.h"
#include "platform/ui/Beeper.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

SongActionChoice::SongActionChoice(Option last, const QString &code, QWidget *parent)
    : QGroupBox(parent), m_grid(new QGridLayout(this))
{
    for (int i = 0; i <= last; ++i) {
        auto *option = new QRadioButton(this);
        options << option;
        m_grid->addWidget(option, i, 0);
        // Each button reports its own index, which matches the Option values.
        connect(option, &QRadioButton::clicked, this, [this, i] { emit optionClicked(i); });
    }
    this->code = new QLineEdit(code, this);
    // Row 1 puts the code line beside the SetCodes button.
    m_grid->addWidget(this->code, 1, 1);
}

void SongActionChoice::nameParts(const QString &option, const QString &code)
{
    for (int i = 0; i < options.size(); ++i)
        options[i]->setObjectName(QStringLiteral("%1(%2)").arg(option).arg(i));
    this->code->setObjectName(code);
}

void SongActionChoice::setCaptions()
{
    // One message per option, the last two alike; the backup option gets a suffix to tell the two
    // apart.
    const int messages[] = {1239, 928, 1248, 1249, 1249};
    for (int i = 0; i < options.size(); ++i) {
        QString caption = GetMessageText(messages[i]);
        if (i == DeleteAllWithBackup)
            caption += QStringLiteral(" - Backup File");
        options[i]->setText(caption);
    }
}

SongActionChoice::Option SongActionChoice::chosen() const
{
    // The first checked button wins.
    for (int i = 0; i < options.size(); ++i) {
        if (options[i]->isChecked())
            return Option(i);
    }
    return Nothing;
}

bool SongActionChoice::codeMissing() const
{
    // Indexes options[SetCodes], so the frame must have been built with last at least SetCodes.
    return options[SetCodes]->isChecked() && code->text().trimmed().isEmpty();
}

bool SongActionChoice::refuseMissingCode(QLabel &status)
{
    if (!codeMissing())
        return false;
    Beeper::instance().beep();
    status.setText(GetMessageText(933));
    code->setFocus();
    return true;
}
