// The configuration menu's way into its sub-dialogs: the constructors that take the menu itself
// and adapt it as the host of their configuration mode. They live apart from the dialogs' own
// sources so that a program using the dialogs over another host links without the menu.
#include "app/ADDialog.h"
#include "app/ConfigurationDialog.h"
#include "app/OutputSettingsDialog.h"
#include "app/ParentalSettingsDialog.h"

OutputSettingsDialog::OutputSettingsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ConfigurationDialog& menu, DemoApp&)
    : OutputSettingsDialog(framework, context, preferences, *new ConfigModeHostOf<ConfigurationDialog>(menu), true) {}

ParentalSettingsDialog::ParentalSettingsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ConfigurationDialog& menu)
    : ParentalSettingsDialog(framework, context, preferences, *new ConfigModeHostOf<ConfigurationDialog>(menu), true) {}

ADDialog::ADDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ConfigurationDialog& menu)
    : ADDialog(framework, context, preferences, *new ConfigModeHostOf<ConfigurationDialog>(menu), true) {}
