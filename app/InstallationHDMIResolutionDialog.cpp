#include "app/InstallationHDMIResolutionDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
// The module's tracer; the dialog writes no lines through it.
QuoltTracer s_tracer("app/InstallationHdmiResolutionDialog", false);

const int kHdmiItems[] = {2, 842, 4, 1039, 8, 689, 16, 1009, 0, 0};
}  // namespace

InstallationHDMIResolutionDialog::InstallationHDMIResolutionDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences,
                                                                   DemoApp& app)
    : InstallationStepDialog(framework, context, LAYOUT), m_preferences(preferences), m_app(app) {}

InstallationHDMIResolutionDialog::~InstallationHDMIResolutionDialog() {}

unsigned InstallationHDMIResolutionDialog::currentResolution() { return m_app.getCurrentHDMIOutputResolution(); }

int InstallationHDMIResolutionDialog::setResolution(unsigned resolution, bool keepSound, bool checkSupport) {
    return m_app.setHDMIOutputResolution(resolution, keepSound, checkSupport);
}

bool InstallationHDMIResolutionDialog::confirmUnsupported() {
    AutoMessagePrompt prompt(m_framework, m_context, NOT_SUPPORTED_STRING, AutoMessagePrompt::YES_NO_MESSAGE, nullptr);
    prompt.setFocusToLeft();
    return prompt.doModal() == AutoMessagePrompt::FIRST_BUTTON;
}

void InstallationHDMIResolutionDialog::init() {
    // The output's resolution is read once (virtual calls need the whole object: here, not in the
    // constructor) and kept as the preference.
    if (!m_constructed) {
        m_chosen = currentResolution();
        m_preferences.setHDMIOutputResolution(m_chosen);
        m_constructed = true;
    }
    InstallationStepDialog::init();
    setDisplayScalingMode(SCALING_INSTALLATION);
    IVRAControlInterface* api = m_framework.uiControlInterface();
    if (api != nullptr) api->deselectService(true);
    createStepWidgets(WELCOME_STRING, CHOOSE_STRING, false);
    createChooser("hdmiResolutionSel", kHdmiItems, int(currentResolution()));
}

void InstallationHDMIResolutionDialog::onLeftRight(const UIAnyMessage& key) {
    if (!m_chooser.isCreated()) return;
    m_chooser.handleMessage(key);
    m_chosen = unsigned(m_chooser.getSelectedItemId());
    int result = setResolution(m_chosen, false, true);
    if (result == CHANGE_NOT_SUPPORTED) {
        result = confirmUnsupported() ? setResolution(m_chosen, false, false) : -1;
    }
    if (result == CHANGE_DONE) {
        m_preferences.setHDMIOutputResolution(m_chosen);
        m_preferences.writeToNVRAM();
        return;
    }
    // A refused change: the chooser goes back to what the output shows; nothing is stored.
    m_chosen = currentResolution();
    m_chooser.setSelectedItemWithId(int(m_chosen));
}

bool InstallationHDMIResolutionDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        switch (static_cast<const UIKeyPressMessage&>(message).key()) {
        case ZAZ_KEY_LEFT:
        case ZAZ_KEY_RIGHT:
            onLeftRight(message);
            return true;
        case ZAZ_KEY_SELECT:
            if (m_chooser.isCreated()) m_chooser.setVisible(false);
            if (m_chooseLabel.isCreated()) m_chooseLabel.setText(PLEASE_WAIT_STRING);
            if (m_selectLabel.isCreated()) m_selectLabel.setText(EMPTY_STRING);
            m_framework.updateDisplay();
            m_preferences.writeToNVRAM();
            // The step's own picture conversion ends with it, as the TV type step's does: from here
            // on the picture is placed as the stored settings place it after a restart.
            setDisplayScalingMode(SCALING_NORMAL);
            endDialog(RESULT_OK);
            return true;
        default:
            break;
        }
    }
    return InstallationStepDialog::handleMessage(message);
}
