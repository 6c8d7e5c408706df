// The configuration menu's sub-dialogs of the output, parental and audio description settings.
#include "app/ConfigurationDialog.h"

void ConfigurationDialog::openOutputSettings() {}

void ConfigurationDialog::openAudioDescription() {}

void ConfigurationDialog::openParentalSettings() { pinGiven(); }
