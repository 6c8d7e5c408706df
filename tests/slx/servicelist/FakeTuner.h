// A tuner for the service-list tests: its current multiplex and the signal figures its cache
// holds per multiplex are set by the test.
#ifndef TESTS_SLX_SERVICELIST_FAKETUNER_H
#define TESTS_SLX_SERVICELIST_FAKETUNER_H

#include "slx/acquisition/AnyTuner.h"
#include "slx/core/TransportStreamAddress.h"

#include <vector>

// Stands in for a real tuner by answering from a list the test fills. getSignalInfo() searches
// that list in the order it was filled, so the first figures given for a multiplex stay in force.
// Observers are ignored, so nothing is announced when the current multiplex is set.
class FakeTuner : public AnyTuner {
public:
    void setSignal(const TransportStreamAddress& address, unsigned quality, unsigned level) {
        m_signals.push_back(Signal{address, quality, level});
    }
    void setCurrent(const TransportStreamAddress& address) { m_current = address; }
    int signalQueries() const { return m_queries; }

    void attach(AnyTunerObserver&) override {}
    void detach(AnyTunerObserver&) override {}
    unsigned tunerId() const override { return 0; }
    void currentTransportStreamAddress(TransportStreamAddress& address) const override { address = m_current; }
    bool getSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal, ZAZ_TuneToParams&) const override {
        // Counted before the search, so queries that find nothing count too; the counter is
        // mutable because the method is const.
        ++m_queries;
        for (const Signal& s : m_signals) {
            if (s.address == address) {
                signal.quality = s.quality;
                signal.strength = s.level;
                return true;
            }
        }
        // A multiplex without figures leaves the caller's signal structure untouched.
        return false;
    }

private:
    struct Signal {
        TransportStreamAddress address;
        unsigned quality;
        unsigned level;
    };
    std::vector<Signal> m_signals;
    TransportStreamAddress m_current;
    mutable int m_queries = 0;
};

#endif
