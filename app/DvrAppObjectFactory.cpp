#include "app/DvrAppObjectFactory.h"

#include "app/AnyDvrTunerApp.h"
#include "app/AppRecordings.h"
#include "app/DvrHelper.h"
#include "app/DvrHelperAppAdapter.h"
#include "app/DvrModuleOverInterface.h"
#include "app/DvrPresentationHelper.h"
#include "app/DvrTunerRequestsOverManager.h"
#include "ivra/ApplicationRecording.h"
#include "slx/guide/IVRAReminderManager.h"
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
