// UpdateMonitor: the control task's agent for over-air software updates. It watches the tuner the
// control task names, so that an update announced on the multiplex being received reaches the
// control task; and on request it runs an over-air download search: it tunes the known transport
// streams one after another, lets the over-air download engine look for the receiver's download
// control file on each, follows SSU linkage found in the NIT, and reports progress, findings and
// results to its sink (the control task's messages 9 and 15). Trace module "slx/updatemonitor".
//
// Threads: the control task calls the scan and monitoring operations; tuner events come on tuner
// threads, NIT updates on the NIT hub's thread and the host functions' static entry points on the
// download engine's thread. All state is guarded by the static the_mutex, which the entry points
// hold while they call the one registered monitor. Nothing is posted and no tuner is asked while
// the_mutex is held: reports are collected under it and handed to the sink after its release.
#ifndef UPDATE_UPDATEMONITOR_H
#define UPDATE_UPDATEMONITOR_H

#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/NITClient.h"
#include "slx/core/CountryIF.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/core/TransportStreamAddress.h"
#include "update/AnyUpdateMonitorSink.h"
#include "update/DiruSoftwareUpdateRecords.h"

#include <atomic>
#include <mutex>
#include <vector>

class AnyNITHub;
class AnyTuner;
class ServiceList;

class UpdateMonitor : public AnyDigitalTunerObserver, public NITClient {
public:
    UpdateMonitor(const ServiceList& services, AnyUpdateMonitorSink& sink);
    ~UpdateMonitor() override;
    UpdateMonitor(const UpdateMonitor&) = delete;
    UpdateMonitor& operator=(const UpdateMonitor&) = delete;

    // Registers the monitor as the one the host functions reach; true.
    bool initialise();

    // Unless a scan runs: watches the tuner (attached as its observer).
    void startMonitoring(AnyTuner& tuner, unsigned tunerId);
    // While a scan runs true and nothing is done; else detaches (false when none was watched).
    bool stopMonitoring();
    bool isMonitoring(int tunerId) const;

    // Starts a search over the tuner's known streams and the service list's; false when there is
    // nothing to search or the download engine refuses. The last two arguments are not used.
    bool startOadScan(const ServiceList& services, AnyTuner& tuner, unsigned tunerId, AnyNITHub& nitHub,
                      CountryCode country, unsigned pid, unsigned long options);
    void stopOadScan();
    bool isOadScanInProgress() const;

    // AnyTunerObserver
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress&, AnyTuner&) override {}

    // NITClient: SSU linkage of a complete NIT during a scan.
    void update(const CountedPointerOfNIT& nit, bool complete) override;

    // Entry points of the host functions: each calls the registered monitor under the_mutex.
    static void percentageComplete(unsigned percentage);
    static bool zephrinGetPermissionCalled();
    static void tsSearchComplete(signed char code);
    static void softwareUpdateFound(int tunerId, int downloadType, unsigned version, unsigned textCount,
                                    const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                    const DIRU_SoftwareUpdateSchedule* schedules);
    // A finding the engine made itself: posted with the locked stream and the receiver's OUI.
    static void proprietarySoftwareUpdateFound(UpdateAnnouncement announcement);
    // Posted with the locked stream as it is.
    static void postUpdateMonitorMessage(UpdateAnnouncement announcement);
    static std::recursive_mutex& getRegisteredUpdateMonitorMutex();

    // Conversions of the host records: download types 0 to 2 keep their number, others become 0;
    // one element appended per record; schedule units above 3 become 0.
    static int convertDiruUpdateDownloadTypeToIvra(int downloadType);
    static void convertDiruSoftwareUpdateMessageTextToIvra(std::vector<MultiLanguageString>& out, unsigned count,
                                                           const DIRU_SoftwareUpdateMessageText* texts);
    static void convertDiruSoftwareUpdateScheduleToIvra(std::vector<UpdateAnnouncementSchedule>& out, unsigned count,
                                                        const DIRU_SoftwareUpdateSchedule* schedules);

private:
    // What an entry point or event leaves to do once the_mutex is released.
    struct Outbox {
        std::vector<UpdateFinderReport> reports;
        std::vector<UpdateAnnouncement> announcements;
    };
    class Delivery;

    void informPercentageComplete(unsigned percentage, Outbox& out);
    void informTSSearchComplete(signed char code, Outbox& out);
    void softwareUpdateDetected(int tunerId, int downloadType, unsigned version, unsigned textCount,
                                const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                const DIRU_SoftwareUpdateSchedule* schedules, Outbox& out);
    void proprietarySoftwareUpdateDetected(UpdateAnnouncement announcement, bool setOui, Outbox& out);
    void askPermission(Outbox& out);

    // Tunes the address; when accepted it is added to the visited list. Called without the_mutex.
    bool tune(AnyTuner* tuner, const TransportStreamAddress& address);
    // The next stream of the list until a tune is accepted or the list ends.
    void nextTransportStream();
    // After a stream's search: a pending linkage target or the next stream.
    void continueAfterSearch(bool targetPending, const TransportStreamAddress& target, bool linkagePending,
                             const DIRU_DVBService& linkage);
    bool isVisitedLocked(const TransportStreamAddress& address) const;
    void clearUpdateMonitorLocked();
    UpdateFinderReport reportLocked(int loaded, bool complete, int error, bool withDescriptions) const;
    void deliver(Outbox& out);
    // Calls the registered monitor (under the_mutex when asked) and delivers what the call left
    // once the_mutex is released; false without a monitor.
    template <typename Call>
    static bool withRegistered(bool underMutex, Call call);
    void followServiceLinkage(const NIT& nit, unsigned onid, unsigned tsid);
    // The address of a terrestrial channel of the service list with the ids; false when none.
    bool knownTerrestrialAddress(unsigned onid, unsigned tsid, TransportStreamAddress& address) const;

    const ServiceList* m_services;
    AnyUpdateMonitorSink& m_sink;
    AnyNITHub* m_nitHub;
    AnyTuner* m_tuner;
    unsigned m_tunerId;
    bool m_locked;
    TransportStreamAddress m_lockedAddress;
    bool m_scanInProgress;
    std::vector<TransportStreamAddress> m_streams;
    std::vector<TransportStreamAddress> m_visited;
    unsigned m_nextIndex;
    unsigned m_total;
    unsigned m_searched;
    int m_percentageSearched;
    int m_percentageLoaded;
    DIRU_DVBService m_linkage;
    bool m_linkagePending;
    TransportStreamAddress m_target;
    bool m_targetPending;
    std::vector<MultiLanguageString> m_descriptions;
    unsigned m_softwareVersion;
    int m_downloadType;

    static std::recursive_mutex the_mutex;
    static UpdateMonitor* s_registered;           // guarded by the_mutex
    static std::atomic<unsigned> s_deliveries;  // posts under way after the_mutex was released
};

#endif
