#include "app/DvrAppObjectFactory.h"

#include "app/AnyDvrHelperApp.h"
#include "app/AnyDvrModule.h"
#include "app/AnyDvrTunerApp.h"
#include "app/AnyDvrTunerRequests.h"
#include "app/AppRecordings.h"
#include "app/DemoAppScreens.h"
#include "app/DemoStandbyManager.h"
#include "app/DvrHelper.h"
#include "app/DvrPresentationHelper.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/ApplicationRecording.h"
#include "porting/system/zaz_filesystem.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DialogNavigator.h"
#include "app/FrontPanelDisplay.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/STBPresentationHelper.h"
#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "porting/tuners/zaz_tuner.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "ui_framework_src/UIWindow.h"
#include "ivra/StartupLog.h"

// The tuner manager's view of the application and the control API, and its request timer (a UI
// timer addressed to this target).
class DvrTunerAppAdapter : public UIMessageTarget, public AnyDvrTunerApp, public AnyTunerControl {
public:
    enum : int { REQUEST_TIMER_ID = 1 };

    DvrTunerAppAdapter(UIFramework& framework, SVGContext& context, DemoApp& app) : UIMessageTarget(framework), m_context(context), m_app(app) {
        enableTargetSlot();
    }
    ~DvrTunerAppAdapter() override {
        cancelRequestTimer();
        clearTargetSlot();
    }
    void setManager(TunerManager* manager) { m_manager = manager; }

    bool handleMessage(const UIAnyMessage& message) override {
        if (message.type() != UITimerMessage::MessageType || message.id() != REQUEST_TIMER_ID) return UIMessageTarget::handleMessage(message);
        m_timer = nullptr;
        if (m_manager != nullptr) m_manager->onRequestTimeout();
        return true;
    }

    // AnyTunerManagerApp
    CountedPointerOfUIMessageTargetPtr serviceStatusTarget() override { return m_app.serviceStatusTarget(); }
    void setPasswordSkippingAllowed(bool allowed) override { m_app.setPasswordSkippingAllowed(allowed); }
    void pushFrontKeyPress(int key) override { m_app.pushFrontKeyPress(key); }
    void pushFrontNavigation(int code) override { m_app.pushFrontNavigation(code); }

    // AnyDvrTunerApp
    void showTunerPrompt(int stringId, int mode, int timeoutSeconds) override {
        AutoMessagePrompt prompt(m_framework, m_context, stringId, AutoMessagePrompt::MessageMode(mode), &m_app);
        run(prompt, timeoutSeconds);
    }
    void showJoinedTunerPrompt(int firstStringId, int secondStringId, int mode, int timeoutSeconds) override {
        UString first;
        UString second;
        if (UIResourceManager* resources = m_framework.resourceManager()) {
            resources->lookupString(firstStringId, first);
            resources->lookupString(secondStringId, second);
        }
        first.append(": ");
        first.append(second);
        AutoMessagePrompt prompt(m_framework, m_context, first, AutoMessagePrompt::MessageMode(mode), &m_app);
        run(prompt, timeoutSeconds);
    }
    void showServiceOnFrontPanel(int service) override { m_app.showServiceOnFrontPanel(service); }
    // The tuners-locked advice comes with the recordings that lock them.
    void adviseTunersLockedOnServiceSelection() override {}
    // No poor-signal count and no second picture here yet.
    bool signalStrenghIsPoor() const override { return false; }
    bool isPIPShowing() const override { return false; }
    void updatePIP() override {}
    void watchingLightsOff() override {
        if (FrontPanelDisplay* panel = m_app.frontPanel()) {
            panel->setWatchingDvbServiceLed(false);
            panel->setDolbyLed(false);
        }
    }
    void startRequestTimer(unsigned ms) override {
        cancelRequestTimer();
        m_timer = m_framework.setTimer(targetHandle(), ms, REQUEST_TIMER_ID);
    }
    void cancelRequestTimer() override {
        if (m_timer != nullptr) m_framework.killTimer(m_timer);
        m_timer = nullptr;
    }

    // AnyTunerControl
    bool queryServiceChannel(int handle, int& channel) override { return control() != nullptr && control()->queryServiceChannel(handle, channel); }
    bool queryServiceFrequency(int handle, int& frequency) override {
        return control() != nullptr && control()->queryServiceFrequency(handle, frequency);
    }
    bool getTunerLock(int tuner, int& frequency, int& bandwidth) override {
        ZAZ_TuneToParams tuning{};
        if (control() == nullptr || !control()->getTunerLockInfo(tuning, tuner)) return false;
        frequency = static_cast<int>(tuning.frequency);
        bandwidth = static_cast<int>(tuning.bandwidth);
        return true;
    }
    bool selectTuner(int tuner) override { return control() != nullptr && control()->selectTuner(tuner); }
    bool selectVideoDecoder(DecoderSet set) override { return control() != nullptr && control()->selectVideoDecoder(set); }
    bool changeVideoDecoder(int tuner, DecoderSet set, bool disable) override {
        return control() != nullptr && control()->changeVideoDecoder(tuner, set, disable);
    }
    bool deselectService() override { return control() != nullptr && control()->deselectService(true); }
    bool hasDvr() const override { return const_cast<DvrTunerAppAdapter*>(this)->dvr() != nullptr; }
    bool stopPlayback() override { return dvr() != nullptr && dvr()->stopPlayback(); }
    bool stopRecording(int recordingId) override { return dvr() != nullptr && dvr()->stopRecording(recordingId); }

private:
    IVRAControlInterface* control() { return m_app.controlInterface(); }
    IVRADvrInterface* dvr() { return control() != nullptr ? control()->dvr() : nullptr; }
    void run(AutoMessagePrompt& prompt, int timeoutSeconds) {
        if (timeoutSeconds > 0) prompt.setTimeout(timeoutSeconds);
        prompt.doModal();
    }

    SVGContext& m_context;
    DemoApp& m_app;
    TunerManager* m_manager = nullptr;
    UITimerHandle* m_timer = nullptr;
};


// The DVR helper's view of the application: prompts, icons, the front panel and the helper's UI
// timers (addressed to this target; an expired one goes to the helper).
class DvrHelperAppAdapter : public UIMessageTarget, public AnyDvrHelperApp {
public:
    DvrHelperAppAdapter(UIFramework& framework, SVGContext& context, DemoApp& app) : UIMessageTarget(framework), m_context(context), m_app(app) {
        enableTargetSlot();
    }
    ~DvrHelperAppAdapter() override {
        for (auto& timer : m_timers) {
            if (timer != nullptr) m_framework.killTimer(timer);
            timer = nullptr;
        }
        hideWaitPrompt();
        clearTargetSlot();
    }
    void setHelper(DvrHelper* helper) { m_helper = helper; }

    bool handleMessage(const UIAnyMessage& message) override {
        if (message.type() != UITimerMessage::MessageType || message.id() < 1 || message.id() > TIMERS) return UIMessageTarget::handleMessage(message);
        m_timers[message.id() - 1] = nullptr;
        if (m_helper != nullptr) m_helper->onTimer(message.id());
        return true;
    }

    int runPrompt(const DvrPrompt& p) override {
        std::unique_ptr<AutoMessagePrompt> prompt(p.stringId >= 0 ? new AutoMessagePrompt(m_framework, m_context, p.stringId, AutoMessagePrompt::MessageMode(p.mode), &m_app)
                                                                   : new AutoMessagePrompt(m_framework, m_context, p.text, AutoMessagePrompt::MessageMode(p.mode), &m_app));
        if (p.timeoutSeconds > 0) prompt->setTimeout(p.timeoutSeconds);
        if (p.firstButton != 0 || p.secondButton != 0) prompt->setButtonStringId(p.firstButton, p.secondButton);
        if (p.minimumWidth > 0) prompt->setWidth(p.minimumWidth);
        prompt->setTestMenuAllowed(p.testMenuAllowed);
        return prompt->doModal();
    }
    void showWaitPrompt(int stringId) override {
        hideWaitPrompt();
        m_wait.reset(new AutoMessagePrompt(m_framework, m_context, stringId, AutoMessagePrompt::PLAIN_MESSAGE, &m_app));
        m_wait->create();
        m_wait->init();
        m_framework.updateDisplay();
    }
    void hideWaitPrompt() override {
        if (m_wait == nullptr) return;
        m_wait->destroy();
        m_wait.reset();
        m_framework.updateDisplay();
    }
    UString uiString(int stringId) override {
        UString text;
        if (UIResourceManager* resources = m_framework.resourceManager()) resources->lookupString(stringId, text);
        return text;
    }
    void showStatusIcon(int image, bool autoHide) override {
        if (DemoAppScreens* screens = m_app.screens()) screens->statusIcon().showStatusIcon(image, autoHide, false);
    }
    void hideStatusIcon() override {
        if (DemoAppScreens* screens = m_app.screens()) screens->statusIcon().hideStatusIcon();
    }
    void showPanelString(int stringId) override {
        if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->showString(stringId);
    }
    void showPanelText(const UString& text) override {
        if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->showString(text);
    }
    void setLed(Led led, bool on) override {
        FrontPanelDisplay* panel = m_app.frontPanel();
        if (panel == nullptr) return;
        switch (led) {
        case LED_TIMERS: panel->setTimersLed(on); break;
        case LED_RECORD: panel->setRecordLed(on); break;
        case LED_PLAYBACK: panel->setPlaybackLed(on); break;
        case LED_DISK_ACTIVITY: panel->setDiskActivityLed(on); break;
        case LED_WATCHING: panel->setWatchingDvbServiceLed(on); break;
        }
    }
    void setTrickmodeLeds(int speed) override {
        if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->setTrickmodeLeds(speed);
    }
    void setTrickmodeLedsOff() override {
        if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->setTrickmodeLedsOff();
    }
    void setTrickPlayMute(bool muted) override {
        IVRAControlInterface* control = m_app.controlInterface();
        if (control == nullptr || muted == m_trickMuted) return;
        m_trickMuted = muted;
        if (muted) control->muteOn();
        else control->muteOff();
    }
    bool isUserMuted() const override { return m_app.preferences().isMuted(); }
    void pushFrontNavigation(int code) override { m_app.pushFrontNavigation(code); }
    void pushFrontKeyPress(int key) override { m_app.pushFrontKeyPress(key); }
    void startHelperTimer(int id, unsigned ms) override {
        if (id < 1 || id > TIMERS) return;
        cancelHelperTimer(id);
        m_timers[id - 1] = m_framework.setTimer(targetHandle(), ms, id);
    }
    void cancelHelperTimer(int id) override {
        if (id < 1 || id > TIMERS || m_timers[id - 1] == nullptr) return;
        m_framework.killTimer(m_timers[id - 1]);
        m_timers[id - 1] = nullptr;
    }
    bool isHelperTimerRunning(int id) const override { return id >= 1 && id <= TIMERS && m_timers[id - 1] != nullptr; }
    bool isDvrRunning() const override { return m_app.isDvrRunning(); }
    bool isReviewBufferRequired() const override { return true; }
    bool isGuardTimeOptionEnabled() const override { return true; }
    bool isInStandby() const override { return m_app.standbyManager() != nullptr && m_app.standbyManager()->isInStandby(); }
    bool isStandbyRequested() const override { return isInStandby(); }
    bool isScanningServices() const override { return m_app.isScanningServices(); }
    bool isRecordingInStandby() const override { return m_app.preferences().getStandbyRecording() == 1; }
    void setRecordingInStandby(bool on) override { m_app.preferences().setStandbyRecording(on ? 1 : 0); }
    void returnToStandby() override {
        if (DemoStandbyManager* standby = m_app.standbyManager()) standby->returnToStandby();
    }
    void restartAutoStandbyTimer() override {
        if (DemoStandbyManager* standby = m_app.standbyManager()) standby->restartAutoStandbyTimer();
    }
    // No second picture in this receiver.
    bool isPIPShowing() const override { return false; }
    void hidePIP() override {}
    void setPlaybackVFDUpdateTimer(int) override {}
    void changeAVForDialogExit() override {}
    void notifyExitedGuide() override { m_app.notifyExitedGuide(); }
    void hideTrailerBookingIcon() override {}
    void setScartOn(bool on) override {
        IVRAControlInterface* control = m_app.controlInterface();
        if (control == nullptr) return;
        if (on) control->setScartOn(0);
        else control->setScartOff(0);
    }
    bool askUserPin() override { return m_app.askUserPin(nullptr); }
    void reinitialiseSystem() override { m_app.reinitialiseSystem(); }
    void systemReset() override {
        if (IVRAControlInterface* control = m_app.controlInterface()) control->systemReset();
    }
    bool isBroadcastTimeKnown() const override {
        IVRAControlInterface* control = m_app.controlInterface();
        return control != nullptr && control->isBroadcastTimeKnown();
    }
    DateTime now() const override {
        IVRAControlInterface* control = m_app.controlInterface();
        return control != nullptr ? control->getCurrentDateTime() : DateTime();
    }
    DateTime localTime(const DateTime& utc) const override {
        IVRAControlInterface* control = m_app.controlInterface();
        return control != nullptr ? control->localDateTime(utc, nullptr) : utc;
    }
    int serviceStatus(int serviceHandle) const override {
        const int index = m_app.serviceList().findHandle(serviceHandle);
        if (index < 0) return -1;
        return m_app.serviceList().queryServiceEncryption(index) ? 2 : 1;
    }
    bool presentEventId(int serviceHandle, int& eventId) const override {
        IVRAControlInterface* control = m_app.controlInterface();
        ServiceEvent present;
        ServiceEvent following;
        if (control == nullptr || !control->queryNowNext(serviceHandle, present, following) || !present.valid()) return false;
        eventId = static_cast<int>(present.id());
        return true;
    }
    // The booking system belongs to the recording profile's application.
    void clearBookingSystem() override {}

private:
    enum : int { TIMERS = 4 };
    SVGContext& m_context;
    DemoApp& m_app;
    DvrHelper* m_helper = nullptr;
    UITimerHandle* m_timers[TIMERS] = {nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<AutoMessagePrompt> m_wait;
    bool m_trickMuted = false;
};

// The DVR helper's calls of the control API's DVR interface; the format marker on the recording
// drive is looked for through the porting layer's file system.
class DvrModuleOverInterface : public AnyDvrModule {
public:
    explicit DvrModuleOverInterface(IVRADvrInterface& dvr) : m_dvr(dvr) {}
    int getDvrModuleStatus() override { return m_dvr.getDvrModuleStatus(); }
    bool formatMarkerPresent() override {
        ZAZ_FsHandle handle;
        if (ZAZ_FsOpenFile(FORMAT_MARKER, 0, &handle) != 0) return false;
        ZAZ_FsCloseFile(handle);
        return true;
    }
    bool isDvrDiskFormatted(unsigned drive) override { return m_dvr.isDvrDiskFormatted(drive); }
    bool formatDvrDisk(unsigned drive) override { return m_dvr.formatDvrDisk(drive); }
    int queryFirstRecording(DvrRecordingInfo& info, DvrRecordingStats& stats) override { return m_dvr.queryFirstRecording(info, stats); }
    int queryNextRecording(DvrRecordingInfo& info, DvrRecordingStats& stats) override { return m_dvr.queryNextRecording(info, stats); }
    bool queryRecordingId(int id, DvrRecordingInfo& info, DvrRecordingStats& stats) override { return m_dvr.queryRecordingId(id, info, stats); }
    bool eraseRecording(int id) override { return m_dvr.eraseRecording(id); }
    bool getFreeKb(unsigned& freeKb) override {
        bool formatted = false;
        ZAZ_FsPartitionStatBuffer first{};
        ZAZ_FsPartitionStatBuffer second{};
        unsigned secondFree = 0;
        return m_dvr.getDriveStatistics(0, formatted, first, freeKb, second, secondFree);
    }
    bool getStreamingDiskSpace(unsigned& sizeKb, unsigned& freeKb) override {
        bool formatted = false;
        ZAZ_FsPartitionStatBuffer first{};
        ZAZ_FsPartitionStatBuffer second{};
        unsigned firstFree = 0;
        if (!m_dvr.getDriveStatistics(0, formatted, first, firstFree, second, freeKb)) return false;
        sizeKb = second.sizeKb;
        return true;
    }
    bool queryPlaybackPosition(int& seconds) override { return m_dvr.queryPlaybackPosition(seconds); }
    bool setPlaybackPosition(int seconds) override { return m_dvr.setPlaybackPosition(seconds); }
    bool changeRecordingEndTime(int id, DateTime end) override { return m_dvr.changeRecordingEndTime(id, end); }

private:
    static constexpr const char* FORMAT_MARKER = "0,a:/quolt/storage/format_me";
    IVRADvrInterface& m_dvr;
};

// The helper's requests of the tuner manager. The manager of this build carries out selections
// only: a recording, playback or review buffer request is refused (and the headless recording of
// booked reminders keeps recording them).
class DvrTunerRequestsOverManager : public AnyDvrTunerRequests {
public:
    explicit DvrTunerRequestsOverManager(TunerManager& tuners) : m_tuners(tuners) {}
    bool requestServiceRecord(int, int, const IVRAReminder*) override { return false; }
    bool requestRecordStop(int, bool) override { return false; }
    bool requestPlaybackStart(int, int) override { return false; }
    bool requestPlaybackStop(CompletionAction) override { return false; }
    bool requestPlaybackSpeedChange(int) override { return false; }
    bool requestReviewBufferRecordStart() override { return false; }
    bool requestReviewBufferPlaybackStart(int) override { return false; }
    bool requestReviewBufferPlaybackStop(CompletionAction, int) override { return false; }
    void onDvrMessage(const UIDvrMessage&) override {}
    void onReminderChanged(const IVRAReminder&) override {}
    bool isPlaybackOfRadio() const override { return false; }
    // Whether this build's tuner manager records reminders.
    static constexpr bool recordsReminders() { return false; }

private:
    TunerManager& m_tuners;
};

DvrAppObjectFactory::DvrAppObjectFactory() {}

// The navigator goes first (a screen it opened may still ask the tuner manager), the adapter
// last (the manager's timer is its).
DvrAppObjectFactory::~DvrAppObjectFactory() {
    ApplicationRecording::setRecordsReminders(false);
    if (m_helperApp != nullptr) m_helperApp->setHelper(nullptr);
    if (m_tuners != nullptr) m_tuners->installHandlesToExternalObjects(nullptr);
    m_helper.reset();
    m_requests.reset();
    m_module.reset();
    m_helperApp.reset();
    m_navigator.reset();
    m_presentation.reset();
    m_recordings.reset();
    m_recordingStore.reset();
    if (m_adapter != nullptr) m_adapter->setManager(nullptr);
    m_tuners.reset();
    m_adapter.reset();
}

bool DvrAppObjectFactory::createAppObjects(UIFramework& framework, SVGContext& context, DemoApp& app) {
    m_adapter.reset(new DvrTunerAppAdapter(framework, context, app));
    m_tuners.reset(new TunerManager(*m_adapter, app.serviceList(), app.preferences(), app, *m_adapter, app.getNumberOfTuners()));
    m_adapter->setManager(m_tuners.get());
    IVRAControlInterface* control = app.controlInterface();
    m_recordingStore.reset(new DvrAppRecordingStore(control != nullptr ? control->dvr() : nullptr));
    m_recordings.reset(new AppRecordings(*m_recordingStore, control));
    IVRAReminderManager* reminders = nullptr;
    if (control != nullptr) control->reminderManager(reminders);
    IVRADvrInterface* dvr = control != nullptr ? control->dvr() : nullptr;
    if (dvr != nullptr) m_module.reset(new DvrModuleOverInterface(*dvr));
    m_presentation.reset(new DvrPresentationHelper(m_tuners.get(), reminders));
    m_navigator.reset(new DialogNavigator(app.preferences(), [&app] { return app.askUserPin(nullptr); }));
    m_helperApp.reset(new DvrHelperAppAdapter(framework, context, app));
    m_requests.reset(new DvrTunerRequestsOverManager(*m_tuners));
    m_helper.reset(new DvrHelper(*m_helperApp, app.preferences(), app.serviceList()));
    m_helper->installHandlesToExternalObjects(m_tuners.get(), m_requests.get(), m_presentation.get(), m_module.get(), reminders, m_recordings.get());
    m_helperApp->setHelper(m_helper.get());
    m_tuners->installHandlesToExternalObjects(m_helper.get());
    ApplicationRecording::setRecordsReminders(DvrTunerRequestsOverManager::recordsReminders());
    StartupLog::note("app/demoapp",
                     "the recording build's objects: DvrAppObjectFactory (tuner manager TunerManager, DVR helper DvrHelper, presentation "
                     "DvrPresentationHelper, recording records AppRecordings)");
    if (!DvrTunerRequestsOverManager::recordsReminders())
        StartupLog::absent("app/demoapp", "the tuner manager's recording, playback and review buffer requests", "Recording and tuner UI logic");
    StartupLog::absent("app/demoapp", "ConflictManagerTimelineDialog", "Recording and tuner UI logic II");
    StartupLog::absent("app/demoapp", "ArchivePlayer", "Recordings and playback dialogs I");
    return true;
}

AnyTunerManager* DvrAppObjectFactory::getTunerManager() { return m_tuners.get(); }

AnyPresentationHelper* DvrAppObjectFactory::getPresentationHelper() { return m_presentation.get(); }

AnyDvrHelper* DvrAppObjectFactory::getDvrHelper() { return m_helper.get(); }
