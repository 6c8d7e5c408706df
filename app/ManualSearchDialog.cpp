/*
 * Lets the viewer enter a channel number, tunes to it, shows its signal quality and strength, and
 * scans it on select. Keys and the three timers arrive in handleMessage(), and each change of the
 * number goes through updateChannel(), which tunes at once for a complete entry or waits for a
 * second digit. m_entryComplete carries that state between onDigit(), the digit timeout and
 * updateChannel(). init() selects the tuner and destroy() releases it, through the small control
 * interface wrappers at the end.
 */
#include "app/ManualSearchDialog.h"

#include "app/AppKeys.h"
#include "app/ManualSearchServiceDialog.h"
#include "app/SVGHelpBar.h"
#include "app/ScanStatisticsDialog.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"
#include "utilities/StepClock.h"

#include <string>

namespace {

QuoltTracer s_tracer("app/ManualSearchDialog", false);

// Help bar images and texts.
const int kManualDigitsImage = 265, kManualOkImage = 24, kManualMenuImage = 48;
const int kManualEnterChannelString = 561, kManualSearchString = 846, kManualExitString = 605, kManualCancelString = 1015;

// The quality words: below each bound its string, at or above the last one "Very good".
struct QualityWord {
    unsigned below;
    int stringId;
};
// The bounds must ascend, because the first one above the value wins: 9 gives 385, 10 gives 947,
// 79 gives 688, and 80 falls through to kVeryGoodString.
const QualityWord kQualityWords[] = {{10, 385}, {40, 947}, {60, 1137}, {80, 688}};
const int kVeryGoodString = 725;

}  // namespace

ManualSearchDialog::ManualSearchDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoServiceList& serviceList,
                                       AnyAppTuner& appTuner, AnyTunerManager& tunerManager, DemoApp& app)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_serviceList(serviceList),
      m_appTuner(appTuner),
      m_tunerManager(tunerManager),
      m_app(app),
      m_channelLabel(framework, context),
      m_number(framework, context),
      m_qualityLabel(framework, context),
      m_quality(framework, context),
      m_strengthLabel(framework, context),
      m_strength(framework, context),
      m_warning(framework, context) {}

// Covers a dialog deleted without destroy(); after destroy() the handles are null and these calls
// do nothing.
ManualSearchDialog::~ManualSearchDialog() {
    killTimer(m_signalTimer);
    killTimer(m_warningTimer);
    killTimer(m_digitTimer);
}

int ManualSearchDialog::qualityStringFor(unsigned quality) {
    for (const QualityWord& word : kQualityWords) {
        if (quality < word.below) return word.stringId;
    }
    return kVeryGoodString;
}

// Both ends of a band count as valid, and VHF counts only if init() obtained a first VHF channel.
// With bands 5 to 12 and 21 to 69, for example, 12 and 21 pass while 13 to 20 are refused.
bool ManualSearchDialog::isValidAddress(int channel) const {
    return (m_hasVhf && channel >= m_firstVhf && channel <= m_lastVhf) || (channel >= m_firstUhf && channel <= m_lastUhf);
}

void ManualSearchDialog::init() {
    SVGFullScreenDialog::init();
    setTitle(TITLE_STRING);
    // The stop of a running timeshift recording is requested before the tuner is selected and
    // retuned below.
    if (m_tunerManager.isRecordingForTimeshift()) m_tunerManager.requestReviewBufferRecordStop(COMPLETION_NOTHING);
    // A bound the control interface cannot supply leaves its member at the value it had.
    RFChannelDetails bound;
    if (getFirstVhfChannel(bound)) {
        m_firstVhf = bound.channelNumber();
        m_hasVhf = true;
    }
    if (getLastVhfChannel(bound)) m_lastVhf = bound.channelNumber();
    if (getFirstUhfChannel(bound)) m_firstUhf = bound.channelNumber();
    if (getLastUhfChannel(bound)) m_lastUhf = bound.channelNumber();
    RFChannelDetails current;
    if (getCurrentTunerChannel(current) && current.channelNumber() != RFChannelDetails::NO_CHANNEL) {
        m_channel = current.channelNumber();
        // Kept apart from m_channel so that onExit() can tune back to where the viewer came from,
        // even when the fallback below replaces m_channel.
        m_originalChannel = m_channel;
    }
    if (!isValidAddress(m_channel)) m_channel = m_hasVhf ? m_firstVhf : m_firstUhf;
    selectTuner();
    tuneTo(m_channel);
    // Gives the tuner time after the channel change before the first signal reading further down.
    settle();

    addLabel(m_channelLabel, UString("channelSearchedLabel"), CHANNEL_LABEL_STRING);
    create(m_number, UString("channelSearchedNumber"), true, 2, m_channel);
    m_number.setFocus(true);
    addLabel(m_qualityLabel, UString("signalQualityLabel"), QUALITY_LABEL_STRING);
    m_quality.setFocus(false);
    create(m_quality, UString("signalQuality"), UString(""), 1);
    addLabel(m_strengthLabel, UString("signalStrengthLabel"), LEVEL_LABEL_STRING);
    create(m_strength, UString("signalStrength"));
    UString range;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(RANGE_WARNING_STRING, range);
    // Builds, for example, " 5 - 12 and 21 - 69", or " 21 - 69" without VHF, and appends it to the
    // resource text.
    std::string bounds = " ";
    if (m_hasVhf) bounds += std::to_string(m_firstVhf) + " - " + std::to_string(m_lastVhf) + " and ";
    bounds += std::to_string(m_firstUhf) + " - " + std::to_string(m_lastUhf);
    range.append(bounds.c_str());
    const RectangleDescription* warning = place(UString("rangeWarningText"));
    if (warning != nullptr) m_warning.create(0, range, warning->rect, this);
    // Has to follow the creation of m_warning, because visibility is set only on a created box;
    // otherwise the text would not be hidden here.
    updateRangeWarning(false);

    updateHelp();
    startSignalTimer();
    // Reads once immediately, so the fields are filled without waiting for the first timer period.
    updateSignalValues();
    trace_output(&s_tracer, 3, 1, 0, trace_string("opened on channel %d\n", m_channel));
}

void ManualSearchDialog::destroy() {
    killTimer(m_signalTimer);
    killTimer(m_warningTimer);
    killTimer(m_digitTimer);
    for (SVGTextBox* box : {&m_channelLabel, &m_qualityLabel, &m_quality, &m_strengthLabel}) {
        if (box->isCreated()) box->destroy();
    }
    if (m_number.isCreated()) m_number.destroy();
    if (m_strength.isCreated()) m_strength.destroy();
    if (m_warning.isCreated()) m_warning.destroy();
    SVGFullScreenDialog::destroy();
    // releaseTuner() names no tuner, so tuner 0 is selected again right before it.
    selectTuner();
    releaseTuner();
}

void ManualSearchDialog::updateHelp() {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr || !bar->isCreated()) return;
    // The searching state sets only pane 0, so without clearing, panes 1 and 2 of the idle state
    // would remain.
    bar->clear();
    bar->clearExtendedHelp();
    if (m_searching) {
        bar->setPane(0, kManualMenuImage, kManualCancelString, 1);
    } else {
        bar->setPane(0, kManualDigitsImage, kManualEnterChannelString, 1);
        bar->setPane(1, kManualOkImage, kManualSearchString, 1);
        bar->setPane(2, kManualMenuImage, kManualExitString, 1);
    }
    bar->update();
}

// m_channel follows the displayed number even when that is invalid or half typed. The tuner moves
// only for a complete, valid number; an invalid one raises the warning and leaves the tuner on its
// last channel.
void ManualSearchDialog::updateChannel() {
    m_channel = m_number.getNumericContents();
    if (m_entryComplete) {
        if (isValidAddress(m_channel))
            tuneTo(m_channel);
        else
            updateRangeWarning(true);
    } else {
        // Each call with an incomplete entry restarts the full wait. When it runs out,
        // onDigitTensEntryWaitTimeout() marks the entry complete and calls this method again.
        killTimer(m_digitTimer);
        m_digitTimer = m_framework.setTimer(targetHandle(), DIGIT_WAIT_MS, DIGIT_TIMER_ID);
    }
    // Restarting puts the next periodic reading a full period after this change; the call below
    // reads at once.
    startSignalTimer();
    updateSignalValues();
}

void ManualSearchDialog::updateSignalValues() {
    ZAZ_SignalParams signal{0, 0};
    // Zeroed again on failure, so values a failed call may have left behind are not shown.
    if (!getSignalParameters(signal)) signal = ZAZ_SignalParams{0, 0};
    // Limits the bar to 100 percent: a strength of 130 shows as 100.
    unsigned level = signal.strength > 100 ? 100 : signal.strength;
    if (m_strength.isCreated()) m_strength.setPercentage(level);
    if (m_quality.isCreated()) {
        UString word;
        UIResourceManager* resources = m_framework.resourceManager();
        if (resources != nullptr) resources->lookupString(qualityStringFor(signal.quality), word);
        // Traced only when the word changes, which keeps the periodic readings from filling the
        // console.
        if (!(word == m_quality.getText()))
            trace_output(&s_tracer, 3, 1, 0, trace_string("signal quality %u: %s\n", unsigned(signal.quality), word.isEmpty() ? "" : word.charArray()));
        m_quality.setText(word);
    }
}

void ManualSearchDialog::updateRangeWarning(bool show) {
    // Dropping the old timer first means a repeated warning stays up for a full RANGE_WARNING_MS.
    killTimer(m_warningTimer);
    if (show) m_warningTimer = m_framework.setTimer(targetHandle(), RANGE_WARNING_MS, RANGE_WARNING_TIMER_ID);
    m_rangeWarningShown = show;
    if (m_warning.isCreated()) m_warning.setVisible(show);
}

// Collects a number of up to two digits. Typing 3 after a complete entry replaces the number with
// "3" and starts the wait; a 4 in time makes it "34", which is complete and handled at once. The
// digit after that starts a new number.
bool ManualSearchDialog::onDigit(const UIKeyPressMessage& key) {
    if (m_rangeWarningShown) updateRangeWarning(false);
    // Relies on the ten digit keys having consecutive codes from ZAZ_KEY_ZERO.
    char digit = char('0' + (int(key.key()) - int(ZAZ_KEY_ZERO)));
    if (m_entryComplete) {
        m_number.setText(UString(std::string(1, digit).c_str()));
        m_entryComplete = false;
    } else {
        UString text = m_number.getText();
        const char typed[2] = {digit, 0};
        text.append(typed);
        m_number.setText(text);
        m_entryComplete = true;
        // updateChannel() leaves this timer alone for a complete entry, so without the kill the
        // timeout would process the same number again.
        killTimer(m_digitTimer);
    }
    updateChannel();
    return true;
}

// Accepts a single digit as the whole number, so 5 followed by no second digit is handled as
// channel 5.
bool ManualSearchDialog::onDigitTensEntryWaitTimeout() {
    m_digitTimer = nullptr;
    m_entryComplete = true;
    updateChannel();
    return true;
}

// Steps from the number on display without checking the bands; updateChannel() then warns if the
// result lies outside them. During a half-typed entry the step only restarts the digit wait.
bool ManualSearchDialog::onProgramUpDown(const UIKeyPressMessage& key) {
    int number = m_number.getNumericContents() + (key.key() == KEY_PROGRAM_UP ? 1 : -1);
    m_number.setNumericContents(number);
    updateChannel();
    return true;
}

bool ManualSearchDialog::onUpdateSignalStrength() {
    m_signalTimer = nullptr;
    updateSignalValues();
    // Arms the timer for the next reading, so the updates go on until killTimer() stops them.
    startSignalTimer();
    return true;
}

bool ManualSearchDialog::onUpdateRangeWarning() {
    m_warningTimer = nullptr;
    updateRangeWarning(false);
    return true;
}

bool ManualSearchDialog::onSelectKey() {
    bool scanned = false;
    // m_channel already holds a half-typed number, so select can scan a single digit without
    // waiting for the timeout.
    if (isValidAddress(m_channel)) {
        // Set only while the scan and its statistics dialog run, so the help bar offers cancel
        // instead of digit entry.
        m_searching = true;
        updateHelp();
        m_lastScanResult = runChannelScan(m_channel);
        scanned = true;
        m_searching = false;
        updateHelp();
    } else {
        updateRangeWarning(true);
    }
    updateChannel();
    // A scan result of 0 keeps the dialog open for another channel; any other result ends it with
    // 1, and the value itself stays in m_lastScanResult.
    if (scanned && m_lastScanResult != 0) endWith(1);
    return true;
}

int ManualSearchDialog::runChannelScan(int channel) {
    int result = 0;
    ChannelScanStatistics statistics;
    {
        // The inner block destroys the scan dialog before the statistics dialog opens, so the
        // statistics are copied out first. This dialog's widgets stay inactive until both are
        // done.
        ManualSearchServiceDialog scan(m_framework, m_context, getPreferences(), m_serviceList, channel);
        setWidgetActiveState(false);
        result = scan.doModal();
        statistics = scan.getScanStatistics();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("channel %d scanned: result %d, %d services\n", channel, result, statistics.services));
    TerrestrialCableScanStatisticsDialog counts(m_framework, m_context, getPreferences(), statistics);
    counts.doModal();
    setWidgetActiveState(true);
    // Returns the scan's result; how the statistics dialog was closed does not matter.
    return result;
}

// Ends with -1 for exit, -3 for menu and -4 for previous or back, so the caller can tell them
// apart, and puts the tuner back on the original channel.
bool ManualSearchDialog::onExit(const UIKeyPressMessage& key) {
    int result = key.key() == ZAZ_KEY_EXIT ? -1 : key.key() == AppKeys::MENU ? -3 : -4;
    endWith(result);
    tuneTo(m_originalChannel);
    return true;
}

// Ends with -2 and puts a new message for the same key at the front of the queue, so the key is
// handled again ahead of messages already waiting.
bool ManualSearchDialog::relayKeypressAndExit(const UIKeyPressMessage& key) {
    m_lastScanResult = -2;
    endWith(-2);
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

bool ManualSearchDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType) {
        // A timer the dialog no longer holds is not acted on; one fired by hand replaces the held one.
        const UITimerMessage& timer = static_cast<const UITimerMessage&>(message);
        // Maps the timer id to the member holding its handle; an unknown id yields null and goes
        // to the base class.
        UITimerHandle** held = timer.id() == DIGIT_TIMER_ID ? &m_digitTimer : timer.id() == RANGE_WARNING_TIMER_ID ? &m_warningTimer
                             : timer.id() == SIGNAL_TIMER_ID                                             ? &m_signalTimer
                                                                                                         : nullptr;
        if (held == nullptr) return SVGFullScreenDialog::handleMessage(message);
        // The held timer is dropped as well, so it cannot fire a second time for the same id.
        if (*held != timer.timerHandle()) killTimer(*held);
        *held = nullptr;
        switch (timer.id()) {
        case DIGIT_TIMER_ID:
            return onDigitTensEntryWaitTimeout();
        case RANGE_WARNING_TIMER_ID:
            return onUpdateRangeWarning();
        default:
            return onUpdateSignalStrength();
        }
    }
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        int k = int(key.key());
        if (k >= int(ZAZ_KEY_ZERO) && k <= int(ZAZ_KEY_ZERO) + 9) return onDigit(key);
        switch (k) {
        case KEY_PROGRAM_UP:
        case KEY_PROGRAM_DOWN:
            return onProgramUpDown(key);
        case ZAZ_KEY_SELECT:
            return onSelectKey();
        case ZAZ_KEY_EXIT:
        case AppKeys::MENU:
        case AppKeys::PREVIOUS:
        case KEY_BACK:
            return onExit(key);
        case ZAZ_KEY_POWER:
            return relayKeypressAndExit(key);
        // Reported as handled without doing anything, which keeps these keys from the base class
        // while a channel is being chosen.
        case AppKeys::EPG:
        case AppKeys::MHEG_EPG:
        case AppKeys::TIMERS:
        case AppKeys::PLAYLIST:
            return true;
        default:
            break;
        }
    }
    return SVGFullScreenDialog::handleMessage(message);
}

// A refused channel is only traced; m_channel and the displayed number stay as they are.
void ManualSearchDialog::tuneTo(int channel) {
    m_tuning.setChannelNumber(channel);
    m_tuning.setNetworkType(TERRESTRIAL);
    bool tuned = setCurrentTunerChannel(m_tuning);
    trace_output(&s_tracer, 3, 1, 0, trace_string("channel %d %s\n", channel, tuned ? "tuned" : "not tuned"));
}

void ManualSearchDialog::startSignalTimer() {
    killTimer(m_signalTimer);
    m_signalTimer = m_framework.setTimer(targetHandle(), SIGNAL_PERIOD_MS, SIGNAL_TIMER_ID);
}

// Takes the handle by reference so that the caller's member becomes null too, which makes a
// repeated kill do nothing.
void ManualSearchDialog::killTimer(UITimerHandle*& handle) {
    if (handle != nullptr) m_framework.killTimer(handle);
    handle = nullptr;
}

void ManualSearchDialog::endWith(int result) {
    setDialogResult(result);
    endDialog(result);
}

// ---- the control interface ----

bool ManualSearchDialog::getFirstVhfChannel(RFChannelDetails& details) {
    // The interface is fetched anew on each call, here and in the wrappers below. Without one they
    // return false, which the callers treat like a failed request, or do nothing where there is no
    // result.
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr && control->getFirstVhfChannel(details);
}

bool ManualSearchDialog::getLastVhfChannel(RFChannelDetails& details) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr && control->getLastVhfChannel(details);
}

bool ManualSearchDialog::getFirstUhfChannel(RFChannelDetails& details) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr && control->getFirstUhfChannel(details);
}

bool ManualSearchDialog::getLastUhfChannel(RFChannelDetails& details) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr && control->getLastUhfChannel(details);
}

bool ManualSearchDialog::getCurrentTunerChannel(RFChannelDetails& details) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr && control->getCurrentTunerChannel(details);
}

bool ManualSearchDialog::setCurrentTunerChannel(const RFChannelDetails& details) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr && control->setCurrentTunerChannel(details);
}

bool ManualSearchDialog::getSignalParameters(ZAZ_SignalParams& signal) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr && control->getSignalParameters(signal, 0);
}

void ManualSearchDialog::selectTuner() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) control->selectTuner(0);
}

void ManualSearchDialog::releaseTuner() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) control->releaseTuner();
}

// Blocks until SETTLE_MS from now on the StepClock, so the dialog handles no key or timer in the
// meantime.
void ManualSearchDialog::settle() {
    StepClock& clock = StepClock::instance();
    clock.sleepUntil(clock.now() + SETTLE_MS);
}
