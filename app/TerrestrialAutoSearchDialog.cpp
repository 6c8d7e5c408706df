/*
 * Runs a terrestrial channel scan as a chain of messages. init() reads the band limits and asks a
 * running timeshift recording to stop, a timer then polls until it has, and the scan's own
 * messages drive the progress and the list until endScan(). While scanning, the dialog is
 * registered with the service list as target region selector, so getTargetRegionPreference() can
 * be called in the middle of a scan. m_selectorInstalled records whether that registration still
 * stands.
 */
#include "app/TerrestrialAutoSearchDialog.h"

#include "app/DemoApp.h"
#include "app/FoundServicesListing.h"
#include "app/TargetRegionSelectorDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "ui_framework_src/UIChannelScanMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <string>

namespace {
// The module's tracer; the dialog writes no lines through it.
QuoltTracer s_tracer("app/terrestrialautosearchdialog", false);
}  // namespace

TerrestrialAutoSearchDialog::TerrestrialAutoSearchDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences,
                                                         DemoServiceList& serviceList, AnyTunerManager& tunerManager, DemoApp& app)
    : AutoSearchDialog(framework, context, preferences, serviceList, FOUND_BATCH), m_tunerManager(tunerManager), m_app(app) {}

TerrestrialAutoSearchDialog::~TerrestrialAutoSearchDialog() {
    // Covers a dialog destroyed before its scan ended. After endScan() the flag is false, so the
    // selector is not deregistered twice.
    if (m_selectorInstalled) serviceList().deregisterTargetRegionSelector();
}

void TerrestrialAutoSearchDialog::init() {
    AutoSearchDialog::init();
    readFrequencyPlan();
    // This is only a request, and the recording may run on for a while. The scan therefore starts
    // from the timer, which also means a wait of one period when nothing is recording.
    if (m_tunerManager.isRecordingForTimeshift()) m_tunerManager.requestReviewBufferRecordStop(CompletionAction(0));
    m_waiting = true;
    m_framework.setTimer(targetHandle(), INITIALISATION_PERIOD_MS, INITIALISATION_TIMER_ID);
}

void TerrestrialAutoSearchDialog::readFrequencyPlan() {
    IVRAControlInterface* api = serviceList().controlInterface();
    if (api == nullptr) return;
    RFChannelDetails details;
    // The whole plan's bounds are asked as well, as the scan covers them; only the bands are kept.
    api->getFirstTunerChannel(details);
    api->getLastTunerChannel(details);
    // m_hasVhf is set only when the plan reports a first VHF channel, so the VHF limits are not
    // consulted without one.
    if (api->getFirstVhfChannel(details)) {
        m_vhfFirst = details.channelNumber();
        m_hasVhf = true;
    }
    if (api->getLastVhfChannel(details)) m_vhfLast = details.channelNumber();
    if (api->getFirstUhfChannel(details)) m_uhfFirst = details.channelNumber();
    if (api->getLastUhfChannel(details)) m_uhfLast = details.channelNumber();
}

bool TerrestrialAutoSearchDialog::handleMessage(const UIAnyMessage& message) {
    // The id is compared too, so that other timers reach the base class.
    if (message.type() == UITimerMessage::MessageType && message.id() == INITIALISATION_TIMER_ID) {
        return onInitialisationTimer(static_cast<const UITimerMessage&>(message));
    }
    if (message.type() == UIChannelScanMessage::MessageType) return onChannelScanMessage(static_cast<const UIChannelScanMessage&>(message));
    return AutoSearchDialog::handleMessage(message);
}

bool TerrestrialAutoSearchDialog::onInitialisationTimer(const UITimerMessage&) {
    // A timer message that arrives after the start is swallowed, as it would otherwise start a
    // second scan.
    if (!m_waiting) return true;
    if (m_tunerManager.isRecordingForTimeshift()) {
        // Armed again for each period in which the recording still runs; the number of tries has
        // no limit.
        m_framework.setTimer(targetHandle(), INITIALISATION_PERIOD_MS, INITIALISATION_TIMER_ID);
        return true;
    }
    m_waiting = false;
    // The selector and the scanning state are in place before startScan(), so a region question
    // raised by the scan finds someone to answer it.
    serviceList().registerTargetRegionSelector(this);
    m_selectorInstalled = true;
    m_app.setScanning(true);
    // A scan that does not start sends no message: the viewer leaves with the screen's keys.
    bool started = startScan();
    scanStarted();
    trace_output(&s_tracer, 3, 1, 0, trace_string(started ? "the scan runs\n" : "the scan did not start\n"));
    return true;
}

bool TerrestrialAutoSearchDialog::startScan() {
    UIFrameworkControlInterface* control = m_framework.uiFrameworkControlInterface();
    if (control == nullptr) return false;
    // The scan reports to this dialog's handle, which brings its messages to handleMessage().
    return control->startRFChannelScan(targetHandle(), -1, -1, false, NetworkType(TERRESTRIAL_NETWORK));
}

int TerrestrialAutoSearchDialog::numberOfPlanChannels() {
    IVRAControlInterface* api = serviceList().controlInterface();
    return api != nullptr ? api->getNumberOfTunerChannels() : 0;
}

// Takes back what onInitialisationTimer() set up, the selector and the application's scanning
// state, and ends the dialog with the given result. Finished and aborted scans both come through
// here.
void TerrestrialAutoSearchDialog::endScan(int result) {
    scanStopped();
    serviceList().deregisterTargetRegionSelector();
    m_selectorInstalled = false;
    endDialog(result);
    m_app.setScanning(false);
}

bool TerrestrialAutoSearchDialog::onChannelScanMessage(const UIChannelScanMessage& message) {
    switch (message.reason()) {
    case UIChannelScanMessage::SCAN_FINISHED: {
        allScansDone();
        UString complete("Scan complete.");
        UIResourceManager* resources = m_framework.resourceManager();
        // The English text above stands when there is no resource manager.
        if (resources != nullptr) resources->lookupString(SCAN_COMPLETE_STRING, complete);
        setSearchMessage(complete);
        setSearchPercentage(100);
        endScan(1);
        // Returns at once, whereas the other reasons leave the switch and go on to listServices().
        return true;
    }
    case UIChannelScanMessage::CHANNEL_SCAN_STARTED: {
        int channel = message.channel().channelNumber();
        // With VHF limits 5 to 12, channel 7 is announced as VHF and channel 21 as UHF. A plan
        // without VHF makes every channel UHF.
        bool vhf = m_hasVhf && channel >= m_vhfFirst && channel <= m_vhfLast;
        UString text(vhf ? "Scanning VHF channel: " : "Scanning UHF channel: ");
        UIResourceManager* resources = m_framework.resourceManager();
        if (resources != nullptr) resources->lookupString(vhf ? VHF_CHANNEL_STRING : UHF_CHANNEL_STRING, text);
        setSearchMessage(UString((std::string(text.charArray()) + std::to_string(channel)).c_str()));
        break;
    }
    case UIChannelScanMessage::CHANNEL_FINISHED: {
        ++m_channelsFinished;
        ++m_statistics.channelsScanned;
        // A plan that reports no channels leaves the progress alone (the end sets 100 %).
        int channels = numberOfPlanChannels();
        // Widened before multiplying so the product cannot overflow an int. The division rounds
        // down: 7 of 48 channels give 700 / 48 = 14.
        if (channels > 0) setSearchPercentage(int((long long)m_channelsFinished * 100 / channels));
        break;
    }
    default:
        // Any reason not named above ends the scan. The result is -1 when the power key cancelled
        // it and 0 otherwise, against 1 for a finished scan.
        m_statistics.clear();
        endScan(cancelledByPower() ? -1 : 0);
        break;
    }
    listServices(message);
    return true;
}

void TerrestrialAutoSearchDialog::listServices(const UIChannelScanMessage& message) {
    IVRAControlInterface* api = serviceList().controlInterface();
    if (api == nullptr) return;
    // The same statistics object is passed for each message, so its counts can build up over the
    // scan.
    FoundServicesListing::list(m_framework, *api, serviceList(), getPreferences().scanEncrypted(), message, m_statistics,
                               [this](const UString& line) { appendFoundChannel(line); });
}

bool TerrestrialAutoSearchDialog::getTargetRegionPreference(const ArrayOfTargetRegion& regions, TargetRegion& region) {
    // The chooser writes the region only when the viewer chose one; leaving it still counts as asked.
    setWidgetActiveState(false);
    // The caller's region is handed through as the result, so a choice is written straight into
    // it. The search screen's widgets stay inactive until the modal run returns.
    TargetRegionSelectorDialog selector(m_framework, m_context, getPreferences(), regions, region);
    int result = selector.doModal();
    setWidgetActiveState(true);
    return result != 0;
}
