// STBTunerManager: the tuner manager of a receiver without recording: its tuners (one by
// default) never record, so a tuner is always free and the view restricted to the current
// transport stream is never needed (no service is reported on one). Tuner 0 shows the main
// picture. It keeps each tuner's navigation record and the service the middleware reports.
//
// Made over the application (AnyTunerManagerApp), its service list, preferences and selection
// control, it owns the application tuner and selects and deselects services at once through it:
// there is no request queue, as no recording ever holds a tuner. Made bare (by number of tuners
// only) it keeps the records and answers the queries, but selects nothing.
#ifndef APP_SERVICELISTVIEWS_STBTUNERMANAGER_H
#define APP_SERVICELISTVIEWS_STBTUNERMANAGER_H

#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/ServiceNavigationInfo.h"
#include "slx/core/DecoderSet.h"

#include <memory>
#include <vector>

class AnyServiceSelectionControl;
class AnyTunerManagerApp;
class AnyTunerViewPreferences;
class DemoServiceList;

class STBTunerManager : public AnyTunerManager {
public:
    // The key the portal completion action presses.
    enum : int { PORTAL_KEY = 622 };
    // The navigation code the format completion action asks for.
    enum : int { FORMAT_DRIVE_NAVIGATION = 37 };

    explicit STBTunerManager(int numberOfTuners = 1);
    STBTunerManager(AnyTunerManagerApp& app, DemoServiceList& list, AnyTunerViewPreferences& preferences, AnyServiceSelectionControl& control,
                    int numberOfTuners = 1);
    ~STBTunerManager() override;

    bool initialise(int currentService, int previousService) override;
    int getNumberOfTuners() const override { return static_cast<int>(m_tuners.size()); }
    AppTuner* getTuner() override { return m_appTuner.get(); }
    ServiceNavigationInfo* serviceNavigator(int tuner) override;
    const ServiceNavigationInfo* serviceNavigator(int tuner) const override;
    int getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner() const override;
    bool isServiceSelectedOnTuner(int tuner) const override;
    int getPrimaryVideoTunerId() const override { return 0; }
    int getLastSelectedPrimaryVideoTunerId() const override { return 0; }
    void setSecondaryVideoTunerId(int tuner) override { m_secondary = tuner; }
    int getSecondaryVideoTunerId() const override { return m_secondary; }
    int getFirstUnusedTuner() const override;
    int getTunerForMainDisplayNavigation() const override { return 0; }
    int getLastRequestedService(int tuner) const override;
    void setRequestedService(int tuner, int service) override;
    void setPreviousService(int tuner, int service) override;
    int getPreviousService(int tuner) const override;
    void notifyServiceIndex(int tuner, int service) override;
    int getNotifiedServiceIndex(int tuner) const override;
    bool isServiceDeselected(int tuner) const override { return getNotifiedServiceIndex(tuner) == -1; }
    void notifyServiceRemoved(int service) override;
    bool decodingPrimaryVideo() const override { return true; }
    bool isServiceSelectionAllowed(int) const override { return true; }
    bool isServiceAlreadyAuthorised(int service) const override;

    bool isATunerFree() const override { return true; }
    bool isATunerRecording() const override { return false; }
    bool isATunerRecordingFromTimer() const override { return false; }
    bool isATunerAwaitingRecord() const override { return false; }
    bool isRecordingForTimeshift() const override { return false; }
    bool isRecordingIdForTimeshift(int) const override { return false; }
    bool isTunerRecording(int) const override { return false; }
    bool isTunerTimeshiftRecording(int) const override { return false; }
    bool isTunerAwaitingRecord(int) const override { return false; }
    bool isServiceBeingRecorded(int, int& tuner) const override {
        tuner = -1;
        return false;
    }
    bool isReminderIdBeingRecorded(int) const override { return false; }
    int getTunerFromRecordingId(int) const override { return -1; }
    bool isInPlayback() const override { return false; }
    bool isInTimeshiftedPlayback() const override { return false; }
    bool isPlaybackRequested() const override { return false; }
    bool isBusy() const override { return false; }

    bool isServiceIndexOnCurrentTransportStream(int, int) const override { return false; }

    // For the main picture the tuner's record takes the service at once (banners and numbers
    // follow before the tuner has changed); a refused authorisation or a selection the
    // middleware refuses puts the record back on the service it held, and answers false.
    // The second picture uses the second picture's tuner, else the first unused one: false
    // without one. A service the tuner already shows is not selected again.
    bool selectServiceForDisplay(int viewIndex, bool mainDisplay, bool noPasswordSkipping, ServiceListView* view,
                                 AuthorisationMethod* method) override;
    // On the first unused tuner with no decoders; false without one or outside the view.
    bool selectServiceWithoutDisplay(int viewIndex, ServiceListView* view) override;
    // Deselects through the control API at once (nothing to do when the tuner shows nothing),
    // then carries out the completion action; false for an unknown tuner or a refused call.
    bool requestServiceDeselect(int tuner, CompletionAction action) override;
    bool requestServiceDeselect(bool primary) override;
    // No review buffer records here: the completion action is carried out at once.
    bool requestReviewBufferRecordStop(CompletionAction action) override;
    // Statuses 1 to 6 of a known tuner: 4 (stopped) ends its selection, the others make the
    // reported service its selected one; on the main decoder set the preferences' current
    // service follows and events are acquired from the tuner. Other statuses are ignored.
    void onServiceStatus(const UIServiceStatusMessage& message) override;
    // The main picture's record takes the new service when it is in the list.
    void handleServiceChangedMessage(const UIServiceChangedMessage& message) override;

    // The decoder set last reported for the tuner; none (2) for an unknown tuner.
    DecoderSet getNotifiedDecoderSet(int tuner) const;

protected:
    // What a derived manager selects through: null when made bare.
    AnyTunerManagerApp* tunerApp() const { return m_app; }
    DemoServiceList* serviceList() const { return m_list; }
    AnyTunerViewPreferences* viewPreferences() const { return m_preferences; }
    AnyServiceSelectionControl* selectionControl() const { return m_control; }
    // Puts the completion action's message at the front of the UI queue.
    void carryOut(CompletionAction action);

private:
    struct TunerRecord {
        ServiceNavigationInfo navigation;
        int notifiedService = -1;
        DecoderSet notifiedSet = DECODER_SET_NONE;
    };
    bool validTuner(int tuner) const { return tuner >= 0 && tuner < getNumberOfTuners(); }
    // The service-list index at a position of the view (null: the current view); -1 when none.
    int serviceAt(int viewIndex, ServiceListView* view);

    std::vector<TunerRecord> m_tuners;
    int m_secondary = -1;
    AnyTunerManagerApp* m_app = nullptr;
    DemoServiceList* m_list = nullptr;
    AnyTunerViewPreferences* m_preferences = nullptr;
    AnyServiceSelectionControl* m_control = nullptr;
    std::unique_ptr<AppTuner> m_appTuner;
};

#endif
