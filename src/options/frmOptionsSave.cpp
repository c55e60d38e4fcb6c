/*
 * Turns the dialog's state into a save. OK and Apply hand the dialog to the save service, which
 * reads back currentValues(). currentValues() gathers every named check box, scroll bar and option
 * array by its map key, adds the single controls, and copies the working values and karaoke look.
 * Without a save service, OK and Apply do nothing.
 */
#include "options/frmOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>

void frmOptions::cmdOK_Click()
{
    // Accepts only when the save reports success. A failed write keeps the dialog open, so the
    // user's edits stay in the controls.
    if (m_services.save && m_services.save(*this))
        accept();
}

void frmOptions::cmdApply_Click()
{
    if (m_services.save)
        m_services.save(*this);
}

void frmOptions::cmdCancel_Click()
{
    reject();
}

OptionsValues frmOptions::currentValues() const
{
    OptionsValues values;
    for (auto it = m_checks.cbegin(); it != m_checks.cend(); ++it)
        values.checks.insert(it.key(), value(it.value()));
    for (auto it = m_bars.cbegin(); it != m_bars.cend(); ++it)
        values.bars.insert(it.key(), it.value()->value());
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
        values.options.insert(it.key(), it.value()->checkedId());
    values.sliVolMel = sliVolMel->value();
    values.txtAudioEncoder = txtAudioEncoder->text();
    values.txtEncParams = txtEncParams->text();
    values.txtCapYield = txtCapYield->text();
    values.txtFPSView = txtFPSView->text();
    // Its own switch, not its page's: the pages not shown are disabled. A song loaded since
    // the dialog opened keeps the device too.
    values.outputDevicesEnabled = OutputDevCombo->isEnabledTo(PicOptions[1]) && !songLoaded();
    values.outputDeviceRow = OutputDevCombo->currentIndex();
    values.working = working;
    values.look = look;
    return values;
}
