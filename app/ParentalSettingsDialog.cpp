#include "app/ParentalSettingsDialog.h"

#include "app/AppKeys.h"
#include "app/ConfigurationDialog.h"
#include "app/PasswordChangeDialog.h"
#include "app/UserPreferences.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

// The module's tracer; the dialog writes no trace lines.
[[maybe_unused]] QuoltTracer s_tracer("app/ParentalSettingsDialog", true);

const int kMenuLockItems[] = {UserPreferences::MENU_LOCK_DISABLED, 135, UserPreferences::MENU_LOCK_ALL, 1025, UserPreferences::MENU_LOCK_INSTALLATION, 342, 0, 0};
const int kGuidanceItems[] = {0, 135, 1, 26, 0, 0};
const int kSetPinButtonString = 97;

struct ParentalRow {
    const char* text;
    int id;
    int textId;
    const char* control;
};
const ParentalRow kParentalRows[ParentalSettingsDialog::ROWS] = {
    {"menuLockText", 0, 480, "menuLockButton"},
    {"guidanceText", 0, 65, "guidanceButton"},
    {"setPinText", 1, 202, "setPinButton"},
};

}  // namespace

ParentalSettingsDialog::ParentalSettingsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyConfigModeHost& host, bool owned)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_preferences(&preferences),
      m_menu(&host),
      m_ownedMenu(owned ? &host : nullptr),
      m_title(framework, context),
      m_labels{SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context)},
      m_menuLock(framework, context),
      m_guidance(framework, context),
      m_setPin(framework, context),
      m_controlGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_labelGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_rowAt{} {}

ParentalSettingsDialog::~ParentalSettingsDialog() {
    m_controlGroup.detachAllChildTargets();
    m_labelGroup.detachAllChildTargets();
}

void ParentalSettingsDialog::init() {
    SVGWidgetDialog::init();
    // Changes stay in memory: the configuration menu below writes them when it closes.
    m_writesWereHeld = m_preferences->writesDeferred();
    m_preferences->deferWrites(true);
    m_row = 0;
    create(m_title, "dialogTitle", TITLE_STRING, 1);
    m_controlCount = 0;
    for (int row = 0; row < ROWS; ++row) {
        const ParentalRow& r = kParentalRows[row];
        m_row = r.id;
        SVGTextBox& label = m_labels[row];
        label.setFocus(false);
        label.setScrollUpKey(NO_KEY);
        label.setScrollDownKey(NO_KEY);
        create(label, r.text, r.textId, 1);
        UIWindow* control = nullptr;
        switch (Row(row)) {
        case MENU_LOCK_ROW:
            create(m_menuLock, r.control, kMenuLockItems, m_preferences->getMenuLock());
            control = &m_menuLock;
            break;
        case GUIDANCE_ROW:
            create(m_guidance, r.control, kGuidanceItems, int(m_preferences->getGuidanceMode()));
            control = &m_guidance;
            break;
        case SET_PIN_ROW:
            create(m_setPin, r.control, kSetPinButtonString);
            control = &m_setPin;
            break;
        }
        if (label.isCreated()) m_labelGroup.attachChildTarget(label);
        if (control->isCreated()) {
            m_controlGroup.attachChildTarget(*control);
            m_rowAt[m_controlCount++] = Row(row);
        }
    }
    for (SVGSelectionBox* box : {&m_menuLock, &m_guidance}) box->setCyclicNavigation(true);
    m_controlGroup.setFocus(true);
    m_labelGroup.setFocus(true);
    m_controlGroup.setSelectedChildTarget(0);
    m_labelGroup.setSelectedChildTarget(0);
}

void ParentalSettingsDialog::destroy() {
    m_controlGroup.detachAllChildTargets();
    m_labelGroup.detachAllChildTargets();
    if (m_setPin.isCreated()) m_setPin.destroy();
    for (SVGSelectionBox* box : {&m_guidance, &m_menuLock}) {
        if (box->isCreated()) box->destroy();
    }
    for (int row = ROWS - 1; row >= 0; --row) {
        if (m_labels[row].isCreated()) m_labels[row].destroy();
    }
    if (m_title.isCreated()) m_title.destroy();
    m_preferences->deferWrites(m_writesWereHeld);
    SVGWidgetDialog::destroy();
}

void ParentalSettingsDialog::setWidgetActiveState(bool active) {
    if (m_menuLock.isCreated()) m_menuLock.setActive(active);
    if (m_setPin.isCreated()) m_setPin.setActive(active);
}

int ParentalSettingsDialog::focusedRow() const {
    int position = m_controlGroup.getSelectedTargetIndex();
    return position >= 0 && position < m_controlCount ? int(m_rowAt[position]) : -1;
}

bool ParentalSettingsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGWidgetDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    switch (key.key()) {
    case AppKeys::EXIT: return onExitPress(key.key());
    case AppKeys::PREVIOUS:
    case AppKeys::BACK: return onPrevPress();
    case AppKeys::MENU: return onMenuPress();
    case ZAZ_KEY_LEFT: return onLeftPress(key);
    case ZAZ_KEY_RIGHT: return onRightPress(key);
    case ZAZ_KEY_UP:
    case ZAZ_KEY_DOWN: return onUpDownPress(key);
    case ZAZ_KEY_SELECT: return onSelectPress();
    case AppKeys::INFO:
    case AppKeys::MUTE: return onPassDownKeyPress(key);
    case ZAZ_KEY_POWER: return relayKeypressAndExit(key.key());
    default: return SVGWidgetDialog::handleMessage(message);
    }
}

bool ParentalSettingsDialog::onExitPress(ZAZ_keypressId key) { return relayKeypressAndExit(key); }

bool ParentalSettingsDialog::onPrevPress() {
    endDialog(0);
    return true;
}

bool ParentalSettingsDialog::onMenuPress() { return relayKeypressAndExit(AppKeys::MENU); }

bool ParentalSettingsDialog::relayKeypressAndExit(ZAZ_keypressId key) {
    endDialog(0);
    m_framework.pushFrontMessage(new UIKeyPressMessage(key));
    return true;
}

bool ParentalSettingsDialog::onPassDownKeyPress(const UIKeyPressMessage& key) {
    m_menu->passDownKey(key);
    return true;
}

bool ParentalSettingsDialog::onRightPress(const UIKeyPressMessage& key) { return onLeftPress(key); }

bool ParentalSettingsDialog::onLeftPress(const UIKeyPressMessage& key) {
    switch (focusedRow()) {
    case MENU_LOCK_ROW:
        m_controlGroup.handleKeyPressMessage(key);
        m_preferences->setMenuLock(m_menuLock.getSelectedItemId());
        break;
    case GUIDANCE_ROW:
        // Switches the MHEG PIN protection at once; stored when the menu closes.
        m_controlGroup.handleKeyPressMessage(key);
        m_preferences->setGuidanceMode(GuidanceControl(m_guidance.getSelectedItemId()));
        break;
    default: break;
    }
    return true;
}

bool ParentalSettingsDialog::onUpDownPress(const UIKeyPressMessage& key) {
    m_controlGroup.handleMessage(key);
    m_labelGroup.handleMessage(key);
    int row = focusedRow();
    m_menu->setConfigMode(row == MENU_LOCK_ROW  ? ConfigurationDialog::MODE_MENU_LOCK
                          : row == GUIDANCE_ROW ? ConfigurationDialog::MODE_GUIDANCE
                                                : ConfigurationDialog::MODE_SET_PIN);
    return true;
}

bool ParentalSettingsDialog::onSelectPress() {
    if (focusedRow() != SET_PIN_ROW) return true;
    m_menu->setConfigMode(ConfigurationDialog::MODE_PIN_CHANGE);
    {
        PasswordChangeDialog change(m_framework, context(), *m_preferences, *this);
        setWidgetActiveState(false);
        change.doModal();
        setWidgetActiveState(true);
    }
    m_menu->setConfigMode(ConfigurationDialog::MODE_SET_PIN);
    return true;
}
