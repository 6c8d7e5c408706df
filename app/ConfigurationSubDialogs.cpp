// The configuration menu's sub-dialogs of the output, parental and audio description settings.
#include "app/ADDialog.h"
#include "app/ConfigurationDialog.h"
#include "app/OutputSettingsDialog.h"
#include "app/ParentalSettingsDialog.h"

void ConfigurationDialog::openOutputSettings() {
    if (m_app != nullptr) openBelow<OutputSettingsDialog>(MODE_TV_TYPE, getPreferences(), *this, *m_app);
}

void ConfigurationDialog::openAudioDescription() { openBelow<ADDialog>(MODE_AD_ON_OFF, getPreferences(), *this); }

void ConfigurationDialog::openParentalSettings() {
    if (pinGiven()) openBelow<ParentalSettingsDialog>(MODE_MENU_LOCK, getPreferences(), *this);
}
