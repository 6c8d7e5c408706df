// StandardEITTuneStrategy: sends a tuner the viewer does not use to other multiplexes, so that
// the EIT cache collects the present/following and schedule events of the prioritised services
// that their own multiplexes carry. Three phases: a present/following search (a multiplex every
// 3 s, or sooner once its targets are complete), a schedule search (every 45 s, or sooner), then
// an endless cycle of dwelling on every multiplex of the service list (310 s from the tune on a
// multiplex that locks; one that has not locked after 15 lock tests 3 s apart is left).
//
// Its timers are the cache's (ids 2 to 6, each the state it leads to); every entry point runs
// under the EIT cache mutex: timer expiries on the cache thread, eventReceived on the EIT hub
// thread, the rest on the caller of the cache controller.
#ifndef SLX_STANDARDEITTUNESTRATEGY_H
#define SLX_STANDARDEITTUNESTRATEGY_H

#include "slx/core/TransportStreamAddress.h"
#include "slx/guide/AnyEITEventWindowObserver.h"
#include "slx/guide/AnyEITTimeoutHandler.h"
#include "slx/guide/AnyEITTuneStrategy.h"
#include "slx/guide/ServiceWindow.h"
#include "slx/selection/TunerCollection.h"

class AnyChannelAccessFilter;
class AnyEITTimerManager;
class AnyEPGServiceProvider;
class AnyNordigBarkerChannelFinder;
class AnyTuner;
class Service;
class ServiceList;

class StandardEITTuneStrategy : public AnyEITTuneStrategy, public AnyEITTimeoutHandler, public AnyEITEventWindowObserver {
public:
    enum State { IDLE = -1, STARTING = 2, PRESENT_FOLLOWING_SEARCH = 3, SCHEDULE_SEARCH = 4, DWELLING = 5, WAITING_FOR_LOCK = 6 };
    enum : int {
        START_DELAY_MS = 3000,
        PRESENT_FOLLOWING_MS = 3000,
        SCHEDULE_MS = 45000,
        DWELL_MS = 310000,
        LOCK_TEST_MS = 3000,
        LAST_LOCK_TEST = 14  // a multiplex still not locked at the test after this one is left
    };

    // Takes the finder over (may be null: no barker multiplexes then).
    StandardEITTuneStrategy(AnyEITTimerManager& timers, const AnyChannelAccessFilter& filter, AnyNordigBarkerChannelFinder* finder,
                            AnyEPGServiceProvider* provider, const ServiceList& serviceList, const TunerCollection& tuners);
    ~StandardEITTuneStrategy() override;

    bool initialise(AnyEITEventWindowServer& windows, const AnyEITNowNextEventBank& nowNext, AnyEITScheduleEventBank& schedule) override;
    bool startTuning(int tunerIndex) override;
    bool stopTuning() override;
    void setCountry(CountryCode country) override;
    void setFullBandSearchRequest(bool on) override { m_fullBand = on; }
    void eventReceived(const ServiceIdentifier& service, const EITEventTimeRange& range, bool presentFollowing) override;
    void setFreeSatelliteModeEnabled(bool) override {}

    void timeout(int id) override;
    void prioritisedWindowChanged() override;

    // Diagnostics and tests.
    int state() const { return m_state; }
    const AnyTuner* tunerInUse() const { return m_tuner; }

private:
    StandardEITTuneStrategy(const StandardEITTuneStrategy&) = delete;
    StandardEITTuneStrategy& operator=(const StandardEITTuneStrategy&) = delete;

    bool isTuning() const { return m_tuner != nullptr; }
    void restart();
    // Arms the timer; the state becomes its id when it starts.
    void arm(int id, int delayMs);
    bool hasMissingEvents(bool presentFollowing, int index);
    bool anyTargetMissing(bool presentFollowing);
    // The stored service of the identifier among those not deleted in the UI.
    bool findService(const ServiceIdentifier& id, Service& service, int& handle) const;
    void startSearch(bool presentFollowing);
    void continueSearch(bool presentFollowing);
    bool tuneToNextTSWithMissingEvents(bool presentFollowing);
    bool tune(const TransportStreamAddress& address);
    void startDwelling();
    void continueDwelling();
    void waitForLock();
    bool tunerLocked() const;
    TransportStreamAddress currentAddress() const;

    TunerCollection m_tuners;
    const AnyChannelAccessFilter& m_filter;
    AnyNordigBarkerChannelFinder* m_finder;
    AnyEPGServiceProvider* m_provider;
    const ServiceList& m_serviceList;
    AnyEITEventWindowServer* m_windows;
    const AnyEITNowNextEventBank* m_nowNext;
    AnyEITScheduleEventBank* m_schedule;
    AnyEITTimerManager& m_timers;
    ServiceWindow m_toVisit;
    ServiceWindow m_targets;
    EITEventTimeRange m_prioritisedRange;
    int m_state;
    ArrayOfTransportStreamAddress m_dwellList;
    int m_dwellPosition;
    int m_lockWaits;
    bool m_initialised;
    AnyTuner* m_tuner;
    int m_assignedTuner;
    CountryCode m_country;
    bool m_fullBand;
};

#endif
