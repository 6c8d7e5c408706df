// Helpers of the tuner control tests on the simulated broadcast: a broadcast of two multiplexes
// (DVB-T2 on UK channel 21 with PLPs 1 and 2, DVB-T on channel 22) with the PC product's hardware
// profile, the UK plan's traits, and recorders of what a tuner tells its observers and state
// clients.
#ifndef TESTS_SLX_SELECTION_TUNERS_TUNERCONTROLTESTSUPPORT_H
#define TESTS_SLX_SELECTION_TUNERS_TUNERCONTROLTESTSUPPORT_H

#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/AnyTunerStateClient.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "slx/selection/TerrestrialTunerTraits.h"
#include "slx/selection/TunerControllerProxy.h"
#include "tests/porting/tuners/TunerTestSupport.h"
#include "tests/slx/acquisition/HubTestSupport.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tunertest {

using hubtest::waitFor;

const uint32_t T2_KHZ = 474000;  // UK channel 21
const uint32_t T_KHZ = 482000;   // UK channel 22
const int T2_CHANNEL = 21, T_CHANNEL = 22, EMPTY_CHANNEL = 30;

struct Event {
    char kind;  // 's' tune started, 'l' lock succeeded, 'f' lock failed, 'x' lost lock
    TransportStreamAddress address;
    std::vector<unsigned char> plps;
};

class RecordingObserver : public AnyDigitalTunerObserver {
public:
    void tuneStarted(const TransportStreamAddress& a, AnyTuner&) override { record('s', a); }
    void lockSucceeded(const TransportStreamAddress& a, const VectorRazidud_uint8& plps, AnyTuner&) override {
        record('l', a, std::vector<unsigned char>(plps.begin(), plps.end()));
    }
    void lockFailed(const TransportStreamAddress& a, AnyTuner&) override { record('f', a); }
    void lockInProgress(const TransportStreamAddress& a, AnyTuner&) override { record('p', a); }
    void lostLock(const TransportStreamAddress& a, AnyTuner&) override { record('x', a); }

    std::vector<Event> events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // The kinds in order, as a string ("sl": a tune started, then locked).
    std::string kinds() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string out;
        for (const Event& e : m_events) out += e.kind;
        return out;
    }
    size_t count(char kind) const {
        std::string all = kinds();
        size_t n = 0;
        for (char k : all) n += k == kind;
        return n;
    }
    Event last(char kind) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_events.rbegin(); it != m_events.rend(); ++it) {
            if (it->kind == kind) return *it;
        }
        return Event{'-', TransportStreamAddress(), {}};
    }
    bool waitForCount(char kind, size_t n, unsigned timeoutMs = 60000) const {
        return waitFor([&] { return count(kind) >= n; }, timeoutMs);
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    void record(char kind, const TransportStreamAddress& a, std::vector<unsigned char> plps = {}) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(Event{kind, a, plps});
    }
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};

// Holds the tuner's command thread inside the first tuneStarted until released, so that a test
// can act while a tune is in progress.
class GatedObserver : public AnyDigitalTunerObserver {
public:
    void tuneStarted(const TransportStreamAddress&, AnyTuner&) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_used) return;
        m_used = true;
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_released; });
    }
    void lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, AnyTuner&) override {}
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {}
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress&, AnyTuner&) override {}

    // Waits until the command thread is held.
    bool waitUntilHeld() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_entered; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_used = false, m_entered = false, m_released = false;
};

class RecordingStateClient : public AnyTunerStateClient {
public:
    void updateSignalInfo(const ZAZ_SignalParams&, const ZAZ_TuneToParams&) override { ++m_signals; }
    void updateTunerState(TunerState state, const TransportStreamAddress&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.push_back(state);
    }
    void updateTunerErrorStatus(ZAZ_TunerError) override { ++m_errors; }

    // The states heard, a repeat of the same state counted once.
    std::vector<int> distinctStates() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<int> out;
        for (TunerState s : m_states) {
            if (out.empty() || out.back() != s) out.push_back(s);
        }
        return out;
    }
    // Error status reports: the lock check sends one per run.
    int errorReports() const { return m_errors.load(); }

private:
    mutable std::mutex m_mutex;
    std::vector<TunerState> m_states;
    std::atomic<int> m_signals{0};
    std::atomic<int> m_errors{0};
};

// The broadcast, the PC hardware profile, the UK plan's cache and traits.
class TunerControlTest : public ::testing::Test {
protected:
    TunerControlTest() : cache(0, 100), traits(cache) {}

    void SetUp() override {
        ASSERT_TRUE(QuoltTimerInitialise());
        ASSERT_TRUE(hubtest::writeFile(root.broadcast("a.ts"), hubtest::multiplex(0x1001, 0, hubtest::programmes(1, 2))));
        ASSERT_TRUE(hubtest::writeFile(root.broadcast("b.ts"), hubtest::multiplex(0x2002, 0, hubtest::programmes(101, 2))));
        std::string headend = root.writeHeadend(
            "lock-delay-ms 0\n"
            "T2 474000 bandwidth=8 plp=1,2 bitrate=1000000 file=a.ts\n"
            "T  482000 bandwidth=8 bitrate=1000000 file=b.ts\n");
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(headend)) << SimulatedBroadcast::instance().lastError();
        ASSERT_TRUE(profiles.attach(pcHardwareProfile()));
        ASSERT_TRUE(cache.initialise());
        ASSERT_TRUE(traits.initialise());
        traits.setRFPlanConfiguration(TerrestrialTunerConfiguration(13, false, false, false, ANALOG_TV_SYSTEM_DEFAULT));
    }
    void TearDown() override { QuoltTimerTerminate(); }

    // A started proxy for tuner 0 with the observer and state client attached.
    std::unique_ptr<TunerControllerProxy> startTuner(unsigned index = 0) {
        std::unique_ptr<TunerControllerProxy> proxy(new TunerControllerProxy(index, traits));
        if (!proxy->initialise(nullptr)) return nullptr;
        proxy->attach(observer);
        proxy->stateClientAttach(states);
        return proxy;
    }
    // A started proxy for tuner 0 that has locked on the channel; null when it did not lock.
    std::unique_ptr<TunerControllerProxy> lockedTuner(int channel) {
        auto proxy = startTuner();
        size_t locks = observer.count('l');
        if (proxy == nullptr || !proxy->setCurrentTunerChannel(TransportStreamAddress(channel), false) ||
            !observer.waitForCount('l', locks + 1)) {
            return nullptr;
        }
        return proxy;
    }
    // A started proxy for tuner 0 whose command thread the gate holds inside the tune to
    // channel 21; null when that did not come about.
    std::unique_ptr<TunerControllerProxy> tunerHeldInATune(GatedObserver& gate) {
        auto proxy = startTuner();
        if (proxy == nullptr) return nullptr;
        proxy->attach(gate);
        if (!proxy->setCurrentTunerChannel(TransportStreamAddress(T2_CHANNEL), false) || !gate.waitUntilHeld()) return nullptr;
        return proxy;
    }

    TempRoot root;
    TunerLayerReset reset;
    AttachedProfiles profiles;
    TerrestrialTunerCache cache;
    TerrestrialTunerTraits traits;
    RecordingObserver observer;
    RecordingStateClient states;
};

}  // namespace tunertest

#endif
