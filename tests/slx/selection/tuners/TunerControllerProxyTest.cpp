// A tuner of the PC product under its controller and proxy, tuned by channel number on the
// simulated broadcast with the UK plan: locks with their PLPs, failures, a multiplex going off air
// and coming back, the newest request winning, the cache bypassed, suspension, and what state
// clients hear.
#include "tests/slx/selection/tuners/TunerControlTestSupport.h"

#include <atomic>
#include <thread>

namespace tunercontrollerproxytest {

using namespace tunertest;

namespace {

// The acquisitions the demodulator of tuner 0 started since the last call.
size_t acquisitions() { return FrontendBoard::instance().demodulator(0)->takeAcquisitions().size(); }

}  // namespace

// The recorded kinds are one letter per event in the order heard: s for a tune started, l for a
// lock, f for a failed tune and x for a lost lock.
TEST_F(TunerControlTest, TuneToChannel21LocksOnDvbT2WithItsPlps) {
    auto tuner = startTuner();
    ASSERT_NE(nullptr, tuner);
    EXPECT_EQ(AnyTunerStateClient::NOT_LOCKED, tuner->tunerState());
    ASSERT_TRUE(tuner->setCurrentTunerChannel(TransportStreamAddress(T2_CHANNEL), false));
    // The request returns before the tune has ended, so the lock has to be waited for; checking
    // the events earlier would race with the tuner's own thread.
    ASSERT_TRUE(observer.waitForCount('l', 1));
    EXPECT_EQ("sl", observer.kinds());
    Event lock = observer.last('l');
    EXPECT_EQ(T2_CHANNEL, lock.address.channelNumber());
    EXPECT_EQ(NETWORK_DVB_T2, lock.address.getNetworkType());
    EXPECT_EQ((std::vector<unsigned char>{1, 2}), lock.plps);
    EXPECT_EQ(T2_KHZ, lock.address.getFrequency());
    EXPECT_EQ(T2_CHANNEL, observer.last('s').address.channelNumber());

    TransportStreamAddress current;
    tuner->currentTransportStreamAddress(current);
    EXPECT_TRUE(current == lock.address);
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams tuning = {};
    ASSERT_TRUE(tuner->getSignalInfo(signal, tuning));
    EXPECT_EQ(90u, signal.quality);
    EXPECT_EQ(T2_KHZ, tuning.frequency);
    // Unlike the form above, this one names an address. A channel that never locked gets false
    // from it, as EmptyChannelFailsOncePerRequest shows.
    ASSERT_TRUE(tuner->getSignalInfo(lock.address, signal, tuning)) << "the lock is cached";
    ArrayOfTransportStreamAddress known;
    EXPECT_TRUE(tuner->getKnownTransportStreams(known));
    ASSERT_EQ(1u, known.size()) << "one cache, listed once";
    EXPECT_EQ(T2_CHANNEL, known[0].channelNumber());
    // TUNING has to be heard between the other two, so that a client can tell a running tune from
    // an idle tuner.
    EXPECT_EQ(std::vector<int>({AnyTunerStateClient::NOT_LOCKED, AnyTunerStateClient::TUNING, AnyTunerStateClient::LOCKED}),
              states.distinctStates());
}

TEST_F(TunerControlTest, DvbTMultiplexReportsNoPlps) {
    auto tuner = lockedTuner(T_CHANNEL);
    ASSERT_NE(nullptr, tuner);
    Event lock = observer.last('l');
    EXPECT_EQ(NETWORK_DVB_T, lock.address.getNetworkType());
    EXPECT_TRUE(lock.plps.empty());
    // NO_PLP and not 0, since 0 is a valid PLP id and would name a real one.
    EXPECT_EQ(TransportStreamAddress::NO_PLP, lock.address.getPlpId());
}

TEST_F(TunerControlTest, EmptyChannelFailsOncePerRequest) {
    auto tuner = startTuner();
    ASSERT_NE(nullptr, tuner);
    ASSERT_TRUE(tuner->setCurrentTunerChannel(TransportStreamAddress(EMPTY_CHANNEL), false));
    // The first failure has to arrive before the second request goes out. Sent earlier, the second
    // could replace the first, whose failure would then go unreported.
    ASSERT_TRUE(observer.waitForCount('f', 1));
    ASSERT_TRUE(tuner->setCurrentTunerChannel(TransportStreamAddress(EMPTY_CHANNEL), false));
    ASSERT_TRUE(observer.waitForCount('f', 2));
    EXPECT_EQ("sfsf", observer.kinds());
    EXPECT_EQ(EMPTY_CHANNEL, observer.last('f').address.channelNumber());
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams tuning = {};
    EXPECT_FALSE(tuner->getSignalInfo(TransportStreamAddress(EMPTY_CHANNEL), signal, tuning)) << "nothing cached";
}

TEST_F(TunerControlTest, OffAirLosesTheLockOnceAndTheLockCheckFindsItAgain) {
    auto tuner = lockedTuner(T2_CHANNEL);
    ASSERT_NE(nullptr, tuner);
    // Shortens the time between lock checks, so that the loss and the return are noticed within
    // the waits below.
    tuner->setMonitorIntervalMs(20);

    SimulatedBroadcast::instance().setOffAir(T2_KHZ, true);
    ASSERT_TRUE(observer.waitForCount('x', 1));
    // Many lock checks later, still one report and no lock.
    int checks = states.errorReports();
    // A lock check shows up as an error report to the state clients, so five more reports mean
    // that the checks went on. The baseline is read after the loss was heard; only then do the
    // counts below prove that repeated checks add no second x.
    ASSERT_TRUE(waitFor([&] { return states.errorReports() >= checks + 5; }));
    EXPECT_EQ(1u, observer.count('x'));
    EXPECT_EQ(1u, observer.count('l'));
    EXPECT_EQ(0u, observer.count('f')) << "a retune by the lock check is not a request";

    SimulatedBroadcast::instance().setOffAir(T2_KHZ, false);
    ASSERT_TRUE(observer.waitForCount('l', 2));
    // The second l has no s before it: the lock check retuned by itself, and no client had asked
    // for that tune.
    EXPECT_EQ("slxl", observer.kinds());
    EXPECT_EQ(NETWORK_DVB_T2, observer.last('l').address.getNetworkType());
    EXPECT_EQ(AnyTunerStateClient::LOCKED, tuner->tunerState());
}

// A request for the multiplex locked on tunes nothing and reports the lock with its PLPs; with
// the cache bypassed it reports the lock lost, then tunes.
TEST_F(TunerControlTest, ARequestForTheLockedMultiplexTunesOnlyBypassingTheCache) {
    struct Case {
        bool bypassCache;
        // The letters include the first lock, so both cases begin with sl. From the cache one more
        // l follows, giving sll; bypassing it adds x, s and l, giving slxsl.
        const char* heard;
        bool tunes;
    } cases[] = {{false, "sll", false}, {true, "slxsl", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bypassCache ? "bypassing the cache" : "from the cache");
        // The observer belongs to the fixture and serves both rounds. Left uncleared, the events
        // of the first round would satisfy the waits of the second and alter its kinds.
        observer.clear();
        auto tuner = lockedTuner(T2_CHANNEL);
        ASSERT_NE(nullptr, tuner);
        TransportStreamAddress locked = observer.last('l').address;
        // Called for its side effect: it takes away the acquisitions made for the first lock, so
        // that the check below covers the second request only.
        acquisitions();

        ASSERT_TRUE(tuner->setCurrentTunerChannel(locked, c.bypassCache));
        ASSERT_TRUE(observer.waitForCount('l', 2));
        EXPECT_EQ(c.heard, observer.kinds());
        EXPECT_EQ((std::vector<unsigned char>{1, 2}), observer.last('l').plps);
        EXPECT_EQ(c.tunes, acquisitions() > 0) << "whether the demodulator was asked again";
    }
}

TEST_F(TunerControlTest, TheNewestOfSeveralRequestsWins) {
    // Declared before the tuner and so destroyed after it: an early return from a failed assertion
    // cannot leave the tuner with a deleted observer.
    GatedObserver gate;
    auto tuner = tunerHeldInATune(gate);
    ASSERT_NE(nullptr, tuner);
    // While channel 21 is being tuned: three more requests, and one the UK plan cannot tune.
    EXPECT_TRUE(tuner->setCurrentTunerChannel(TransportStreamAddress(EMPTY_CHANNEL), false));
    EXPECT_TRUE(tuner->setCurrentTunerChannel(TransportStreamAddress(EMPTY_CHANNEL + 1), false));
    EXPECT_TRUE(tuner->setCurrentTunerChannel(TransportStreamAddress(T_CHANNEL), false));
    // Refused in the call itself. The refusal must not push out the waiting request for T_CHANNEL,
    // which is still the one tuned next.
    EXPECT_FALSE(tuner->setCurrentTunerChannel(TransportStreamAddress(5), false)) << "no channel 5 in the UK plan";
    gate.release();
    ASSERT_TRUE(observer.waitForCount('l', 1));
    // A request for the locked multiplex runs after every command queued before it.
    ASSERT_TRUE(tuner->setCurrentTunerChannel(observer.last('l').address, false));
    ASSERT_TRUE(observer.waitForCount('l', 2));
    // The letters are the start of channel 21, the start of T_CHANNEL, its lock and the repeated
    // report of that lock. The held tune to channel 21 ends with neither l nor f, because newer
    // requests had replaced it.
    EXPECT_EQ("ssll", observer.kinds());
    std::vector<Event> events = observer.events();
    EXPECT_EQ(T2_CHANNEL, events[0].address.channelNumber());
    EXPECT_EQ(T_CHANNEL, events[1].address.channelNumber()) << "one more tune, to the third";
    EXPECT_EQ(T_CHANNEL, events[2].address.channelNumber());
    tuner->detach(gate);
}

TEST_F(TunerControlTest, SuspensionReportsALostLockAndStopsTheLockChecksUntilResumed) {
    auto tuner = startTuner();
    ASSERT_NE(nullptr, tuner);
    tuner->setMonitorIntervalMs(20);
    // The reports come although nothing was ever tuned, so the checks do not depend on a first
    // request or lock.
    ASSERT_TRUE(waitFor([&] { return states.errorReports() >= 2; })) << "the lock checks run";

    ASSERT_TRUE(tuner->suspendTuner());
    // No wait is needed: the loss has been reported and the state is CLOSED by the time
    // suspendTuner returns.
    EXPECT_EQ("x", observer.kinds()) << "lost lock even though it never locked";
    EXPECT_EQ(AnyTunerStateClient::CLOSED, tuner->tunerState());
    EXPECT_TRUE(tuner->suspendTuner()) << "already suspended";
    EXPECT_EQ(1u, observer.count('x'));
    int reports = states.errorReports();
    // Either answer to the request passes: a refusal skips the wait through the &&, while an
    // accepted request must bring no start as long as the wait lasts.
    EXPECT_FALSE(tuner->setCurrentTunerChannel(TransportStreamAddress(T2_CHANNEL), false) && observer.waitForCount('s', 1, 300))
        << "a suspended tuner tunes nothing";
    EXPECT_EQ(reports, states.errorReports()) << "no lock check ran while suspended";

    ASSERT_TRUE(tuner->resumeTuner());
    EXPECT_EQ(AnyTunerStateClient::NOT_LOCKED, tuner->tunerState());
    ASSERT_TRUE(waitFor([&] { return states.errorReports() > reports; })) << "the lock checks run again";
    ASSERT_TRUE(tuner->setCurrentTunerChannel(TransportStreamAddress(T2_CHANNEL), false));
    ASSERT_TRUE(observer.waitForCount('l', 1));
}

// A suspension asked for while a tune runs waits for the tune: the tuner is never closed under
// it.
TEST_F(TunerControlTest, SuspensionWaitsForTheRunningTune) {
    GatedObserver gate;
    auto tuner = tunerHeldInATune(gate);
    ASSERT_NE(nullptr, tuner);
    std::atomic<bool> suspended(false);
    // suspendTuner blocks until the tune is over, and the tune is held by the gate. Called on this
    // thread it would keep the release below from being reached, so it gets a thread of its own.
    std::thread caller([&] { suspended = tuner->suspendTuner(); });
    // Whether the suspension has been asked for by now is left open; in either order the tune ends
    // first and the letters are slx.
    gate.release();
    caller.join();
    EXPECT_TRUE(suspended.load());
    EXPECT_EQ("slx", observer.kinds()) << "the tune ended in a lock before the suspension lost it";
    EXPECT_EQ(AnyTunerStateClient::CLOSED, tuner->tunerState());
    ASSERT_TRUE(tuner->resumeTuner());
    tuner->detach(gate);
}

TEST_F(TunerControlTest, TheLockCheckRetunesAfterResumption) {
    auto tuner = lockedTuner(T_CHANNEL);
    ASSERT_NE(nullptr, tuner);
    tuner->setMonitorIntervalMs(20);
    ASSERT_TRUE(tuner->suspendTuner());
    ASSERT_TRUE(tuner->resumeTuner());
    // No request follows the resumption, so the second lock comes from the lock check, which goes
    // by the address kept across the suspension and reports no second s.
    ASSERT_TRUE(observer.waitForCount('l', 2)) << "the current address is tuned again";
    EXPECT_EQ("slxl", observer.kinds());
}

TEST_F(TunerControlTest, ASeekStoresItsStartAsTheCurrentAddress) {
    auto tuner = startTuner();
    ASSERT_NE(nullptr, tuner);
    ArrayOfInt values;
    // The first address is the start and the one that is kept: 40 is current afterwards, not 50.
    EXPECT_TRUE(tuner->seekChannel(TransportStreamAddress(40), TransportStreamAddress(50), values));
    TransportStreamAddress current;
    tuner->currentTransportStreamAddress(current);
    EXPECT_EQ(40, current.channelNumber());
    EXPECT_EQ(TransportStreamAddress::NO_CELL, current.cellIdentifier());
    EXPECT_TRUE(tuner->continueSeekChannel());
    EXPECT_TRUE(tuner->abortSeekChannel());
    EXPECT_TRUE(tuner->configurationChanged());
    EXPECT_TRUE(tuner->setAntennaVoltage(5));
    TrickMode mode = static_cast<TrickMode>(0);
    // False is returned, yet the mode is written all the same: a caller that ignores the result
    // reads TRICK_MODE_BROADCAST.
    EXPECT_FALSE(tuner->getTrickMode(mode));
    EXPECT_EQ(TRICK_MODE_BROADCAST, mode);
    // A channel number with no delivery system stated counts as the same address as that channel
    // with DVB-T2 stated.
    EXPECT_TRUE(tuner->isAddressSameAs(TransportStreamAddress(21, ZAZ_NETWORK_DVBT2), TransportStreamAddress(21)));
}

// The start address a seek stores is the proxy's kept address, which the command thread's
// reports write too: both go under the status mutex (ThreadSanitizer sees a race otherwise).
TEST_F(TunerControlTest, SeeksWhileTheLockChecksReportTheAddress) {
    auto tuner = lockedTuner(T2_CHANNEL);
    ASSERT_NE(nullptr, tuner);
    tuner->setMonitorIntervalMs(1);
    ArrayOfInt values;
    int checks = states.errorReports();
    int seeks = 0;
    // Seeks until several lock checks have run beside them.
    EXPECT_TRUE(waitFor([&] {
        for (int i = 0; i < 20; ++i) {
            // The start runs from 40 to 49 and round again, as seeks++ % 10 gives 0 to 9, so
            // successive seeks write differing addresses.
            tuner->seekChannel(TransportStreamAddress(40 + seeks++ % 10), TransportStreamAddress(50), values);
        }
        return states.errorReports() >= checks + 3;
    }));
    TransportStreamAddress current;
    tuner->currentTransportStreamAddress(current);
    // Which writer came last is open: the address may be a seek's start or one reported by the
    // command thread. Only its validity can be required.
    EXPECT_TRUE(current.isValid());
}

// A tuner deleted while its lock checks follow each other closely: a check the timer hands over
// during the deletion never reaches a deleted command thread.
TEST_F(TunerControlTest, DeletedWhileItsLockChecksRun) {
    // Whether a check falls into the deletion is a matter of timing, so ten tuners are deleted to
    // give it more chances.
    for (int round = 0; round < 10; ++round) {
        auto tuner = startTuner();
        ASSERT_NE(nullptr, tuner);
        tuner->setMonitorIntervalMs(1);
        int checks = states.errorReports();
        ASSERT_TRUE(waitFor([&] { return states.errorReports() >= checks + 2; }));
        tuner.reset();
    }
}

namespace {

// Notes the thread it ran on and the tuner it was given; tells the test when it is deleted.
class RecordingAction : public AnyTunerControllerAction {
public:
    // The last three are references to the test's own variables, which have to live until the
    // action is deleted, possibly on the command thread.
    RecordingAction(bool onCaller, std::atomic<int>& deleted, std::thread::id& ranOn, bool& hadTuner)
        : m_onCaller(onCaller), m_deleted(deleted), m_ranOn(ranOn), m_hadTuner(hadTuner) {}
    // Counting here makes the atomic increment follow everything execute wrote. A test that reads
    // the new count therefore also sees the plain m_ranOn and m_hadTuner values, without a lock.
    ~RecordingAction() override { ++m_deleted; }
    bool execute(ZAZ_TunerHandle tuner) override {
        m_ranOn = std::this_thread::get_id();
        m_hadTuner = tuner != nullptr;
        return true;
    }
    // Decides where executeAction runs the action: true allows it inside the call, false leaves it
    // to the command thread.
    bool mayRunOnCallerThread() const override { return m_onCaller; }

private:
    bool m_onCaller;
    std::atomic<int>& m_deleted;
    std::thread::id& m_ranOn;
    bool& m_hadTuner;
};

}  // namespace

TEST_F(TunerControlTest, ActionsRunWithTheOpenTunerAndAreDeleted) {
    auto tuner = startTuner();
    ASSERT_NE(nullptr, tuner);
    EXPECT_FALSE(tuner->executeAction(nullptr));
    std::atomic<int> deleted(0);
    std::thread::id ranOn;
    bool hadTuner = false;

    ASSERT_TRUE(tuner->executeAction(new RecordingAction(true, deleted, ranOn, hadTuner)));
    // Already 1 without a wait, since the action was both run and deleted before executeAction
    // returned.
    EXPECT_EQ(1, deleted.load()) << "run at once";
    EXPECT_EQ(std::this_thread::get_id(), ranOn);
    EXPECT_TRUE(hadTuner);

    // Still true from the first action; without the reset the last check would prove nothing about
    // the second.
    hadTuner = false;
    ASSERT_TRUE(tuner->executeAction(new RecordingAction(false, deleted, ranOn, hadTuner)));
    // Waits for the deletion and not for the run, because only the counter is atomic; ranOn and
    // hadTuner may be read once it shows 2.
    ASSERT_TRUE(waitFor([&] { return deleted.load() == 2; }));
    EXPECT_NE(std::this_thread::get_id(), ranOn) << "run on the command thread";
    EXPECT_TRUE(hadTuner);
}

TEST_F(TunerControlTest, TwoTunersLockOnTheirOwnMultiplexes) {
    auto first = startTuner(0);
    ASSERT_NE(nullptr, first);
    RecordingObserver second;
    std::unique_ptr<TunerControllerProxy> other(new TunerControllerProxy(1, traits));
    ASSERT_TRUE(other->initialise(nullptr));
    other->attach(second);
    ASSERT_TRUE(first->setCurrentTunerChannel(TransportStreamAddress(T2_CHANNEL), false));
    // Sent before the first lock is awaited, so that the two tunes may overlap; each observer must
    // still hear the multiplex of its own tuner.
    ASSERT_TRUE(other->setCurrentTunerChannel(TransportStreamAddress(T_CHANNEL), false));
    ASSERT_TRUE(observer.waitForCount('l', 1));
    ASSERT_TRUE(second.waitForCount('l', 1));
    EXPECT_EQ(NETWORK_DVB_T2, observer.last('l').address.getNetworkType());
    EXPECT_EQ(NETWORK_DVB_T, second.last('l').address.getNetworkType());
    EXPECT_EQ(1u, other->tunerId());
    other->detach(second);
}

}  // namespace tunercontrollerproxytest
