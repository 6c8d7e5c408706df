#include "app/UpgradeOptionsDialog.h"

#include "app/AnyConfigModeHost.h"
#include "app/AnyUpgradeHost.h"
#include "app/AppKeys.h"
#include "app/AutoMessagePrompt.h"
#include "app/ConfigurationDialog.h"
#include "app/UpgradeSearchDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/upgradeoptionsdialog", true);

const int kAutoScanItems[] = {0, 135, 1, 26, 0, 0};
const int kScanButtonString = 97;
const int kUsbButtonString = 1155;
const int kCancelledString = 794;
const int kBroadcastQuestionString = 437;
const int kNoChannelsString = 248;
const int kRecordingString = 855;
const int kNoSoftwareString = 722;

struct UpgradeRow {
    const char* text;
    int textId;
    const char* control;
};
const UpgradeRow kUpgradeRows[UpgradeOptionsDialog::ROWS] = {
    {"autoScanText", 284, "autoScanButton"},
    {"scanForUpgradeText", 675, "scanForUpgradeButton"},
    {"usbUpgradeText", 293, "usbUpgradeButton"},
};

}  // namespace

UpgradeOptionsDialog::UpgradeOptionsDialog(UIFramework& framework, SVGContext& context, AnyUpgradeHost& host, AnyConfigModeHost& menu, bool owned)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_host(&host),
      m_menu(&menu),
      m_ownedHost(owned ? &host : nullptr),
      m_ownedMenu(owned ? &menu : nullptr),
      m_title(framework, context),
      m_labels{SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context)},
      m_autoScan(framework, context),
      m_scanButton(framework, context),
      m_usbButton(framework, context),
      m_labelGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_controlGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_rowAt{} {}

UpgradeOptionsDialog::~UpgradeOptionsDialog() {
    m_controlGroup.detachAllChildTargets();
    m_labelGroup.detachAllChildTargets();
}

void UpgradeOptionsDialog::init() {
    SVGWidgetDialog::init();
    m_row = 0;
    create(m_title, "dialogTitle", TITLE_STRING, 1);
    m_controlCount = 0;
    for (int row = 0; row < ROWS; ++row) {
        const UpgradeRow& r = kUpgradeRows[row];
        m_row = row;
        SVGTextBox& label = m_labels[row];
        label.setFocus(false);
        label.setScrollUpKey(NO_KEY);
        label.setScrollDownKey(NO_KEY);
        create(label, r.text, r.textId, 1);
        UIWindow* control = nullptr;
        switch (Row(row)) {
        case AUTO_SCAN_ROW:
            create(m_autoScan, r.control, kAutoScanItems, m_host->preferences().autoUpgradeSearch() ? 1 : 0);
            control = &m_autoScan;
            break;
        case SCAN_ROW:
            create(m_scanButton, r.control, kScanButtonString);
            control = &m_scanButton;
            break;
        case USB_ROW:
            create(m_usbButton, r.control, kUsbButtonString);
            // Drawn inactive without a device; it still takes the focus.
            if (m_usbButton.isCreated()) m_usbButton.setActive(m_host->removableDeviceCount() > 0);
            control = &m_usbButton;
            break;
        }
        if (label.isCreated()) m_labelGroup.attachChildTarget(label);
        if (control->isCreated()) {
            m_controlGroup.attachChildTarget(*control);
            m_rowAt[m_controlCount++] = Row(row);
        }
    }
    if (m_autoScan.isCreated()) m_autoScan.setCyclicNavigation(true);
    m_controlGroup.setFocus(true);
    m_labelGroup.setFocus(true);
    m_controlGroup.setSelectedChildTarget(0);
    m_labelGroup.setSelectedChildTarget(0);
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("opened, automatic scanning %d, %d removable devices\n", m_host->preferences().autoUpgradeSearch() ? 1 : 0, m_host->removableDeviceCount()));
}

void UpgradeOptionsDialog::destroy() {
    m_controlGroup.detachAllChildTargets();
    m_labelGroup.detachAllChildTargets();
    for (SVGButton* button : {&m_usbButton, &m_scanButton}) {
        if (button->isCreated()) button->destroy();
    }
    if (m_autoScan.isCreated()) m_autoScan.destroy();
    for (int row = ROWS - 1; row >= 0; --row) {
        if (m_labels[row].isCreated()) m_labels[row].destroy();
    }
    if (m_title.isCreated()) m_title.destroy();
    SVGWidgetDialog::destroy();
}

void UpgradeOptionsDialog::setWidgetActiveState(bool active) {
    if (m_autoScan.isCreated()) m_autoScan.setActive(active);
    if (m_scanButton.isCreated()) m_scanButton.setActive(active);
}

int UpgradeOptionsDialog::focusedRow() const {
    int position = m_controlGroup.getSelectedTargetIndex();
    return position >= 0 && position < m_controlCount ? int(m_rowAt[position]) : -1;
}

bool UpgradeOptionsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGWidgetDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    switch (key.key()) {
    case ZAZ_KEY_LEFT:
    case ZAZ_KEY_RIGHT: return onLeftRightPress(key);
    case ZAZ_KEY_UP:
    case ZAZ_KEY_DOWN: return onUpDownPress(key);
    case ZAZ_KEY_SELECT: return onSelectPress();
    case AppKeys::EXIT:
    case AppKeys::POWER: return exitAndRelayKeypress(key);
    case AppKeys::MENU:
    case AppKeys::PREVIOUS:
    case AppKeys::BACK: return prev();
    case AppKeys::MUTE: return onPassDownKeyPress(key);
    default: return SVGWidgetDialog::handleMessage(message);
    }
}

bool UpgradeOptionsDialog::prev() {
    endDialog(0);
    return true;
}

bool UpgradeOptionsDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    endDialog(0);
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

bool UpgradeOptionsDialog::onPassDownKeyPress(const UIKeyPressMessage& key) {
    m_menu->passDownKey(key);
    return true;
}

bool UpgradeOptionsDialog::onLeftRightPress(const UIKeyPressMessage& key) {
    if (focusedRow() != AUTO_SCAN_ROW) return true;
    m_controlGroup.handleKeyPressMessage(key);
    m_host->preferences().setAutoUpgradeSearch(m_autoScan.getSelectedItemId() == 1);
    return true;
}

int UpgradeOptionsDialog::helpModeForFocus() {
    switch (focusedRow()) {
    case SCAN_ROW: return ConfigurationDialog::MODE_UPGRADE_SEARCH;
    case AUTO_SCAN_ROW: return ConfigurationDialog::MODE_UPGRADE_AUTO_SCAN;
    case USB_ROW:
        if (m_host->removableDeviceCount() > 0) {
            m_usbButton.setActive(true);
            return ConfigurationDialog::MODE_UPGRADE_SEARCH;
        }
        return ConfigurationDialog::MODE_UPGRADE_EXIT_ONLY;
    default: return ConfigurationDialog::MODE_MENU;
    }
}

bool UpgradeOptionsDialog::onUpDownPress(const UIKeyPressMessage& key) {
    m_controlGroup.handleMessage(key);
    m_labelGroup.handleMessage(key);
    int mode = helpModeForFocus();
    m_menu->setConfigMode(mode);
    trace_output(&s_tracer, 3, 1, 0, trace_string("row %d, help mode %d\n", focusedRow(), mode));
    return true;
}

bool UpgradeOptionsDialog::onSelectPress() {
    switch (focusedRow()) {
    case SCAN_ROW: scanForUpgrade(); break;
    case USB_ROW: usbUpgrade(); break;
    default: break;
    }
    return true;
}

int UpgradeOptionsDialog::runPrompt(int stringId, int mode, bool focusLeft, bool inactiveAround) {
    if (inactiveAround) setWidgetActiveState(false);
    int result;
    {
        AutoMessagePrompt prompt(m_framework, context(), stringId, AutoMessagePrompt::MessageMode(mode), nullptr);
        if (focusLeft) prompt.setFocusToLeft();
        m_lastPrompt = prompt.text().isEmpty() ? std::string() : prompt.text().charArray();
        trace_output(&s_tracer, 3, 1, 0, trace_string("prompt: %s\n", m_lastPrompt.c_str()));
        result = prompt.doModal();
    }
    if (inactiveAround) setWidgetActiveState(true);
    return result;
}

void UpgradeOptionsDialog::showCancelledNotice() {
    AutoMessagePrompt prompt(m_framework, context(), kCancelledString, AutoMessagePrompt::TIMED_MESSAGE, nullptr);
    m_lastPrompt = prompt.text().isEmpty() ? std::string() : prompt.text().charArray();
    trace_output(&s_tracer, 3, 1, 0, trace_string("notice: %s\n", m_lastPrompt.c_str()));
    // Shown without a modal loop: the notice stays for its time while the UI thread waits.
    if (prompt.create()) {
        prompt.init();
        m_framework.updateDisplay();
        m_host->sleep(CANCELLED_NOTICE_MS);
        prompt.destroy();
    }
    m_framework.updateDisplay();
}

void UpgradeOptionsDialog::scanForUpgrade() {
    m_host->setInWebSearchMode(true);
    setWidgetActiveState(false);
    int result = m_host->runWebUpgradeSearch(m_framework, context());
    setWidgetActiveState(true);
    m_host->setInWebSearchMode(false);
    endDialog(0);
    trace_output(&s_tracer, 3, 1, 0, trace_string("internet search result %d\n", result));
    if (result == WEB_SEARCH_STANDBY) return;
    if (result == WEB_SEARCH_CANCELLED) showCancelledNotice();
    if (runPrompt(kBroadcastQuestionString, AutoMessagePrompt::YES_NO_MESSAGE, true, false) == AutoMessagePrompt::FIRST_BUTTON) broadcastSearch();
}

void UpgradeOptionsDialog::broadcastSearch() {
    if (m_host->serviceCount() == 0) {
        runPrompt(kNoChannelsString, AutoMessagePrompt::OK_MESSAGE, false, true);
        return;
    }
    AnyTunerManager* tuners = m_host->tunerManager();
    if (tuners != nullptr && tuners->isATunerRecordingFromTimer()) {
        runPrompt(kRecordingString, AutoMessagePrompt::OK_MESSAGE, false, true);
        return;
    }
    m_menu->setConfigMode(ConfigurationDialog::MODE_UPGRADE_EXIT_ONLY);
    setWidgetActiveState(false);
    int result;
    {
        UpgradeSearchDialog search(m_framework, context(), *m_host);
        result = search.doModal();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("over-air search result %d\n", result));
    // The search tuned tuner 0 away: the service last watched there comes back.
    if (result != UpgradeSearchDialog::RESULT_STANDBY && tuners != nullptr) {
        AnyAppTuner* tuner = m_host->appTuner();
        ServiceListView* all = tuner != nullptr ? tuner->getAllServicesView() : nullptr;
        tuners->selectServiceForDisplay(tuners->getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner(), true, false, all, nullptr);
    }
    setWidgetActiveState(true);
    endDialog(0);
}

void UpgradeOptionsDialog::usbUpgrade() {
    bool found = false;
    bool done = m_host->handleRemoveableDeviceSoftwareUpdate(found);
    trace_output(&s_tracer, 3, 1, 0, trace_string("usb upgrade: %s, file %s\n", done ? "done" : "not done", found ? "found" : "not found"));
    if (done) {
        endDialog(0);
        return;
    }
    if (!found) runPrompt(kNoSoftwareString, AutoMessagePrompt::OK_MESSAGE, false, true);
}
