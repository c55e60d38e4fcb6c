/*
 * Runs the capture page of the options dialog. It lists the capture drivers and tests a newly
 * chosen one by asking the recorder to switch video on. It enables the device's dialog buttons
 * according to what the connected device offers, and it picks the sound format. The FillingCombos
 * flag is set around every programmatic change to the driver list so that cmbVideoDriver_Click
 * ignores it. m_showsKept records whether the test line currently says that an unsaved recording
 * kept the driver. The other handlers open desktop tools and make sure at least one photo box
 * stays ticked.
 */
#include "options/CapturePage.h"

#include "core/AppTitle.h"
#include "core/MessageNumbers.h"
#include "core/ZelLocalize.h"
#include "core/frmAssociation.h"
#include "core/neighbours/CoreServices.h"
#include "core/neighbours/RecorderServices.h"
#include "core/settings/CaptureSettings.h"
#include "options/frmOptions.h"
#include "platform/ui/Beeper.h"
#include "platform/ui/MessageBoxes.h"
#include "recording/RecordingState.h"
#include "recording/VidCap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

CapturePage::CapturePage(frmOptions &dialog, Services services)
    : m_dialog(dialog), m_services(std::move(services))
{
    // Looks a button up on the dialog by its object name. The dialog is the connection's context,
    // so each connection ends with the dialog.
    const auto onClick = [&dialog](const char *name, auto handler) {
        QObject::connect(dialog.button(QString::fromLatin1(name)), &QPushButton::clicked, &dialog,
                         handler);
    };
    QObject::connect(dialog.cmbVideoDriver, &QComboBox::currentIndexChanged, &dialog,
                     [this] { cmbVideoDriver_Click(); });
    onClick("cmdVideoSource", [this] { cmdVideoSource_Click(); });
    onClick("cmdVideoFormat", [this] { cmdVideoFormat_Click(); });
    onClick("cmdVideoDisplay", [this] { cmdVideoDisplay_Click(); });
    onClick("cmdVideoCompression", [this] { cmdVideoCompression_Click(); });
    onClick("cmdAudioFormat", [this] { cmdAudioFormat_Click(); });
    onClick("cmdAudioMixer", [this] { cmdAudioMixer_Click(); });
    onClick("cmdAudioProperty", [this] { cmdAudioProperty_Click(); });
    onClick("cmdMultimedia", [this] { cmdMultimedia_Click(); });
    onClick("cmdRegister", [this] { cmdRegister_Click(); });
    QObject::connect(dialog.check("chkPhotoOnWindow"), &QCheckBox::stateChanged, &dialog,
                     [this] { chkPhotoOnWindow_Click(); });
    QObject::connect(dialog.check("chkSavePhoto"), &QCheckBox::stateChanged, &dialog,
                     [this] { chkSavePhoto_Click(); });
}

// ---- drivers ----

void CapturePage::TestCaptureDriver()
{
    const RecordingState &state = m_services.state;
    // While recording, the list is not refilled; only the sound format controls are locked.
    if (state.Recording) {
        disableAudioFormat();
        return;
    }
    if (m_services.recorder.captureDriverCount() == 0)
        return;
    // The previous flag is restored rather than cleared, so a caller that is already filling stays
    // muted.
    const bool filling = m_dialog.FillingCombos;
    m_dialog.FillingCombos = true;
    fillDriverList();
    m_dialog.FillingCombos = filling;

    // A device that is connected and capturing keeps its controls; only the sound format controls
    // are disabled.
    if (state.CaptureDevice && state.CaptureActive) {
        disableAudioFormat();
        return;
    }
    m_dialog.frame("frmVideoCap")->setEnabled(true);
    if (!state.CaptureDevice) {
        // Switching video on makes the recorder try to connect the stored driver, and that can set
        // state.CaptureDevice. This is why the branch below checks the device again before
        // reporting that it is not ready. If the connection succeeds, only a leftover "kept"
        // message is cleared.
        m_services.recorder.setValue(RecorderServices::chkVideo, 1);
        if (m_services.recorder.keptUnsavedRecording()) {
            showKept();
        } else if (!state.CaptureDevice) {
            Beeper::instance().beep();
            showTesting(m_dialog.cmbVideoDriver->currentText() + GetMessageText(1305));
        } else if (m_showsKept) {
            showTesting(QString()); // the recording was let go since
        }
    }
    if (const VidCap *device = state.CaptureDevice) {
        // Only enables: a control enabled before stays so.
        const std::pair<const char *, bool> abilities[] = {
            {"cmdVideoCompression", true},
            {"cmdVideoSource", device->HasDlgVideoSource()},
            {"cmdVideoFormat", device->HasDlgVideoFormat()},
            {"cmdVideoDisplay", device->HasDlgVideoDisplay()}};
        // Only enables: a button the device lacks stays as it was and is not disabled here.
        for (const auto &[name, able] : abilities)
            if (able)
                m_dialog.button(QString::fromLatin1(name))->setEnabled(true);
        if (device->HasOverlay())
            m_dialog.check("chkVideoOverlay")->setEnabled(true);
    }
}

void CapturePage::fillDriverList()
{
    QComboBox *list = m_dialog.cmbVideoDriver;
    {
        // The probe lives only inside this block, so it is destroyed before the index is applied.
        // A null probe leaves the list empty.
        const std::unique_ptr<VidCap> probe = m_services.makeVidCap();
        list->clear();
        for (long i = 0; probe && i < probe->DriverCount(); ++i)
            list->addItem(probe->DriverName(i));
    }
    int &index = m_services.capture.DriverIndex;
    // Example: a stored index of 4 with 3 listed drivers becomes -1, and the list shows no
    // selection. An index of -1 is kept as it is.
    if (index < -1 || index >= list->count())
        index = -1; // the stored driver is gone
    list->setCurrentIndex(index);
}

void CapturePage::cmbVideoDriver_Click()
{
    if (m_dialog.FillingCombos)
        return;
    RecorderServices &recorder = m_services.recorder;
    const RecordingState &state = m_services.state;
    int &index = m_services.capture.DriverIndex;
    // A connected device is switched off first. If the host keeps an unsaved recording, the change
    // is refused and the list goes back to the current driver.
    if (state.CaptureDevice) {
        recorder.setValue(RecorderServices::chkVideo, 0);
        if (recorder.keptUnsavedRecording()) {
            keepDriverForRecording();
            return;
        }
    }
    const int old = index;
    // The new index is stored before video is switched on, because the recorder connects the
    // driver at DriverIndex. On any failure the old index is put back.
    index = m_dialog.cmbVideoDriver->currentIndex();
    showTesting(GetMessageText(1304, QStringLiteral(" Testing Driver... Wait please...")));
    recorder.setValue(RecorderServices::chkVideo, 1);
    if (recorder.keptUnsavedRecording()) {
        index = old;
        keepDriverForRecording();
        return;
    }
    if (!state.CaptureDevice) {
        Beeper::instance().beep();
        showTesting(m_dialog.cmbVideoDriver->currentText() +
                    GetMessageText(1305, QStringLiteral(" Not ready !!")));
        index = old;
        // Retesting with the old index refills the list and tries to reconnect the previous
        // driver.
        TestCaptureDriver();
        return;
    }
    showTesting(QString());
    // Kept at once: Cancel of the dialog does not take a working driver back.
    IniFile &file = m_services.settingsFile;
    // A failed write only shows a warning naming the settings file; the in-memory index keeps the
    // new driver.
    if (!file.writeInt(QStringLiteral("VideoCapture"), QStringLiteral("DriverIndex"), index))
        MessageBoxes::instance().show(MessageBoxes::Box{
            GetMessageText(MessageNumber::SettingsNotWritten) + file.path(),
            QString::fromLatin1(AppTitle), MessageBoxes::Exclamation, MessageBoxes::Ok, true});
    // Refreshes the list and the ability buttons for the device that is now connected.
    TestCaptureDriver();
}

void CapturePage::keepDriverForRecording()
{
    // The list shows the driver still in use, or none.
    const bool filling = m_dialog.FillingCombos;
    m_dialog.FillingCombos = true;
    m_dialog.cmbVideoDriver->setCurrentIndex(m_services.capture.DriverIndex);
    m_dialog.FillingCombos = filling;
    // The flag has to be set after showTesting, because showTesting clears it.
    showKept();
}

void CapturePage::showKept()
{
    showTesting(GetMessageText(MessageNumber::DriverKeptForUnsavedRecording));
    m_showsKept = true;
}

void CapturePage::showTesting(const QString &text)
{
    // Any text other than the "kept" message clears the flag; showKept sets it again afterwards.
    m_showsKept = false;
    QLabel *label = m_dialog.label(QStringLiteral("lblVideoTesting"));
    label->setText(text);
    // Repaint draws the label at once, so the message is visible while the driver test blocks the
    // event loop.
    label->repaint();
}

void CapturePage::disableAudioFormat()
{
    m_dialog.button(QStringLiteral("cmdAudioFormat"))->setEnabled(false);
    m_dialog.check(QStringLiteral("chkAudioFmtHard"))->setEnabled(false);
}

// ---- the device's dialogs ----

void CapturePage::cmdVideoSource_Click()
{
    VidCap *device = m_services.state.CaptureDevice;
    if (!device)
        return;
    device->DlgVideoSource();
    // Another source may bring other abilities: enable and disable by them.
    m_dialog.button(QStringLiteral("cmdVideoCompression"))->setEnabled(true);
    // Unlike TestCaptureDriver, this sets each control to the new source's abilities, so buttons
    // can also become disabled.
    m_dialog.check(QStringLiteral("chkVideoOverlay"))->setEnabled(device->HasOverlay());
    m_dialog.button(QStringLiteral("cmdVideoSource"))->setEnabled(device->HasDlgVideoSource());
    m_dialog.button(QStringLiteral("cmdVideoFormat"))->setEnabled(device->HasDlgVideoFormat());
    m_dialog.button(QStringLiteral("cmdVideoDisplay"))->setEnabled(device->HasDlgVideoDisplay());
}

void CapturePage::cmdVideoFormat_Click()
{
    if (VidCap *device = m_services.state.CaptureDevice) {
        device->DlgVideoFormat();
        // The format dialog can change the recording settings, so the recorder shows them again.
        m_services.recorder.ShowRecordSettings();
    }
}

void CapturePage::cmdVideoDisplay_Click()
{
    if (VidCap *device = m_services.state.CaptureDevice)
        device->DlgVideoDisplay();
}

void CapturePage::cmdVideoCompression_Click()
{
    if (VidCap *device = m_services.state.CaptureDevice)
        device->DlgVideoCompression();
}

// ---- sound ----

void CapturePage::cmdAudioFormat_Click()
{
    RecordingState &state = m_services.state;
    const bool hardwareOnly = frmOptions::value(m_dialog.check("chkAudioFmtHard")) != 0;
    // The chooser is owned by the capture device's window when there is one, and by the options
    // dialog otherwise.
    QWidget *owner = state.CaptureDevice && state.CaptureDevice->hWnd()
                         ? state.CaptureDevice->hWnd()
                         : static_cast<QWidget *>(&m_dialog);
    ChooseAudioFormat(hardwareOnly, owner, state, m_services.formatChooser,
                      m_services.inputRecords);
    // The label is read back from the state after the chooser runs, so it shows whatever format
    // the chooser left there, changed or not.
    m_dialog.label(QStringLiteral("lblAudioFormat"))->setText(state.AudioFormat.label());
    m_services.recorder.ShowRecordSettings();
}

void CapturePage::cmdAudioMixer_Click()
{
    m_services.core.OpenRecordingMixer();
}

void CapturePage::cmdAudioProperty_Click()
{
    m_services.core.OpenSoundControlPanel();
}

void CapturePage::cmdMultimedia_Click()
{
    // Does the same as cmdAudioProperty_Click.
    m_services.core.OpenSoundControlPanel();
}

void CapturePage::cmdRegister_Click()
{
    ShowAssociationDialog();
}

// ---- photos ----

void CapturePage::chkPhotoOnWindow_Click()
{
    keepOnePhotoBox("chkPhotoOnWindow", "chkSavePhoto");
}

void CapturePage::chkSavePhoto_Click()
{
    keepOnePhotoBox("chkSavePhoto", "chkPhotoOnWindow");
}

void CapturePage::keepOnePhotoBox(const char *clicked, const char *other)
{
    QCheckBox *otherBox = m_dialog.check(QString::fromLatin1(other));
    // Unticking one box while the other is also unticked ticks the other, so at least one stays
    // ticked. The tick raises the other box's handler, which finds its own box ticked and does
    // nothing.
    if (frmOptions::value(m_dialog.check(QString::fromLatin1(clicked))) == 0 &&
        frmOptions::value(otherBox) == 0)
        frmOptions::setValue(otherBox, 1);
}
