// WaitingServiceComponentSelector: the supervisor's synchronous component selector as callers on
// other threads (the MHEG host) use it: before the supervisor selects a component of a programme,
// it makes sure the programme's PMT is known on the current multiplex, waiting up to 2000 ms for
// the PMT hub to deliver it. One wait runs at a time.
#ifndef SLX_WAITINGSERVICECOMPONENTSELECTOR_H
#define SLX_WAITINGSERVICECOMPONENTSELECTOR_H

#include "slx/acquisition/PMTClient.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/AnySynchronousServiceComponentSelector.h"

#include <condition_variable>
#include <mutex>

class AnyPMTCache;

class WaitingServiceComponentSelector : public AnySynchronousServiceComponentSelector, public PMTClient {
public:
    enum : int { WAIT_MS = 2000 };

    WaitingServiceComponentSelector(AnySynchronousServiceComponentSelector& inner, AnyPMTCache& pmtHub);
    ~WaitingServiceComponentSelector() override;
    bool initialise() { return true; }

    // The multiplex the tuner has locked on (the supervisor's thread).
    void setCurrentStream(const TransportStreamAddress& address);

    bool selectVideoComponent(unsigned programNumber, int componentTag) override;
    bool selectAudioComponent(unsigned programNumber, int componentTag) override;
    bool selectSubtitleComponent(unsigned programNumber) override;

    // PMTClient (the hub's thread): the awaited programme's PMT ends the wait.
    void update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) override;
    void remove(const TransportStreamAddress&, unsigned) override {}

    // For tests: how many waits ran to their end or their signal.
    unsigned waits() const;

private:
    WaitingServiceComponentSelector(const WaitingServiceComponentSelector&) = delete;
    WaitingServiceComponentSelector& operator=(const WaitingServiceComponentSelector&) = delete;

    void waitForPMT(unsigned programNumber);
    void resetLocked() { m_awaited = 0; }

    AnySynchronousServiceComponentSelector& m_inner;
    AnyPMTCache& m_pmtHub;
    mutable std::mutex m_addressMutex;  // the address, the awaited programme and the signal
    std::condition_variable m_signalled;
    TransportStreamAddress m_address;
    bool m_addressSet;
    unsigned m_awaited;
    unsigned m_signal;  // 0 or 1
    unsigned m_waits;
    std::mutex m_waitMutex;  // one wait at a time
};

#endif
