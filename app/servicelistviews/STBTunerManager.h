// STBTunerManager: the tuner manager of a receiver without recording: its tuners (one by
// default) never record, so a tuner is always free and the view restricted to the current
// transport stream is never needed (no service is reported on one). Tuner 0 shows the main
// picture. It keeps each tuner's navigation record and the service the middleware reports.
#ifndef APP_SERVICELISTVIEWS_STBTUNERMANAGER_H
#define APP_SERVICELISTVIEWS_STBTUNERMANAGER_H

#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/ServiceNavigationInfo.h"

#include <vector>

class STBTunerManager : public AnyTunerManager {
public:
    explicit STBTunerManager(int numberOfTuners = 1);

    bool initialise(int currentService, int previousService) override;
    int getNumberOfTuners() const override { return static_cast<int>(m_tuners.size()); }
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

private:
    struct TunerRecord {
        ServiceNavigationInfo navigation;
        int notifiedService = -1;
    };
    bool validTuner(int tuner) const { return tuner >= 0 && tuner < getNumberOfTuners(); }

    std::vector<TunerRecord> m_tuners;
    int m_secondary = -1;
};

#endif
