#include "app/InstallationTVTypeDialog.h"

#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "porting/system/zaz_test_menu.h"
#include "profile/ProfileAccessors.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

namespace {
// The module's tracer; the dialog writes no lines through it (the codes must never show).
QuoltTracer s_tracer("app/InstallationTVTypeDialog", false);

const int kTvTypeItems[] = {0, InstallationTVTypeDialog::NORMAL_STRING, 1, InstallationTVTypeDialog::WIDESCREEN_STRING, 0, 0};

// A code setting outside its digits, or 0, opens nothing.
int tvTypeCodeSetting(int value, int limit) { return value > 0 && value < limit ? value : -1; }
}  // namespace

InstallationTVTypeDialog::InstallationTVTypeDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences,
                                                   AnyTunerManager& tunerManager, AnyAppTuner& tuner)
    : InstallationStepDialog(framework, context, LAYOUT),
      m_preferences(preferences),
      m_tunerManager(tunerManager),
      m_tuner(tuner),
      m_hiddenCode(tvTypeCodeSetting(Profile_GetHiddenConfigurationCode(), 10000)),
      m_testMenuPin(tvTypeCodeSetting(Profile_GetTestMenuPin(), 10000000)) {}

InstallationTVTypeDialog::~InstallationTVTypeDialog() { zaz_test_menu_set_pin_watched_by_ui(false); }

void InstallationTVTypeDialog::init() {
    InstallationStepDialog::init();
    setDisplayScalingMode(SCALING_INSTALLATION);
    m_tunerManager.requestServiceDeselect(true);
    m_tunerManager.requestServiceDeselect(false);
    createStepWidgets(WELCOME_STRING, CHOOSE_STRING, true);
    // Widescreen is shown selected; the preference changes only when the viewer steps the chooser.
    createChooser("TVTypeSel", kTvTypeItems, 1);
    // The step opens the factory test menu's dialog on its PIN itself.
    if (m_testMenuPin >= 0) zaz_test_menu_set_pin_watched_by_ui(true);
    ZIDAD_DebugOut("#*switching_to_on_mode\r\n", 0);
}

void InstallationTVTypeDialog::onDigitKey(int digit) {
    m_code = m_code * 10 + digit;
    if (m_hiddenCode >= 0 && m_code % 10000 == m_hiddenCode) {
        setDisplayScalingMode(SCALING_NORMAL);
        endDialog(RESULT_HIDDEN_CONFIGURATION);
    }
    if (m_testMenuPin >= 0 && m_code % 10000000 == m_testMenuPin) {
        setDisplayScalingMode(SCALING_NORMAL);
        endDialog(RESULT_TEST_MENU);
    }
    m_code %= 10000000;
}

bool InstallationTVTypeDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        int key = static_cast<const UIKeyPressMessage&>(message).key();
        if (key >= ZAZ_KEY_ZERO && key <= ZAZ_KEY_ZERO + 9) {
            onDigitKey(key - ZAZ_KEY_ZERO);
            return true;
        }
        switch (key) {
        case ZAZ_KEY_SELECT:
            hideChooserNow();
            setDisplayScalingMode(SCALING_NORMAL);
            endDialog(RESULT_OK);
            return true;
        case ZAZ_KEY_LEFT:
        case ZAZ_KEY_RIGHT:
            if (m_chooser.isCreated()) {
                m_chooser.handleMessage(message);
                m_preferences.setTVAspectRatio(unsigned(m_chooser.getSelectedItemId()));
            }
            m_code = 0;
            return true;
        default:
            break;
        }
    }
    return InstallationStepDialog::handleMessage(message);
}
