// The lists a tuner keeps of its observers and state clients, and the receiver's collection of
// tuners: at most 16 receivers (4 tuners), no receiver twice, removal moving the last into the gap,
// and every broadcast reaching each receiver once, in array order, with the tuner named.
#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/AnyTunerStateClient.h"
#include "slx/selection/TunerCollection.h"
#include "slx/selection/TunerObserverStore.h"
#include "slx/selection/TunerStatusClientStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tunerstorestest {

namespace {

// A tuner that can do nothing but give its number, which is enough to see which tuner a broadcast
// names.
class NamedTuner : public AnyTuner {
public:
    explicit NamedTuner(unsigned index) : m_index(index) {}
    void attach(AnyTunerObserver&) override {}
    void detach(AnyTunerObserver&) override {}
    unsigned tunerId() const override { return m_index; }
    void currentTransportStreamAddress(TransportStreamAddress&) const override {}
    bool getSignalInfo(const TransportStreamAddress&, ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return false; }

private:
    unsigned m_index;
};

// Every observer of a test writes what it heard, with its own number, into one log.
class LoggingObserver : public AnyDigitalTunerObserver {
public:
    LoggingObserver(int number, std::vector<std::string>& log) : m_number(number), m_log(log) {}
    void lockSucceeded(const TransportStreamAddress& a, const VectorRazidud_uint8& plps, AnyTuner& t) override {
        note("l", a, t, plps.size());
    }
    void lockFailed(const TransportStreamAddress& a, AnyTuner& t) override { note("f", a, t); }
    void lockInProgress(const TransportStreamAddress& a, AnyTuner& t) override { note("p", a, t); }
    void lostLock(const TransportStreamAddress& a, AnyTuner& t) override { note("x", a, t); }

private:
    // Builds one log entry: observer number, kind, channel, a slash and the tuner's number, then
    // the PLP count when it is not zero. "0l22/1+2" is observer 0 hearing of a successful lock on
    // channel 22 from tuner 1 with two PLPs.
    void note(const char* kind, const TransportStreamAddress& a, AnyTuner& t, size_t plps = 0) {
        m_log.push_back(std::to_string(m_number) + kind + std::to_string(a.channelNumber()) + "/" +
                        std::to_string(t.tunerId()) + (plps != 0 ? "+" + std::to_string(plps) : ""));
    }
    int m_number;
    std::vector<std::string>& m_log;
};

// Counts signals and errors but keeps the states themselves, so a test can check the value
// received as well as the number of calls.
class CountingClient : public AnyTunerStateClient {
public:
    void updateSignalInfo(const ZAZ_SignalParams&, const ZAZ_TuneToParams&) override { ++signals; }
    void updateTunerState(TunerState s, const TransportStreamAddress&) override { states.push_back(s); }
    void updateTunerErrorStatus(ZAZ_TunerError) override { ++errors; }
    int signals = 0, errors = 0;
    std::vector<TunerState> states;
};

}  // namespace

TEST(TunerObserverStore, KeepsSixteenDistinctObserversAndTellsEachOnceInOrder) {
    NamedTuner tuner(1);
    TunerObserverStore store;
    // Ties the store to one tuner. Later broadcasts take no tuner argument, so the "/1" in each
    // log entry comes from here.
    ASSERT_TRUE(store.initialise(tuner));
    std::vector<std::string> log;
    std::vector<LoggingObserver> observers;
    observers.reserve(17);
    // All seventeen exist before the first is attached, so none can move in the vector once the
    // store knows its address.
    for (int i = 0; i < 17; ++i) observers.emplace_back(i, log);

    store.attach(observers[0]);
    store.attach(observers[0]);
    EXPECT_EQ(1u, store.size()) << "no observer twice";
    for (int i = 1; i < 17; ++i) store.attach(observers[i]);
    EXPECT_EQ(16u, store.size()) << "the seventeenth is dropped";

    store.detach(observers[16]);  // never held
    // Leaves a gap at position 2, which observer 15, the last one held, fills. The order becomes
    // 0, 1, 15, 3 up to 14, so a removal does not keep the order of attachment.
    store.detach(observers[2]);
    EXPECT_EQ(15u, store.size());
    // The event is chosen by a pointer to member, which works for the events that carry just an
    // address and the tuner. A successful lock also carries PLPs and has a broadcast of its own
    // below.
    store.broadcastEvent(&AnyTunerObserver::lostLock, TransportStreamAddress(21));
    std::vector<std::string> expected = {"0x21/1", "1x21/1", "15x21/1"};
    for (int i = 3; i < 15; ++i) expected.push_back(std::to_string(i) + "x21/1");
    EXPECT_EQ(expected, log) << "the last took the removed one's place";

    log.clear();
    VectorRazidud_uint8 plps;
    plps.push_back(1);
    plps.push_back(2);
    store.broadcastLockSucceededDigitalEvent(plps, TransportStreamAddress(22));
    ASSERT_EQ(15u, log.size());
    EXPECT_EQ("0l22/1+2", log[0]);
}

TEST(TunerStatusClientStore, BroadcastsReachEachClientOnce) {
    TunerStatusClientStore store;
    ASSERT_TRUE(store.initialise());
    CountingClient a, b;
    store.attach(a);
    store.attach(b);
    // Attaching a second time is ignored; otherwise the counts of 1 below would be 2.
    store.attach(a);
    ASSERT_EQ(2u, store.size());
    store.broadcastSignalInfo(ZAZ_SignalParams(), ZAZ_TuneToParams());
    store.broadcastTunerState(AnyTunerStateClient::LOCKED, TransportStreamAddress(21));
    store.broadcastTunerErrorStatus(ZAZ_TUNER_NO_ERROR);
    // From here on only b is told: it reaches two errors while a stays at one.
    store.detach(a);
    store.broadcastTunerErrorStatus(ZAZ_TUNER_NO_ERROR);
    EXPECT_EQ(1, a.signals);
    EXPECT_EQ(std::vector<AnyTunerStateClient::TunerState>{AnyTunerStateClient::LOCKED}, a.states);
    EXPECT_EQ(1, a.errors);
    EXPECT_EQ(2, b.errors);
}

TEST(TunerCollection, HoldsUpToFourTunersInOrder) {
    // One tuner more than the collection holds. They live in this array, so the collection may
    // only point to them and must never delete them.
    NamedTuner tuners[5] = {NamedTuner(0), NamedTuner(1), NamedTuner(2), NamedTuner(3), NamedTuner(4)};
    TunerCollection collection;
    // A null tuner is ignored and takes no place.
    collection.addTuner(nullptr);
    EXPECT_EQ(0u, collection.size());
    // The fifth tuner is dropped and the first four keep their positions.
    for (NamedTuner& t : tuners) collection.addTuner(&t);
    ASSERT_EQ(4u, collection.size());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(&tuners[i], collection.tuner(i));
    // An index past the last tuner gives null, so a caller may probe without checking the size
    // first.
    EXPECT_EQ(nullptr, collection.tuner(4));
    // Empties the collection only; the tuners in the array live on.
    collection.clear();
    EXPECT_EQ(0u, collection.size());
}

}  // namespace tunerstorestest
