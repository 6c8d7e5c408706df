// NetworkChangeManagerAdapter: follows the planned network changes announced in the NITs across
// power cycles and tells its one listener when to show a message about a coming change (at first
// sight, two days and one hour before a major change, or when the programme being watched runs
// into it), when a change has happened and a re-scan is due, when an announced change was
// withdrawn, and when to look for an invariant transport stream.
//
// Driven by two timers of the control task: the NIT poll (id 0) reads the NITs the NIT hub holds
// into the change table and the trackers; the announcement check (id 1) compares the trackers
// with the time keeper's clock. Scan events (control task thread) and tuner lock events (tuner
// thread) set flags. The trackers live in persistent storage table 7.
//
// Locking: one mutex guards the listener slot, the flags, the change table and the trackers. The
// listener is called with it held (from the timers' thread): it must not call back into the
// adapter.
#ifndef SLX_SCAN_NETWORKCHANGEMANAGERADAPTER_H
#define SLX_SCAN_NETWORKCHANGEMANAGERADAPTER_H

#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/scan/ChangeTracker.h"
#include "slx/servicelist/AnyScanListener.h"
#include "slx/tables/NIT.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/DateTime.h"
#include "utilities/ZidadMutex.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class AnyNITHubAccessor;
class AnyNetworkChangeControl;
class AnyNetworkChangeListener;
class AnyNowNextDataProvider;
class AnyPersistentStorage;
class AnyScanPublisher;
class AnyTimeKeeper;
class NetworkChangeManager;
class TimerServicesHandle;

class NetworkChangeManagerAdapter : public AnyTimeoutHandler, public AnyScanListener, public AnyDigitalTunerObserver {
public:
    enum : uint16_t { TABLE = 7 };
    enum : uint32_t { LAST_SCAN_KEY = 1, RECORDS_KEY = 2, FIRST_MESSAGE_KEY = 3 };
    enum : unsigned { TRACKERS = 100, RECORD_SIZE = 48, RECORDS_SIZE = TRACKERS * RECORD_SIZE, MESSAGE_SIZE = 264, MESSAGE_TEXT_SIZE = 252 };
    enum : int { NIT_POLL_TIMER = 0, ANNOUNCEMENT_TIMER = 1, DEFAULT_NIT_POLL_MS = 1000, DEFAULT_ANNOUNCEMENT_MS = 5000 };

    explicit NetworkChangeManagerAdapter(AnyPersistentStorage& storage);
    ~NetworkChangeManagerAdapter() override;

    // Stores the references; false when the mutex cannot be had. The now/next provider answers
    // for the control's current service.
    bool initialise(NetworkChangeManager& manager, AnyNITHubAccessor& nitHub, AnyTimeKeeper& timeKeeper, AnyNetworkChangeControl& control,
                    AnyNowNextDataProvider& nowNext);
    // Registers as a scan listener; then loads the last scan time and the stored trackers and
    // starts both timers. Without either timer it deregisters again.
    void startNetworkChangeManager(AnyScanPublisher& scans, int nitPollPeriodMs, int announcementPeriodMs);
    void stopNetworkChangeManager(AnyScanPublisher& scans);

    // One listener slot: registering replaces it, deregistering empties it. Both true.
    bool registerListener(AnyNetworkChangeListener* listener);
    bool deregisterListener(AnyNetworkChangeListener* listener);

    // The two timers.
    void timeout(int id) override;

    // Scan events.
    void scanChannelStarted(const RFChannelDetails& details) override;
    void scanChannelFinished(const ChannelServices& services, bool keepAll) override;
    void scanAborted() override;
    void scanFinished() override;
    void scanFailed() override;

    // Tuner events.
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {}
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;

    // Shortens the announcement lead times to 90 s and 30 s (set from the debug console).
    static void setNetworkChangeTimeShortCut(bool on);
    static bool getNetworkChangeTimeShortCut();

    // For the owner's checks: the tracker records and the find-transport-stream state.
    ChangeTracker tracker(unsigned i);
    int findState();
    DateTime lastScanTime();

    bool saveNetworkChanges();
    bool loadNetworkChanges();

private:
    NetworkChangeManagerAdapter(const NetworkChangeManagerAdapter&) = delete;
    NetworkChangeManagerAdapter& operator=(const NetworkChangeManagerAdapter&) = delete;

    void pollNITs();
    void checkAnnouncements();
    bool parseNIT(const NIT& nit, int& count);
    void loadTrackerRecordsFromNCM();
    void clearCancelledTrackers();
    // The announcement rules on one tracker; true when it is to be announced.
    bool runRules(ChangeTracker& tracker, unsigned now);
    bool currentProgrammeSpans(DateTime engineeringStart);
    void announce(const ChangeTracker& tracker);
    bool saveLocked();
    bool loadLocked();
    void loadLastScanTime();
    bool nitSeen(int networkId) const;

    AnyPersistentStorage& m_storage;
    NetworkChangeManager* m_manager;
    AnyNetworkChangeListener* m_listener;
    AnyNITHubAccessor* m_nitHub;
    AnyTimeKeeper* m_timeKeeper;
    std::unique_ptr<TimerServicesHandle> m_nitPollTimer;
    std::unique_ptr<TimerServicesHandle> m_announcementTimer;
    AnyNetworkChangeControl* m_control;
    AnyNowNextDataProvider* m_nowNext;
    int m_nitPollPeriodMs;
    int m_announcementPeriodMs;
    ZidadMutex m_mutex;
    bool m_recordsLoaded;
    bool m_nitChanged;
    bool m_locked;
    bool m_lockSeen;
    bool m_scanInProgress;
    int m_findState;
    DateTime m_findStartTime;
    // The invariant transport stream to look for once a change has begun.
    int m_findTsid;
    int m_findOnid;
    ChangeTracker m_trackers[TRACKERS];
    bool m_engineeringMessageSent;
    bool m_servicesFoundInScan;
    // Network id and version of every NIT read.
    std::vector<std::pair<int, unsigned>> m_nitsSeen;
    DateTime m_lastScanTime;
};

#endif
