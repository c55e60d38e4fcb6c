#pragma once

#include "options/KaraokeLook.h"
#include "options/KaraokePreview.h"
#include "options/OptionsLoad.h"
#include "options/OptionsValues.h"

#include <QDialog>
#include <QMap>

#include <array>
#include <functional>
#include <memory>

class HostTimer;
class OptionsDialogs;
class PictureView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabWidget;
struct Settings;
class TimerHost;

// The options dialog: five pages of settings (player, MIDI output, karaoke, capture,
// advanced), opened on the page OptionsCaller names. Every opening builds it afresh from the
// settings; what is changed lives in its controls and working values until it is saved.
class frmOptions : public QDialog {
public:
    struct Services {
        Settings &settings;
        TimerHost &timers;
        OptionsDialogs &dialogs;
        // The recording format as the capture page shows it.
        QString audioFormat;
        // The capture page's driver test, run each time the page is selected.
        std::function<void()> captureDriverTest;
        // OK and Apply: saves and applies the settings, false when the settings file could
        // not be written; without it both buttons are disabled.
        std::function<bool(frmOptions &)> save;
    };
    static constexpr int PageCount = 5;
    static constexpr int StartDelayMs = 50;

    frmOptions(Services services, QWidget *parent = nullptr);
    ~frmOptions() override;

    void CaricaCaptionEMenu();

    // ---- controls by name ----
    QTabWidget *tbsOptions = nullptr;
    std::array<QWidget *, PageCount> PicOptions{};
    QCheckBox *check(const QString &name) const { return m_checks.value(name); }
    QScrollBar *scrollBar(const QString &name) const { return m_bars.value(name); }
    QLabel *label(const QString &name) const { return m_labels.value(name); }
    QGroupBox *frame(const QString &name) const { return m_frames.value(name); }
    QPushButton *button(const QString &name) const { return m_buttons.value(name); }
    QRadioButton *option(const QString &array, int index) const;
    // The selected option of an array; -1 when none is.
    int selectedOption(const QString &array) const;
    QComboBox *OutputDevCombo = nullptr;
    QComboBox *cmbKarDesk = nullptr;
    QComboBox *cmbVideoDriver = nullptr;
    QListWidget *lstKarFonts = nullptr;
    QSlider *sliVolMel = nullptr;
    QLineEdit *txtAudioEncoder = nullptr, *txtEncParams = nullptr;
    QLineEdit *txtCapYield = nullptr, *txtFPSView = nullptr;

    // ---- state ----
    OptionsWorkingValues working;
    KaraokeLook look;
    bool FillingCombos = false;
    KaraokePreview &preview() { return m_preview; }
    // Check boxes hold 0 (clear), 1 (ticked) or 2 (grey).
    static int value(const QCheckBox *box);
    static void setValue(QCheckBox *box, int value);

    // ---- handlers ----
    void tbsOptions_Click();
    void timStart_Timer();
    void lblPMelody_MouseDown();
    void lblVocProgram_MouseDown();
    void ShowBankValues();
    void cmdReset_Click();
    void chkLine_Click();
    void optReset_Click(int index);
    void optCapSave_Click(int index);
    void optReText_Click();
    void cmbKarDesk_Click();
    void cmdSalvaDesktop_Click();
    void lstKarFonts_Click();
    void cmdKarColor_Click(int index);
    void cmdBackPic_Click();
    void chkStretch_Click();
    void chkCent_Click();
    void chkCentV_Click();
    void ProvaKaraoke();
    void LoadKaraokeDesktop();

    // OK saves and closes (a save that could not be written keeps the dialog open), Apply
    // saves and stays, Cancel closes without saving.
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    // What the controls and working values hold now, for a save.
    OptionsValues currentValues() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPlayerPage(QWidget *page);
    void buildMidiPage(QWidget *page);
    void buildKaraokePage(QWidget *page);
    void buildCapturePage(QWidget *page);
    void buildAdvancedPage(QWidget *page);
    void buildButtons();
    void connectHandlers();

    QCheckBox *newCheck(const char *name, QWidget *parent);
    QLabel *newLabel(const char *name, QWidget *parent);
    QGroupBox *newFrame(const char *name, QWidget *parent);
    QPushButton *newButton(const char *name, QWidget *parent);
    QRadioButton *newOption(const char *array, int index, QWidget *parent);
    QWidget *newScrollRow(const char *caption, const char *bar, QWidget *parent);

    void Form_Load();
    void Form_Unload();
    void applyFills(const OptionsLoad &load);
    void selectOption(const QString &array, int index);
    void fillKaraoke();
    void fillDevices();
    // The player holds a song (its go-to-start button is enabled).
    static bool songLoaded();
    void selectLookFont();
    void showVocalist(const QString &lsb, const QString &msb);
    void ScrollBar_Change(const QString &name);

    Services m_services;
    KaraokePreview m_preview;
    PictureView *picKaraoke = nullptr;
    std::unique_ptr<HostTimer> timStart;
    QMap<QString, QCheckBox *> m_checks;
    QMap<QString, QScrollBar *> m_bars;
    QMap<QString, QLabel *> m_labels;
    QMap<QString, QGroupBox *> m_frames;
    QMap<QString, QPushButton *> m_buttons;
    QMap<QString, QButtonGroup *> m_options;
    bool m_unloaded = false;
};
