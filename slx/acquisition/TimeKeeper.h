// TimeKeeper: the receiver's broadcast time service. Its thread "TimeKeeper" filters the TDT and
// TOT on the first tuner's multiplex (PID 0x14, or the one a satellite platform announces under
// linkage type 5), sets the real-time clock from broadcast UTC, chooses the local time offset of
// the receiver's country and region from the TOT's local time offset descriptors, keeps the
// clock record in the data store and tells one time observer and one offset observer.
//
// Acquisition runs in turns: after a lock the filter is set and a TOT is awaited for at most
// 32 s (TDTs meanwhile set the clock); an accepted TOT closes the filter for a 30 s pause. A lock
// lost while acquiring closes the filter; the next lock sets it again at once (a search locks one
// multiplex after another, each for a moment only).
//
// Broadcast time is checked before it is trusted: a TDT or TOT whose time of day is not valid BCD
// is dropped (a TDT carries no CRC), and once broadcast time is known a TDT that moves the clock
// by more than 60 s counts only when the next TDT or TOT agrees with it.
#ifndef SLX_TIMEKEEPER_H
#define SLX_TIMEKEEPER_H

#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/AnyPidLocatorClient.h"
#include "slx/acquisition/AnyServiceNetworkTypeListener.h"
#include "slx/acquisition/AnyTimeKeeper.h"
#include "slx/acquisition/Clocktime.h"
#include "slx/acquisition/PidAnnouncements.h"
#include "slx/acquisition/SectionFilterPool.h"
#include "slx/tables/TOT.h"
#include "utilities/Active.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/MessageQueue.h"
#include "utilities/TimerHandle.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <vector>

class AnyFilterBank;
class AnyPersistentStorage;
class RawSection;

class TimeKeeper : public AnyTimeKeeper,
                   public Active,
                   public AnyTimeoutHandler,
                   public AnyDigitalTunerObserver,
                   public AnyPidLocatorClient,
                   public AnyServiceNetworkTypeListener {
public:
    enum : unsigned {
        SECTION_BUFFERS = 2,
        SECTION_BUFFER_SIZE = 4096,
        QUEUE_SIZE = 256,
        RECEIVE_WAIT_MS = 500,
        ACQUISITION_TIMER = 3,
        ACQUISITION_SECONDS = 32,
        PAUSE_TIMER = 5,
        PAUSE_SECONDS = 30,
        HOLD_OFF_EXPIRIES = 1440,
        STANDARD_PID = 0x14,
        NO_PID = 8192,
        PID_LINKAGE_TYPE = 5,
        THREAD_STACK = 0x8000,
        TERMINATE_RETRY_MS = 100,
        PERIODIC_WRITE_SECONDS = 3600,
        FIRST_WRITE_SECONDS = 360,
        TDT_JUMP_SECONDS = 60
    };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 1;

    enum State { UNLOCKED = 0, REQUEST = 1, START_ACQUISITION = 2, ACQUIRING = 3, START_PAUSE = 4, PAUSED = 5, TERMINATING = 6, ANALOGUE = 7 };

    TimeKeeper(AnyFilterBank& bank, AnyPersistentStorage& storage);
    ~TimeKeeper() override;

    bool initialise();

    // AnyTimeKeeper.
    void setCountry(CountryCode country) override;
    CountryCode getCountry() const override { return m_clock.getCountryCode(); }
    void setTimezone(Timezone timezone) override;
    void overrideOffsetFromUTC(bool on) override;
    void setOffsetFromUTC(int offset) override;
    DateTime getLocal(bool useStored) const override;
    DateTime getUTC(bool useStored) const override { return m_clock.getUTC(useStored); }
    void convertUTCToLocal(DateTime& time, TimeConversionAmbiguity& ambiguity) const override;
    void convertLocalToUTC(DateTime& time, TimeConversionStatus& status, const TimeConversionAmbiguity& ambiguity) const override;
    bool isLocalTimeOffsetKnown() const override { return m_clock.isLocalTimeOffsetKnown(); }
    bool isBroadcastTimeKnown() const override { return m_clock.isBroadcastTimeKnown(); }
    bool isNvramTimeLoaded() const override { return m_clock.isNvramTimeLoaded(); }
    void setCurrentDateTime(const DateTime& time) override;
    void enableCurrentDateTimeAutoUpdate(bool enabled) override { m_autoUpdate = enabled; }
    bool isCurrentDateTimeAutoUpdateEnabled() const override { return m_autoUpdate; }
    void attach(AnyTimeObserver& observer) override;
    void detach(AnyTimeObserver& observer) override;
    void attach(AnyTimeOffsetObserver& observer) override;
    void detach(AnyTimeOffsetObserver& observer) override;

    DateTime getStoredUTC() const { return m_clock.getStoredUTCTime(); }
    // The raw values of the cached TOT's entry for the receiver's country and region; false
    // without a cached TOT or such an entry.
    bool getCachedLocalTimeOffsetDetails(unsigned short& dateOfChange, unsigned int& timeOfChange, unsigned short& nextTimeOffset,
                                         unsigned short& localTimeOffset, int& polarity);
    // The next offset and its change as the clock holds them (for the control API and tests).
    void getNextChange(int& nextOffset, unsigned short& date, unsigned& time) const;

    // PID locator.
    bool hasLinkageType(freesat::LinkageType type) const override;
    void pidUpdated(unsigned pid, freesat::LinkageType type) override;
    void setFreeSatelliteModeEnabled(bool enabled) override;

    bool setNetworkType(NetworkType type) override;

    void tuneStarted(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {}
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;

    // Timer thread: posts the expiry to the keeper's thread.
    void timeout(int id) override;

    // Diagnostics for tests.
    State state() const { return m_state.load(); }
    const SectionFilterPool& sectionPool() const { return m_pool; }
    // Section messages the thread has handled.
    unsigned sectionsHandled() const { return m_sectionsHandled.load(); }
    unsigned currentPid() const { return m_pid.load(); }

protected:
    void threadMain() override;

private:
    TimeKeeper(const TimeKeeper&) = delete;
    TimeKeeper& operator=(const TimeKeeper&) = delete;

    bool requestSections();
    void cancelSections();
    void setTimer(unsigned seconds, int id);
    void cancelTimer();
    bool sendMessage(AnyMessage* message);
    bool terminateThread();
    void runStates();
    void handleTimeout(int id);

    // Section processing (keeper lock held); true when a TOT was accepted.
    bool processSection(const RawSection& section);
    void processTDT(const RawSection& section);
    bool processTOT(const RawSection& section);
    void processTOT(const TOT& tot);
    // Whether a broadcast time may set the clock (the TDT jump check); a TOT always may.
    bool acceptBroadcastTime(const DateTime& utc, bool fromTOT);
    void setTime(const DateTime& time, bool known);
    void checkForPeriodicFlashUpdate(const DateTime& now);
    void reprocessTOT();

    MessageQueue m_queue;
    Solvane::TimerHandle* m_timer;
    SectionFilterPool m_pool;
    mutable ZidadMutex m_mutex;          // the keeper lock
    mutable ZidadMutex m_observerMutex;  // guards the two observers
    CountedPointerOfTOT m_cachedTOT;
    AnyTimeObserver* m_timeObserver;
    AnyTimeOffsetObserver* m_offsetObserver;
    bool m_offsetNotified;
    bool m_nextChangePending;  // keeper lock
    unsigned m_holdOff;        // keeper lock: timer messages left before an announced change alone is written
    Clocktime m_clock;
    std::atomic<unsigned> m_pid;
    PidAnnouncements m_announcements;
    std::atomic<bool> m_analogue;
    std::atomic<bool> m_locked;
    bool m_firstWrite;
    std::atomic<bool> m_satellite;
    std::atomic<bool> m_autoUpdate;
    std::atomic<State> m_state;
    std::atomic<unsigned> m_sectionsHandled;
    // A TDT that moved the clock too far, waiting for the next time to agree.
    bool m_jumpPending;
    DateTime m_jumpTime;
    ZIDAD_Time_t m_jumpAt;
    ZidadMutex m_parkedMutex;  // guards m_parkedTimeouts
    std::vector<int> m_parkedTimeouts;
    bool m_threadStarted;
};

#endif
