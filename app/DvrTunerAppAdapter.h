// DvrTunerAppAdapter: the recording build's tuner manager's view of the running application and
// the control API (AnyDvrTunerApp, AnyTunerControl): prompts over the application's SVG context,
// the front panel, the standby and subtitle state, the DVR interface, the reminder manager, the
// booking system and the now/next events of the review buffer's service. It is a UI target: the
// manager's request timer (id 1), its minute's pre-tune check (id 3) and the now/next updates
// (0x1012, posted from the publisher's thread by its listener) arrive here and go to the manager.
//
// UI thread, except the listener's nowNextUpdated.
#ifndef APP_DVRTUNERAPPADAPTER_H
#define APP_DVRTUNERAPPADAPTER_H

#include "app/AnyDvrTunerApp.h"
#include "ivra/publishers/AnyNowNextUpdateListener.h"
#include "ui_framework_src/UIMessageTarget.h"

#include <atomic>

class DemoApp;
class IVRAControlInterface;
class IVRADvrInterface;
class SVGContext;
class TunerManager;
class UIFramework;
struct UITimerHandle;

class DvrTunerAppAdapter : public UIMessageTarget, public AnyDvrTunerApp, public AnyTunerControl {
public:
    enum : int { REQUEST_TIMER_ID = 1, PRETUNE_TIMER_ID = 3, TUNERS_LOCKED_SECONDS = 10 };
    // The review buffer's length until the DVR settings hold one.
    enum : int { DEFAULT_REVIEW_BUFFER_MINUTES = 30 };

    DvrTunerAppAdapter(UIFramework& framework, SVGContext& context, DemoApp& app);
    ~DvrTunerAppAdapter() override;
    void setManager(TunerManager* manager) { m_manager = manager; }
    // A text on one line with each sentence after the first on a line of its own (a sentence ends
    // at a full stop followed by spaces); a text with line breaks stays as it is.
    static UString sentencesOnLines(const UString& text);

    bool handleMessage(const UIAnyMessage& message) override;

    // AnyTunerManagerApp
    CountedPointerOfUIMessageTargetPtr serviceStatusTarget() override;
    void setPasswordSkippingAllowed(bool allowed) override;
    void pushFrontKeyPress(int key) override;
    void pushFrontNavigation(int code) override;

    // AnyDvrTunerApp
    void showTunerPrompt(int stringId, int mode, int timeoutSeconds) override;
    void showJoinedTunerPrompt(int firstStringId, int secondStringId, int mode, int timeoutSeconds) override;
    void showTunerText(const UString& text, int mode, int timeoutSeconds) override;
    int askTunerQuestion(const UString& text, int width, int timeoutSeconds, int firstButton, int secondButton) override;
    UString tunerString(int stringId) override;
    std::unique_ptr<AnyTunerWaitPrompt> showWaitPrompt() override;
    void showServiceOnFrontPanel(int service) override;
    void adviseTunersLockedOnServiceSelection() override;
    void notifyTunersLocked() override { m_tunersLockedAdvised = false; }
    // No count of poor-signal reports and no second picture in this application.
    bool signalStrenghIsPoor() const override { return false; }
    bool isPIPShowing() const override { return false; }
    void updatePIP() override {}
    bool isInStandby() const override;
    bool isScanningServices() const override;
    bool isVideoShowing() override;
    bool areSubtitlesOn() override;
    void setSubtitlesOn(bool on) override;
    bool isLowPowerAvailable() const override;
    int reviewBufferMinutes() const override { return DEFAULT_REVIEW_BUFFER_MINUTES; }
    void watchingLightsOff() override;
    void watchingLightOn() override;
    void startRequestTimer(unsigned ms) override;
    void cancelRequestTimer() override;
    void startPretuneTimer(unsigned ms) override;

    // AnyTunerControl
    bool queryServiceChannel(int handle, int& channel) override;
    bool queryServiceFrequency(int handle, int& frequency) override;
    bool getTunerLock(int tuner, int& frequency, int& bandwidth) override;
    bool selectTuner(int tuner) override;
    bool selectVideoDecoder(DecoderSet set) override;
    bool changeVideoDecoder(int tuner, DecoderSet set, bool disable) override;
    bool deselectService() override;
    bool hasDvr() const override;
    int startRecording(const IVRAReminder& reminder, unsigned timeslipSizeSecs, int tuner, bool reviewBuffer) override;
    bool stopRecording(int recordingId) override;
    int recordingTuner(int recordingId) override;
    bool eraseRecording(int recordingId) override;
    bool startPlayback(int recordingId, int speed, int startPosition) override;
    bool stopPlayback() override;
    bool setPlaybackSpeed(int speed) override;
    bool queryPlaybackPosition(int& seconds) override;
    bool queryRecording(int recordingId, int& lengthSecs, int& serviceType) override;
    void stopHDD() override;
    bool hasReminderManager() override;
    bool getReminder(int reminderId, IVRAReminder& reminder) override;
    int reminderCount() override;
    bool getReminderByIndex(int index, IVRAReminder& reminder) override;
    void saveReminders() override;
    void deleteBookingByReminderId(int reminderId) override;
    bool queryPresentEvent(int serviceHandle, ServiceEvent& present) override;
    bool setNowNextUpdateFilter(int serviceHandle) override;
    void cancelNowNextUpdateFilter() override;
    DateTime now() override;

private:
    class NowNextListener : public AnyNowNextUpdateListener {
    public:
        explicit NowNextListener(DvrTunerAppAdapter& owner) : m_owner(owner) {}
        void nowNextUpdated(int service, IVRAEventType type) override;
        std::atomic<bool> registered{false};
        std::atomic<int> filter{-1};

    private:
        DvrTunerAppAdapter& m_owner;
    };

    IVRAControlInterface* control() const;
    IVRADvrInterface* dvr() const;
    void setTimer(UITimerHandle*& timer, unsigned ms, int id);
    void killTimer(UITimerHandle*& timer);

    SVGContext& m_context;
    DemoApp& m_app;
    TunerManager* m_manager = nullptr;
    UITimerHandle* m_timer = nullptr;
    UITimerHandle* m_pretuneTimer = nullptr;
    bool m_tunersLockedAdvised = false;
    NowNextListener m_listener;
};

#endif
