#pragma once

#include "core/LanguageChoice.h"
#include "core/ZelLocalize.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

// The language dialog: one option per language with its flag, OK and Cancel. The captions
// are each language's own name and never looked up. A language without a catalogue cannot
// be chosen. Esc, Cancel and the close box leave everything as it was.
class frmLanguage : public QDialog {
    Q_OBJECT

public:
    frmLanguage(DisplaySettings &settings, IniFile settingsFile, QWidget *parent = nullptr);

    std::array<QRadioButton *, LanguageCount> optLanguage{};
    std::array<QLabel *, LanguageCount> picFLG{};
    QPushButton *cmdLanguage = nullptr;
    QPushButton *cmdAnnulla = nullptr;

private:
    void Form_Load();
    void optLanguage_Click(int index);
    void cmdLanguage_Click();

    LanguageChoice m_choice;
};
