/*
 * Runs a one-channel scan driven by messages. init() builds the list and starts the scan, then
 * handleMessage() passes scan messages to onChannelScanMessage(), which lists services until the
 * scan ends. m_scanning and m_pauseTimer hold the state: scanning, then pausing with the list
 * still up, then ended. A result of 0 goes through finish(), which also empties the statistics.
 */
#include "app/ManualSearchServiceDialog.h"

#include "app/AppKeys.h"
#include "app/FoundServicesListing.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ui_framework_src/UIChannelScanMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"

ManualSearchServiceDialog::ManualSearchServiceDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences,
                                                     DemoServiceList& serviceList, int channel)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences), m_serviceList(serviceList), m_channel(channel), m_found(framework, context, false) {}

ManualSearchServiceDialog::~ManualSearchServiceDialog() {
    if (m_pauseTimer != nullptr) m_framework.killTimer(m_pauseTimer);
}

// The list is created before the scan starts, so the first messages have somewhere to put their
// lines. A layout without "foundList" still scans, but shows no lines.
void ManualSearchServiceDialog::init() {
    SVGFullScreenDialog::init();
    setTitle(TITLE_STRING);
    const RectangleDescription* list = place(UString("foundList"));
    if (list != nullptr) m_found.create(0, list->rect, this);
    m_scanning = startScan();
    if (!m_scanning) finish(0);
}

// The channel is passed as both ends of the range, so an m_channel of 34 scans 34 to 34. Without a
// control interface this returns false and init() ends the dialog with 0.
bool ManualSearchServiceDialog::startScan() {
    UIFrameworkControlInterface* control = m_framework.uiFrameworkControlInterface();
    return control != nullptr && control->startRFChannelScan(targetHandle(), m_channel, m_channel, false, NETWORK_TERRESTRIAL);
}

void ManualSearchServiceDialog::destroy() {
    if (m_pauseTimer != nullptr) m_framework.killTimer(m_pauseTimer);
    // Cleared so that the destructor, which makes the same check, does not kill the timer again.
    m_pauseTimer = nullptr;
    if (m_found.isCreated()) m_found.destroy();
    SVGFullScreenDialog::destroy();
}

void ManualSearchServiceDialog::finish(int result) {
    if (result == 0) m_statistics.clear();
    m_scanning = false;
    setDialogResult(result);
    endDialog(result);
}

bool ManualSearchServiceDialog::onChannelScanMessage(const UIChannelScanMessage& message) {
    // Drops scan messages that arrive during the pause or after the end, so they cannot add lines
    // or start a second pause timer.
    if (!m_scanning) return true;
    IVRAControlInterface* api = m_serviceList.controlInterface();
    if (api == nullptr) api = m_framework.uiControlInterface();
    auto listServices = [&] {
        // With no interface nothing is listed or counted, so SCAN_FINISHED ends the dialog with 0.
        if (api == nullptr) return;
        FoundServicesListing::list(m_framework, *api, m_serviceList, getPreferences().scanEncrypted(), message, m_statistics, [this](const UString& line) {
            if (m_found.isCreated()) {
                m_found.appendItem(m_lines, line);
                m_found.setSelectedItem(m_lines);
            }
            ++m_lines;
        });
    };
    switch (message.reason()) {
    case UIChannelScanMessage::CHANNEL_SCAN_STARTED:
    case UIChannelScanMessage::TUNING_UPDATED:
        listServices();
        break;
    case UIChannelScanMessage::CHANNEL_FINISHED:
        ++m_statistics.channelsScanned;
        listServices();
        break;
    case UIChannelScanMessage::SCAN_FINISHED:
        listServices();
        m_scanning = false;
        if (m_statistics.services == 0) {
            finish(0);
            break;
        }
        m_serviceList.performPostScanOperations(false, getPreferences().scanEncrypted());
        // The list stays up for a moment before the dialog ends with 1.
        m_pauseTimer = m_framework.setTimer(targetHandle(), PAUSE_MS, PAUSE_TIMER_ID);
        // Without a timer no message would end the pause, so the dialog ends at once with 1.
        if (m_pauseTimer == nullptr) finish(1);
        break;
    default:
        // Any other reason counts as failure: even with 3 services already listed, finish(0)
        // clears the counts.
        finish(0);
        break;
    }
    return true;
}

bool ManualSearchServiceDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && message.id() == PAUSE_TIMER_ID) {
        // The one-shot timer fired: its handle is the framework's to free.
        m_pauseTimer = nullptr;
        setDialogResult(1);
        endDialog(1);
        return true;
    }
    if (message.type() == UIChannelScanMessage::MessageType) return onChannelScanMessage(static_cast<const UIChannelScanMessage&>(message));
    if (message.type() == UIKeyPressMessage::MessageType) {
        ZAZ_keypressId key = static_cast<const UIKeyPressMessage&>(message).key();
        bool leaving = key == AppKeys::EXIT || key == AppKeys::MENU || key == AppKeys::POWER || key == AppKeys::PREVIOUS || key == AppKeys::EPG ||
                       key == AppKeys::MHEG_EPG || key == AppKeys::TIMERS || key == AppKeys::PLAYLIST;
        // Leaving keys are consumed in both states. "exit" during the scan asks it to stop but
        // keeps the dialog open until a closing scan message; during the pause it does nothing and
        // the timer still ends with 1.
        if (leaving && (m_scanning || m_pauseTimer != nullptr)) {
            UIFrameworkControlInterface* control = m_framework.uiFrameworkControlInterface();
            if (m_scanning && (key == AppKeys::EXIT || key == AppKeys::MENU) && control != nullptr) control->stopRFChannelScan();
            return true;
        }
    }
    return SVGFullScreenDialog::handleMessage(message);
}
