#include "app/DvrTunerAppAdapter.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DemoStandbyManager.h"
#include "app/FrontPanelDisplay.h"
#include "app/PleaseWaitDialog.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "booking_system/BookingSystem.h"
#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrRecordingStats.h"
#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/publishers/AnyNowNextUpdatePublisher.h"
#include "porting/tuners/zaz_tuner.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UIServiceEventUpdateMessage.h"
#include "ui_framework_src/UITimerMessage.h"

#include <string>

namespace {

// The review buffer's "Please wait...", up while its request is queued; the display follows at
// once both ways (no modal loop draws it).
class WaitPrompt : public AnyTunerWaitPrompt {
public:
    WaitPrompt(UIFramework& framework, SVGContext& context) : m_framework(framework), m_dialog(new PleaseWaitDialog(framework, context)) {
        m_framework.updateDisplay();
    }
    ~WaitPrompt() override {
        m_dialog.reset();
        m_framework.updateDisplay();
    }

private:
    UIFramework& m_framework;
    std::unique_ptr<PleaseWaitDialog> m_dialog;
};

}  // namespace

DvrTunerAppAdapter::DvrTunerAppAdapter(UIFramework& framework, SVGContext& context, DemoApp& app)
    : UIMessageTarget(framework), m_context(context), m_app(app), m_listener(*this) {
    enableTargetSlot();
}

DvrTunerAppAdapter::~DvrTunerAppAdapter() {
    cancelNowNextUpdateFilter();
    killTimer(m_timer);
    killTimer(m_pretuneTimer);
    clearTargetSlot();
}

bool DvrTunerAppAdapter::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && message.id() == REQUEST_TIMER_ID) {
        m_timer = nullptr;
        if (m_manager != nullptr) m_manager->onRequestTimeout();
        return true;
    }
    if (message.type() == UITimerMessage::MessageType && message.id() == PRETUNE_TIMER_ID) {
        m_pretuneTimer = nullptr;
        if (m_manager != nullptr) m_manager->onCheckPretuneNeededForRecording();
        return true;
    }
    if (message.type() == UIServiceEventUpdateMessage::MessageType) {
        if (m_manager != nullptr) m_manager->onNowNextUpdate();
        return true;
    }
    return UIMessageTarget::handleMessage(message);
}

CountedPointerOfUIMessageTargetPtr DvrTunerAppAdapter::serviceStatusTarget() { return m_app.serviceStatusTarget(); }
void DvrTunerAppAdapter::setPasswordSkippingAllowed(bool allowed) { m_app.setPasswordSkippingAllowed(allowed); }
void DvrTunerAppAdapter::pushFrontKeyPress(int key) { m_app.pushFrontKeyPress(key); }
void DvrTunerAppAdapter::pushFrontNavigation(int code) { m_app.pushFrontNavigation(code); }

// The prompt shows a text's first line in its title place and each line after it on a line of
// its own, but does not wrap a line: a text of several sentences on one line (1157, 882, 29) was
// cut off at the prompt's edge, its question unread. Each sentence goes on its own line.
UString DvrTunerAppAdapter::sentencesOnLines(const UString& text) {
    const std::string in(text.charArray(), text.byteLength());
    if (in.find_first_of("\r\n") != std::string::npos) return text;
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        out += in[i];
        if (in[i] != '.' || i + 1 >= in.size() || in[i + 1] != ' ') continue;
        size_t next = in.find_first_not_of(' ', i + 1);
        if (next == std::string::npos) {
            out += in.substr(i + 1);  // spaces at the end stay
            break;
        }
        out += "\r\n";
        i = next - 1;
    }
    return UString(out.c_str());
}

void DvrTunerAppAdapter::showTunerPrompt(int stringId, int mode, int timeoutSeconds) { showTunerText(tunerString(stringId), mode, timeoutSeconds); }

void DvrTunerAppAdapter::showJoinedTunerPrompt(int firstStringId, int secondStringId, int mode, int timeoutSeconds) {
    UString text = tunerString(firstStringId);
    text.append(": ");
    text.append(tunerString(secondStringId));
    showTunerText(text, mode, timeoutSeconds);
}

void DvrTunerAppAdapter::showTunerText(const UString& text, int mode, int timeoutSeconds) {
    AutoMessagePrompt prompt(m_framework, m_context, sentencesOnLines(text), AutoMessagePrompt::MessageMode(mode), &m_app);
    if (timeoutSeconds > 0) prompt.setTimeout(timeoutSeconds);
    prompt.doModal();
}

int DvrTunerAppAdapter::askTunerQuestion(const UString& text, int width, int timeoutSeconds, int firstButton, int secondButton) {
    AutoMessagePrompt prompt(m_framework, m_context, sentencesOnLines(text), AutoMessagePrompt::YES_NO_MESSAGE, &m_app);
    if (width > 0) prompt.setWidth(width);
    if (firstButton != 0 && secondButton != 0) prompt.setButtonStringId(firstButton, secondButton);
    if (timeoutSeconds > 0) prompt.setTimeout(timeoutSeconds);
    return prompt.doModal();
}

UString DvrTunerAppAdapter::tunerString(int stringId) {
    UString text;
    if (UIResourceManager* resources = m_framework.resourceManager()) resources->lookupString(stringId, text);
    return text;
}

std::unique_ptr<AnyTunerWaitPrompt> DvrTunerAppAdapter::showWaitPrompt() {
    return std::unique_ptr<AnyTunerWaitPrompt>(new WaitPrompt(m_framework, m_context));
}

void DvrTunerAppAdapter::showServiceOnFrontPanel(int service) { m_app.showServiceOnFrontPanel(service); }

void DvrTunerAppAdapter::adviseTunersLockedOnServiceSelection() {
    if (m_tunersLockedAdvised || m_manager == nullptr) return;
    if (m_manager->isATunerFree() || m_manager->isRecordingForTimeshift()) return;
    m_tunersLockedAdvised = true;
    showTunerPrompt(m_manager->getNumberOfTuners() == 2 ? TunerManager::TUNERS_LOCKED_STRING : TunerManager::TUNER_LOCKED_STRING,
                    PROMPT_INFORMATION, TUNERS_LOCKED_SECONDS);
}

bool DvrTunerAppAdapter::isInStandby() const {
    DemoStandbyManager* standby = const_cast<DemoApp&>(m_app).standbyManager();
    return standby != nullptr && standby->isInStandby();
}

bool DvrTunerAppAdapter::isScanningServices() const { return m_app.isScanningServices(); }

bool DvrTunerAppAdapter::isVideoShowing() { return control() != nullptr && control()->isVideoShowing(); }

bool DvrTunerAppAdapter::areSubtitlesOn() {
    ArrayOfSubtitleSource sources;
    if (control() == nullptr || !control()->getAvailableSubtitleSources(sources)) return false;
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i].selected) return true;
    return false;
}

void DvrTunerAppAdapter::setSubtitlesOn(bool on) {
    if (control() == nullptr) return;
    if (on) control()->subtitlesOn();
    else control()->subtitlesOff();
}

bool DvrTunerAppAdapter::isLowPowerAvailable() const { return const_cast<DemoApp&>(m_app).preferences().lowPower(); }

void DvrTunerAppAdapter::watchingLightsOff() {
    if (FrontPanelDisplay* panel = m_app.frontPanel()) {
        panel->setWatchingDvbServiceLed(false);
        panel->setDolbyLed(false);
    }
}

void DvrTunerAppAdapter::watchingLightOn() {
    if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->setWatchingDvbServiceLed(true);
}

void DvrTunerAppAdapter::setTimer(UITimerHandle*& timer, unsigned ms, int id) {
    killTimer(timer);
    timer = m_framework.setTimer(targetHandle(), ms, id);
}

void DvrTunerAppAdapter::killTimer(UITimerHandle*& timer) {
    if (timer != nullptr) m_framework.killTimer(timer);
    timer = nullptr;
}

void DvrTunerAppAdapter::startRequestTimer(unsigned ms) { setTimer(m_timer, ms, REQUEST_TIMER_ID); }
void DvrTunerAppAdapter::cancelRequestTimer() { killTimer(m_timer); }
void DvrTunerAppAdapter::startPretuneTimer(unsigned ms) { setTimer(m_pretuneTimer, ms, PRETUNE_TIMER_ID); }

IVRAControlInterface* DvrTunerAppAdapter::control() const { return const_cast<DemoApp&>(m_app).controlInterface(); }
IVRADvrInterface* DvrTunerAppAdapter::dvr() const { return control() != nullptr ? control()->dvr() : nullptr; }

bool DvrTunerAppAdapter::queryServiceChannel(int handle, int& channel) {
    return control() != nullptr && control()->queryServiceChannel(handle, channel);
}

bool DvrTunerAppAdapter::queryServiceFrequency(int handle, int& frequency) {
    return control() != nullptr && control()->queryServiceFrequency(handle, frequency);
}

bool DvrTunerAppAdapter::getTunerLock(int tuner, int& frequency, int& bandwidth) {
    ZAZ_TuneToParams tuning{};
    if (control() == nullptr || !control()->getTunerLockInfo(tuning, tuner)) return false;
    frequency = static_cast<int>(tuning.frequency);
    bandwidth = static_cast<int>(tuning.bandwidth);
    return true;
}

bool DvrTunerAppAdapter::selectTuner(int tuner) { return control() != nullptr && control()->selectTuner(tuner); }
bool DvrTunerAppAdapter::selectVideoDecoder(DecoderSet set) { return control() != nullptr && control()->selectVideoDecoder(set); }
bool DvrTunerAppAdapter::changeVideoDecoder(int tuner, DecoderSet set, bool disable) {
    return control() != nullptr && control()->changeVideoDecoder(tuner, set, disable);
}
bool DvrTunerAppAdapter::deselectService() { return control() != nullptr && control()->deselectService(true); }

bool DvrTunerAppAdapter::hasDvr() const { return dvr() != nullptr; }

int DvrTunerAppAdapter::startRecording(const IVRAReminder& reminder, unsigned timeslipSizeSecs, int tuner, bool reviewBuffer) {
    if (dvr() == nullptr || tuner < 0) return NO_DVR_STATUS;
    return dvr()->startRecording(reminder, timeslipSizeSecs, static_cast<unsigned>(tuner), reviewBuffer ? DVR_RECORDING_REVIEW : DVR_RECORDING_ORDINARY,
                                 false, 0);
}

bool DvrTunerAppAdapter::stopRecording(int recordingId) { return dvr() != nullptr && dvr()->stopRecording(recordingId); }
int DvrTunerAppAdapter::recordingTuner(int recordingId) {
    int tuner = -1;
    return dvr() != nullptr && dvr()->getRecordingTuner(recordingId, tuner) ? tuner : -1;
}
bool DvrTunerAppAdapter::eraseRecording(int recordingId) { return dvr() != nullptr && dvr()->eraseRecording(recordingId); }

bool DvrTunerAppAdapter::startPlayback(int recordingId, int speed, int startPosition) {
    return dvr() != nullptr && dvr()->startPlayback(recordingId, static_cast<unsigned>(speed), startPosition, DECODER_SET_MAIN, LanguageCode("non"), false);
}

bool DvrTunerAppAdapter::stopPlayback() { return dvr() != nullptr && dvr()->stopPlayback(); }
bool DvrTunerAppAdapter::setPlaybackSpeed(int speed) { return dvr() != nullptr && dvr()->setPlaybackSpeed(speed); }
bool DvrTunerAppAdapter::queryPlaybackPosition(int& seconds) { return dvr() != nullptr && dvr()->queryPlaybackPosition(seconds); }

bool DvrTunerAppAdapter::queryRecording(int recordingId, int& lengthSecs, int& serviceType) {
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    if (dvr() == nullptr || !dvr()->queryRecordingId(recordingId, info, stats)) return false;
    lengthSecs = stats.durationSecs;
    serviceType = info.contentKind == DvrRecordingInfo::CONTENT_AUDIO_ONLY ? 2 : 1;
    return true;
}

void DvrTunerAppAdapter::stopHDD() {
    if (control() != nullptr) control()->stopHDD();
}

bool DvrTunerAppAdapter::hasReminderManager() {
    IVRAReminderManager* manager = nullptr;
    return control() != nullptr && control()->reminderManager(manager) && manager != nullptr;
}

bool DvrTunerAppAdapter::getReminder(int reminderId, IVRAReminder& reminder) {
    IVRAReminderManager* manager = nullptr;
    return control() != nullptr && control()->reminderManager(manager) && manager != nullptr && manager->getReminderByUniqueId(reminderId, reminder);
}

int DvrTunerAppAdapter::reminderCount() {
    IVRAReminderManager* manager = nullptr;
    return control() != nullptr && control()->reminderManager(manager) && manager != nullptr ? manager->queryTotal() : 0;
}

bool DvrTunerAppAdapter::getReminderByIndex(int index, IVRAReminder& reminder) {
    IVRAReminderManager* manager = nullptr;
    return control() != nullptr && control()->reminderManager(manager) && manager != nullptr && manager->getReminderByIndex(index, reminder);
}

void DvrTunerAppAdapter::saveReminders() {
    IVRAReminderManager* manager = nullptr;
    if (control() != nullptr && control()->reminderManager(manager) && manager != nullptr) manager->save();
}

void DvrTunerAppAdapter::deleteBookingByReminderId(int reminderId) {
    if (control() == nullptr) return;
    // Through the booking system's interface (its library is not one the application links).
    if (AnyBookingSystem* bookings = control()->bookingSystem()) bookings->deleteBookingByReminderId(reminderId);
}

bool DvrTunerAppAdapter::queryPresentEvent(int serviceHandle, ServiceEvent& present) {
    ServiceEvent following;
    return control() != nullptr && control()->queryNowNext(serviceHandle, present, following);
}

bool DvrTunerAppAdapter::setNowNextUpdateFilter(int serviceHandle) {
    if (control() == nullptr) return false;
    if (!m_listener.registered) {
        if (AnyNowNextUpdatePublisher* publisher = control()->getNowNextUpdatePublisher()) {
            publisher->registerListener(&m_listener);
            m_listener.registered = true;
        }
    }
    m_listener.filter = serviceHandle;
    control()->setNowNextUpdateFilter(serviceHandle);
    return true;
}

void DvrTunerAppAdapter::cancelNowNextUpdateFilter() {
    if (!m_listener.registered) return;
    m_listener.registered = false;
    if (control() != nullptr) {
        if (AnyNowNextUpdatePublisher* publisher = control()->getNowNextUpdatePublisher()) publisher->deregisterListener(&m_listener);
    }
}

DateTime DvrTunerAppAdapter::now() { return control() != nullptr ? control()->getCurrentDateTime() : DateTime(); }

// The publisher's thread: only a message to the UI queue, and without waiting for room (the UI
// thread may be deregistering this listener under the publisher's lock at that moment).
void DvrTunerAppAdapter::NowNextListener::nowNextUpdated(int service, IVRAEventType type) {
    if (!registered || service != filter) return;
    m_owner.m_framework.postMessage(new UIServiceEventUpdateMessage(m_owner.targetHandle(), service, type), false);
}
