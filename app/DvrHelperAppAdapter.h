// DvrHelperAppAdapter: the DVR helper's view of the menu application (AnyDvrHelperApp): modal
// prompts and the wait prompt, the status icon, the front panel, the head of the UI queue, the
// helper's UI timers (addressed to this target; an expired one goes to DvrHelper::onTimer), the
// standby and scan state, the PIN entry, the system's reset and the control API's time, service
// and now/next questions. UI thread only.
#ifndef APP_DVRHELPERAPPADAPTER_H
#define APP_DVRHELPERAPPADAPTER_H

#include "app/AnyDvrHelperApp.h"
#include "app/ArchivePlayer.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DemoAppScreens.h"
#include "app/DemoStandbyManager.h"
#include "app/DvrHelper.h"
#include "app/FrontPanelDisplay.h"
#include "app/InstantRecordDialog.h"
#include "app/UserPreferences.h"
#include "app/scheduletimeline/ConflictManagerTimelineDialog.h"
#include "app/freeviewplayback/FreeviewPlaybackConflictManagerTimelineDialog.h"
#include "app/freeviewplayback/FreeviewPlaybackDvrHelper.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIMessageTarget.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"

#include <memory>

// Passes the helper's calls on to the application's screens, front panel, standby manager and
// control interface. Those pointers are fetched afresh in the call that needs them, and a null one
// leads to no action or a neutral answer. The state kept here is small: the timer handles, the
// wait prompt, the last trick-play mute and the helper pointer. Timers go round in a loop:
// startHelperTimer registers this target with the framework under the helper's own id, and the
// expiry returns through handleMessage, which frees the slot and then calls the helper. setHelper
// must have run before an expiry can reach the helper.
class DvrHelperAppAdapter : public UIMessageTarget, public AnyDvrHelperApp {
public:
    DvrHelperAppAdapter(UIFramework& framework, SVGContext& context, DemoApp& app) : UIMessageTarget(framework), m_context(context), m_app(app) {
        enableTargetSlot();
    }
    // Running timers are killed first so that none is left to expire for a target that is gone.
    // The wait prompt then goes while the framework reference can still be used, and the target
    // slot is given up last.
    ~DvrHelperAppAdapter() override {
        for (auto& timer : m_timers) {
            if (timer != nullptr) m_framework.killTimer(timer);
            timer = nullptr;
        }
        hideWaitPrompt();
        clearTargetSlot();
    }
    // The pointer is borrowed, not owned. While it is null, an expired timer still frees its slot
    // but nobody is told.
    void setHelper(DvrHelper* helper) { m_helper = helper; }

    bool handleMessage(const UIAnyMessage& message) override {
        // Ids count from 1 and slots from 0, so timer 1 lives in m_timers[0]. The range check must
        // come before the index below; other messages are left to the base class.
        if (message.type() != UITimerMessage::MessageType || message.id() < 1 || message.id() > TIMERS) return UIMessageTarget::handleMessage(message);
        // The slot is emptied before onTimer runs, because the helper may start the same timer
        // again from there. Clearing it afterwards would wipe the new handle, and the timer could
        // no longer be cancelled.
        m_timers[message.id() - 1] = nullptr;
        if (m_helper != nullptr) m_helper->onTimer(message.id());
        return true;
    }

    // Blocks until the prompt closes and returns the modal result unchanged; doFormatDisk, for
    // one, compares it with 2 for its second button. A stringId of 0 or more selects the resource
    // string, and a negative one selects the literal text.
    int runPrompt(const DvrPrompt& p) override {
        std::unique_ptr<AutoMessagePrompt> prompt(p.stringId >= 0 ? new AutoMessagePrompt(m_framework, m_context, p.stringId, AutoMessagePrompt::MessageMode(p.mode), &m_app)
                                                                   : new AutoMessagePrompt(m_framework, m_context, p.text, AutoMessagePrompt::MessageMode(p.mode), &m_app));
        if (p.timeoutSeconds > 0) prompt->setTimeout(p.timeoutSeconds);
        // One non-zero button id is enough to set both; the other is then passed as 0.
        if (p.firstButton != 0 || p.secondButton != 0) prompt->setButtonStringId(p.firstButton, p.secondButton);
        if (p.minimumWidth > 0) prompt->setWidth(p.minimumWidth);
        prompt->setTestMenuAllowed(p.testMenuAllowed);
        return prompt->doModal();
    }
    // Unlike runPrompt this returns at once and leaves the prompt up until hideWaitPrompt. The
    // display is updated here because a caller such as doFormatDisk goes straight on to long work
    // on the same thread.
    void showWaitPrompt(int stringId) override {
        // An earlier prompt has to go through destroy() first; the reset below alone would delete
        // it without that call.
        hideWaitPrompt();
        m_wait.reset(new AutoMessagePrompt(m_framework, m_context, stringId, AutoMessagePrompt::PLAIN_MESSAGE, &m_app));
        m_wait->create();
        m_wait->init();
        m_framework.updateDisplay();
    }
    // Does nothing when no prompt is up, so showWaitPrompt and the destructor can call it without
    // checking.
    void hideWaitPrompt() override {
        if (m_wait == nullptr) return;
        m_wait->destroy();
        m_wait.reset();
        m_framework.updateDisplay();
    }
    IVRAControlInterface* controlFacade() override { return m_app.controlInterface(); }
    // Without a resource manager the result is a default-constructed string, which callers can
    // still append.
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
        // Only changes are passed on: the requests true, true, false give one muteOn and one
        // muteOff. With no control interface the flag stays as it was, so a later call with the
        // same value is still carried out.
        if (control == nullptr || muted == m_trickMuted) return;
        m_trickMuted = muted;
        if (muted) control->muteOn();
        else control->muteOff();
    }
    // Reads the viewer's own mute from the preferences; m_trickMuted is kept apart from it.
    bool isUserMuted() const override { return m_app.preferences().isMuted(); }
    void pushFrontNavigation(int code) override { m_app.pushFrontNavigation(code); }
    void pushFrontKeyPress(int key) override { m_app.pushFrontKeyPress(key); }
    // The caller owns the player, and startArchive deletes it. The host is passed by reference and
    // has to outlive it.
    ArchivePlayer* makeArchivePlayer(AnyArchiveHost& host, RecordingArchive& archive) override {
        return new ArchivePlayer(m_framework, m_context, host, archive);
    }
    // The recording profile's helper has the conflict dialog with alternatives.
    int runConflictCheck(DvrHelper& helper, TunerManager& tuners, IVRAReminder& reminder) override {
        std::unique_ptr<ConflictManagerTimelineDialog> dialog;
        // The helper's runtime type decides, so one adapter serves both kinds of helper.
        const bool profile = dynamic_cast<FreeviewPlayback::FPDvrHelper*>(&helper) != nullptr;
        if (profile) {
            dialog.reset(new FreeviewPlaybackConflictManagerTimelineDialog(m_framework, m_context, m_app, helper, tuners, m_app.preferences(), reminder));
        } else {
            dialog.reset(new ConflictManagerTimelineDialog(m_framework, m_context, m_app, helper, tuners, m_app.preferences(), reminder));
        }
        if (!dialog->isConflict()) return 1;
        if (!dialog->checkConflictResolvable()) return 0;
        // The flag is raised just around doModal. The returns above come before it is set; a new
        // return between the two calls would leave it on.
        if (profile) m_app.setInConflictDialog(true);
        const int result = dialog->doModal() == 1 ? 1 : 0;
        if (profile) m_app.setInConflictDialog(false);
        return result;
    }
    void startHelperTimer(int id, unsigned ms) override {
        if (id < 1 || id > TIMERS) return;
        // A restart replaces the running timer. Without the cancel, its handle would be
        // overwritten and the old timer would still expire.
        cancelHelperTimer(id);
        // The id travels with the timer and comes back as message.id(), from which handleMessage
        // finds the slot.
        m_timers[id - 1] = m_framework.setTimer(targetHandle(), ms, id);
    }
    // An id out of range or not running is ignored, so callers need not ask first.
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
    // No separate request is tracked here: standby counts as requested exactly when it is in
    // force.
    bool isStandbyRequested() const override { return isInStandby(); }
    bool isScanningServices() const override { return m_app.isScanningServices(); }
    // Only a stored value of 1 means on; setRecordingInStandby writes 1 or 0.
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
    // Without a control interface this is a default-constructed DateTime. isBroadcastTimeKnown is
    // false in that case.
    DateTime now() const override {
        IVRAControlInterface* control = m_app.controlInterface();
        return control != nullptr ? control->getCurrentDateTime() : DateTime();
    }
    // Falls back to the UTC value unchanged when there is no control interface to convert it.
    DateTime localTime(const DateTime& utc) const override {
        IVRAControlInterface* control = m_app.controlInterface();
        return control != nullptr ? control->localDateTime(utc, nullptr) : utc;
    }
    // Gives -1 for a handle that is not in the service list, 2 for an encrypted service and 1 for
    // any other. The handle is turned into a list index first, because the encryption query takes
    // an index.
    int serviceStatus(int serviceHandle) const override {
        const int index = m_app.serviceList().findHandle(serviceHandle);
        if (index < 0) return -1;
        return m_app.serviceList().queryServiceEncryption(index) ? 2 : 1;
    }
    int serviceHandleOfEvent(const ServiceEvent& event) const override {
        IVRAControlInterface* control = m_app.controlInterface();
        return control != nullptr ? control->getServiceHandle(event) : -1;
    }
    bool hdSimulcastAlternatives(const ServiceEvent& event, ServiceEventList& list) override {
        IVRAControlInterface* control = m_app.controlInterface();
        return control != nullptr && control->queryHdSimulcastAlternative(event, list);
    }
    bool nowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) const override {
        IVRAControlInterface* control = m_app.controlInterface();
        return control != nullptr && control->queryNowNext(serviceHandle, present, following);
    }
    // The new dialog is not kept here; it belongs to the caller.
    AnyInstantRecordDialog* makeInstantRecordDialog(DvrHelper& helper, TunerManager& tuners, int serviceIndex) override {
        return new InstantRecordDialog(m_framework, m_context, m_app, helper, tuners, serviceIndex);
    }
    // eventId is written only on success. The query fills both events, so the following one is
    // fetched and dropped; an invalid present event counts as failure.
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
    // One handle for each of the helper's timers (a timer beyond these would never start: the
    // module wait's timer 5 did not, and a drive that came up while the module was still starting
    // hung the check).
    enum : int { TIMERS = DvrHelper::LAST_TIMER };
    SVGContext& m_context;
    DemoApp& m_app;
    DvrHelper* m_helper = nullptr;
    // A null slot means not running: never started, cancelled or already expired.
    // isHelperTimerRunning relies on this.
    UITimerHandle* m_timers[TIMERS] = {};
    std::unique_ptr<AutoMessagePrompt> m_wait;
    // The last state sent to the control interface for trick play.
    bool m_trickMuted = false;
};

#endif
