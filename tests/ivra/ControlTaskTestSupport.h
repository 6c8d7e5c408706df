// What the control task tests stand on: a set-top root of the test's own with tuners it names,
// a broadcast clock and reminder manager to steer the reminder poll, an EIT cache controller that
// records what it is allowed, and messages that count their deletion.
#ifndef TESTS_IVRA_CONTROLTASKTESTSUPPORT_H
#define TESTS_IVRA_CONTROLTASKTESTSUPPORT_H

#include "ivra/AnyEITCacheController.h"
#include "slx/guide/AnyReminderPoll.h"
#include "slx/acquisition/AnyFilterBank.h"
#include "slx/acquisition/AnyTimeKeeper.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/PMTHub.h"
#include "tests/support/IdleFilterBank.h"
#include "tests/support/NullSetTop.h"
#include "utilities/AnyMessage.h"
#include "utilities/AnyTimeoutHandler.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Waits up to limit (ten seconds unless given) for the condition.
inline bool eventually(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(10)) {
    // The steady clock is used so that a change of the system time neither cuts the wait short nor
    // stretches it.
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds returns at once, and
    // it is tested at least once whatever the limit. It runs on the waiting thread, so what it
    // reads from other threads has to be atomic or locked.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class TestTuner : public AnyTuner {
public:
    explicit TestTuner(unsigned id) : m_id(id) {}
    // Keeps a plain pointer and does not look for duplicates, so an observer must detach before it
    // is destroyed.
    void attach(AnyTunerObserver& observer) override { observers.push_back(&observer); }
    void detach(AnyTunerObserver& observer) override {
        for (auto i = observers.begin(); i != observers.end(); ++i) {
            if (*i == &observer) {
                // Erasing invalidates the iterator, so the loop must end here. One entry goes per
                // call, and an observer that is not in the list is ignored.
                observers.erase(i);
                return;
            }
        }
    }
    unsigned tunerId() const override { return m_id; }
    void currentTransportStreamAddress(TransportStreamAddress& address) const override { address = TransportStreamAddress(); }
    bool getSignalInfo(const TransportStreamAddress&, ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return false; }

    std::vector<AnyTunerObserver*> observers;

private:
    unsigned m_id;
};

// A root that answers with the test's tuners, an idle PMT hub per tuner, and nothing else.
class TestSetTop : public NullSetTop {
public:
    explicit TestSetTop(std::vector<AnyTuner*> tuners, bool pmtHubs = true) : m_tuners(tuners) {
        // The flag is part of the loop condition: with false no hub is made, and pmtHub() answers
        // null for every index.
        for (size_t i = 0; pmtHubs && i < tuners.size(); ++i) m_pmtHubs.emplace_back(new PMTHub(m_bank));
    }
    // An index past the end gives null, so with two tuners index 2 is answered with null. The
    // tuners belong to the test, not to the root.
    AnyTuner* tuner(unsigned index) override { return index < m_tuners.size() ? m_tuners[index] : nullptr; }
    PMTHub* pmtHub(unsigned index) override { return index < m_pmtHubs.size() ? m_pmtHubs[index].get() : nullptr; }
    unsigned numberOfTuners() override { return static_cast<unsigned>(m_tuners.size()); }

private:
    std::vector<AnyTuner*> m_tuners;
    // Declared before the hubs that are built on it, so that it is destroyed after them.
    IdleFilterBank m_bank;
    std::vector<std::unique_ptr<PMTHub>> m_pmtHubs;
};

// The same root with the test's MHEG client.
class MhegSetTop : public TestSetTop {
public:
    MhegSetTop(std::vector<AnyTuner*> tuners, AnyMHEGClient* mheg) : TestSetTop(tuners), m_mheg(mheg) {}
    AnyMHEGClient* mhegClient() override { return m_mheg; }

private:
    AnyMHEGClient* m_mheg;
};

class TestTimeKeeper : public AnyTimeKeeper {
public:
    bool isBroadcastTimeKnown() const override { return known.load(); }
    // The clock stands still, so a test can compare the exact value that reached the reminder
    // manager.
    DateTime getUTC(bool) const override { return DateTime(1700000000u); }
    void setCountry(CountryCode) override {}
    CountryCode getCountry() const override { return CountryCode(); }
    void setTimezone(Timezone) override {}
    void overrideOffsetFromUTC(bool) override {}
    void setOffsetFromUTC(int) override {}
    DateTime getLocal(bool useStored) const override { return getUTC(useStored); }
    void convertUTCToLocal(DateTime&, TimeConversionAmbiguity&) const override {}
    void convertLocalToUTC(DateTime&, TimeConversionStatus&, const TimeConversionAmbiguity&) const override {}
    bool isLocalTimeOffsetKnown() const override { return false; }
    bool isNvramTimeLoaded() const override { return false; }
    void setCurrentDateTime(const DateTime&) override {}
    void enableCurrentDateTimeAutoUpdate(bool) override {}
    bool isCurrentDateTimeAutoUpdateEnabled() const override { return false; }
    void attach(AnyTimeObserver&) override {}
    void detach(AnyTimeObserver&) override {}
    void attach(AnyTimeOffsetObserver&) override {}
    void detach(AnyTimeOffsetObserver&) override {}
    // Set by the test while the task thread may be reading it, hence atomic.
    std::atomic<bool> known{false};
};

class TestReminderManager : public AnyReminderPoll {
public:
    void poll(const DateTime& utc, int) override {
        std::lock_guard<std::mutex> guard(lock);
        lastUtc.store(utc.cTime32());
        times.push_back(std::chrono::steady_clock::now());
        // Counted last, so a test that sees the new count without taking the lock also finds the
        // time stored in lastUtc.
        ++polls;
    }
    // The shortest time between two polls so far, in milliseconds (-1 with fewer than two).
    long shortestInterval() {
        std::lock_guard<std::mutex> guard(lock);
        long shortest = -1;
        // Starts at the second poll and looks back one. Polls at 0, 1200 and 2250 ms give 1200 and
        // 1050, so the result is 1050.
        for (size_t i = 1; i < times.size(); ++i) {
            long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(times[i] - times[i - 1]).count());
            if (shortest < 0 || ms < shortest) shortest = ms;
        }
        return shortest;
    }
    std::atomic<int> polls{0};
    std::atomic<unsigned> lastUtc{0};
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> times;
};

class TestEITCacheController : public AnyEITCacheController {
public:
    void setTuningAllowed(bool allowed, int tuner) override {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back(std::make_pair(allowed, tuner));
    }
    std::vector<std::pair<bool, int>> taken() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::pair<bool, int>> result;
        // Reading and emptying happen under one lock, so a call made by the task thread meanwhile
        // is neither lost nor returned twice.
        result.swap(calls);
        return result;
    }
    size_t count() {
        std::lock_guard<std::mutex> guard(lock);
        return calls.size();
    }
    bool applySettings(const EventCacheSettings&) override { return true; }
    void setCacheMemoryLimit(unsigned) override {}
    void setCacheDayLimit(unsigned) override {}
    void setTunerToUse(int) override {}
    void serviceListChanged() override {}
    void setUserServices(const ArrayOfInt&) override {}
    void setUserPrioritisedWindow(const EventWindow&) override {}
    void clearUserPrioritisedWindow() override {}
    void serviceChanged(int) override {}
    void setCountry(CountryCode) override {}
    void setEventLanguages(const ArrayOfLanguageCode&) override {}
    void setFreeSatelliteModeEnabled(bool) override {}

    std::mutex lock;
    std::vector<std::pair<bool, int>> calls;
};

// A message of any type that counts its deletion.
class CountedMessage : public AnyMessage {
public:
    // Keeps a reference to the counter, so the counter must outlive the message, even one that is
    // still in a queue.
    CountedMessage(int type, std::atomic<int>& deleted) : m_type(type), m_deleted(deleted) {}
    // Atomic because the deletion may happen on the task thread, in the test, or on the thread
    // that destroys the queue.
    ~CountedMessage() override { ++m_deleted; }
    int type() const override { return m_type; }

private:
    int m_type;
    std::atomic<int>& m_deleted;
};

// Holds the task thread inside a handler until released; while held, the handler first takes
// `blocker`, a lock a reporting thread may hold.
class HoldingTimeout : public AnyTimeoutHandler {
public:
    void timeout(int) override {
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_holding = true;
            m_changed.notify_all();
            // The predicate covers a spurious wake-up and also a release() that came before the
            // wait.
            m_changed.wait(guard, [this] { return m_released; });
        }
        // Taken only to wait for whoever holds it, and given back at once. The braces above have
        // already given up m_lock, so waitUntilHolding() and release() stay usable while this
        // waits.
        std::lock_guard<std::mutex> take(blocker);
    }
    void waitUntilHolding() {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait(guard, [this] { return m_holding; });
    }
    void release() {
        std::lock_guard<std::mutex> guard(m_lock);
        // Never set back, so one object holds the thread once; later timeouts pass straight
        // through to the blocker.
        m_released = true;
        m_changed.notify_all();
    }
    std::mutex blocker;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
};

#endif
