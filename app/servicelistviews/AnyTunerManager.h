// AnyTunerManager: the application's tuner manager as the application tuner, the menus and the
// banners ask it: the tuners, what each is asked for and shows (its navigation record), and the
// recording state that limits a change of service, and the selection and deselection of
// services with the middleware's reports about them. A receiver without recording answers with
// STBTunerManager.
//
// Used on the UI thread. Tuner ids run from 0 to getNumberOfTuners() - 1; service indexes are
// service-list indexes, -1 for none.
#ifndef APP_SERVICELISTVIEWS_ANYTUNERMANAGER_H
#define APP_SERVICELISTVIEWS_ANYTUNERMANAGER_H

#include "app/servicelistviews/CompletionAction.h"

class AppTuner;
class AuthorisationMethod;
class ServiceListView;
class ServiceNavigationInfo;
class UIServiceChangedMessage;
class UIServiceStatusMessage;

class AnyTunerManager {
public:
    virtual ~AnyTunerManager() {}

    // Sets up every tuner's navigation record: tuner 0 with the current service as requested and
    // last authorised service, the others with none; all with the previous service.
    virtual bool initialise(int currentService, int previousService) = 0;
    virtual int getNumberOfTuners() const = 0;
    // The application tuner the manager selects through; null when it has none.
    virtual AppTuner* getTuner() = 0;
    // The tuner's navigation record; null for a tuner that does not exist.
    virtual ServiceNavigationInfo* serviceNavigator(int tuner) = 0;
    virtual const ServiceNavigationInfo* serviceNavigator(int tuner) const = 0;
    // The service last authorised on the last primary video tuner; 0 before there was one.
    virtual int getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner() const = 0;
    virtual bool isServiceSelectedOnTuner(int tuner) const = 0;
    virtual int getPrimaryVideoTunerId() const = 0;
    virtual int getLastSelectedPrimaryVideoTunerId() const = 0;
    virtual void setSecondaryVideoTunerId(int tuner) = 0;
    virtual int getSecondaryVideoTunerId() const = 0;
    // The lowest tuner that neither records nor shows the main or second picture; -1 when none.
    virtual int getFirstUnusedTuner() const = 0;
    virtual int getTunerForMainDisplayNavigation() const = 0;
    // The tuner's requested service; -1 for tuner -1 or a tuner that does not exist.
    virtual int getLastRequestedService(int tuner) const = 0;
    virtual void setRequestedService(int tuner, int service) = 0;
    virtual void setPreviousService(int tuner, int service) = 0;
    virtual int getPreviousService(int tuner) const = 0;
    // The service the middleware reported the tuner showing (-1: none).
    virtual void notifyServiceIndex(int tuner, int service) = 0;
    virtual int getNotifiedServiceIndex(int tuner) const = 0;
    virtual bool isServiceDeselected(int tuner) const = 0;
    // A service left the list: every tuner's indexes above it move down, those naming it go.
    virtual void notifyServiceRemoved(int service) = 0;
    virtual bool decodingPrimaryVideo() const = 0;
    virtual bool isServiceSelectionAllowed(int service) const = 0;
    virtual bool isServiceAlreadyAuthorised(int service) const = 0;

    // Recording state.
    virtual bool isATunerFree() const = 0;
    virtual bool isATunerRecording() const = 0;
    virtual bool isATunerRecordingFromTimer() const = 0;
    virtual bool isATunerAwaitingRecord() const = 0;
    virtual bool isRecordingForTimeshift() const = 0;
    virtual bool isRecordingIdForTimeshift(int recordingId) const = 0;
    virtual bool isTunerRecording(int tuner) const = 0;
    virtual bool isTunerTimeshiftRecording(int tuner) const = 0;
    virtual bool isTunerAwaitingRecord(int tuner) const = 0;
    // False with tuner -1 when the service is not recorded.
    virtual bool isServiceBeingRecorded(int service, int& tuner) const = 0;
    virtual bool isReminderIdBeingRecorded(int reminderId) const = 0;
    virtual int getTunerFromRecordingId(int recordingId) const = 0;
    virtual bool isInPlayback() const = 0;
    virtual bool isInTimeshiftedPlayback() const = 0;
    virtual bool isPlaybackRequested() const = 0;
    virtual bool isBusy() const = 0;

    // Selects the service at a position of the view (null: the application tuner's current view)
    // for the main picture or the second one, authorised by the method when it is locked (PIN
    // skipping not allowed while noPasswordSkipping). An empty service list gives true.
    virtual bool selectServiceForDisplay(int viewIndex, bool mainDisplay, bool noPasswordSkipping, ServiceListView* view,
                                         AuthorisationMethod* method) = 0;
    // Selects the service at a position of the view on a tuner that shows nothing.
    virtual bool selectServiceWithoutDisplay(int viewIndex, ServiceListView* view) = 0;
    // Deselects the tuner's service; once done, the completion action follows.
    virtual bool requestServiceDeselect(int tuner, CompletionAction action) = 0;
    // Deselects the main picture's (primary) or the second picture's tuner; false without one.
    virtual bool requestServiceDeselect(bool primary) = 0;
    // Stops the review buffer recording; once done, the completion action follows.
    virtual bool requestReviewBufferRecordStop(CompletionAction action) = 0;
    // Every service status message the application receives.
    virtual void onServiceStatus(const UIServiceStatusMessage& message) = 0;
    // The middleware itself changed the main service.
    virtual void handleServiceChangedMessage(const UIServiceChangedMessage& message) = 0;

    // Whether a service of the application's list lies on the transport stream the tuner receives.
    virtual bool isServiceIndexOnCurrentTransportStream(int tuner, int service) const = 0;
};

#endif
