#pragma once

#include "recording/AudioFormatChoice.h"

#include <QDialog>

class QDialogButtonBox;
class QListWidget;

// "Select Sound Format": the tag (PCM) and a list of formats; OK needs a selected format.
class AudioFormatDialog : public QDialog {
    Q_OBJECT
public:
    AudioFormatDialog(const std::vector<AudioFormatChoice> &choices, int selected,
                      QWidget *owner = nullptr);

    int selectedIndex() const;
    bool okEnabled() const;

private:
    QListWidget *m_list;
    QDialogButtonBox *m_buttons;
};

// The chooser the program uses: the dialog, modal.
class AudioFormatDialogChooser : public AudioFormatChooser {
public:
    int choose(const std::vector<AudioFormatChoice> &choices, int selected,
               QWidget *owner) override;
};
