#include "slx/selection/WaitingServiceComponentSelector.h"

#include "slx/acquisition/AnyPMTCache.h"

#include <chrono>

WaitingServiceComponentSelector::WaitingServiceComponentSelector(AnySynchronousServiceComponentSelector& inner, AnyPMTCache& pmtHub)
    : m_inner(inner), m_pmtHub(pmtHub), m_addressSet(false), m_awaited(0), m_signal(0), m_waits(0) {}

WaitingServiceComponentSelector::~WaitingServiceComponentSelector() { m_pmtHub.deregisterFromPMTUpdates(*this); }

void WaitingServiceComponentSelector::setCurrentStream(const TransportStreamAddress& address) {
    std::lock_guard<std::mutex> lock(m_addressMutex);
    m_address = address;
    m_addressSet = true;
}

bool WaitingServiceComponentSelector::selectVideoComponent(unsigned programNumber, int componentTag) {
    waitForPMT(programNumber);
    return m_inner.selectVideoComponent(programNumber, componentTag);
}

bool WaitingServiceComponentSelector::selectAudioComponent(unsigned programNumber, int componentTag) {
    waitForPMT(programNumber);
    return m_inner.selectAudioComponent(programNumber, componentTag);
}

bool WaitingServiceComponentSelector::selectSubtitleComponent(unsigned programNumber) {
    waitForPMT(programNumber);
    return m_inner.selectSubtitleComponent(programNumber);
}

void WaitingServiceComponentSelector::update(const TransportStreamAddress&, const CountedPointerOfPMT& pmt, int) {
    if (pmt.isNull()) return;
    std::lock_guard<std::mutex> lock(m_addressMutex);
    if (m_awaited == 0 || pmt->programNo() != m_awaited) return;
    m_signal = 1;
    resetLocked();
    m_signalled.notify_all();
}

unsigned WaitingServiceComponentSelector::waits() const {
    std::lock_guard<std::mutex> lock(m_addressMutex);
    return m_waits;
}

// The hub is called without the address mutex: its call-back takes that mutex with the hub's own
// lock held, so holding it across a hub call would take the two locks in both orders.
void WaitingServiceComponentSelector::waitForPMT(unsigned programNumber) {
    std::lock_guard<std::mutex> waitLock(m_waitMutex);
    TransportStreamAddress address;
    bool valid;
    {
        std::lock_guard<std::mutex> lock(m_addressMutex);
        address = m_address;
        valid = m_addressSet;
    }
    if (valid) {
        PMTEntry entry;
        m_pmtHub.getPMT(address, programNumber, entry);
        if (!entry.pmt.isNull() || entry.state != PMTEntry::UNKNOWN) return;
    }
    {
        std::lock_guard<std::mutex> lock(m_addressMutex);
        m_signal = 0;
        m_awaited = programNumber;
    }
    m_pmtHub.registerForPMTUpdates(*this, 0, false);
    m_pmtHub.updatePMTforService(*this, programNumber);
    {
        std::unique_lock<std::mutex> lock(m_addressMutex);
        m_signalled.wait_for(lock, std::chrono::milliseconds(WAIT_MS), [this] { return m_signal != 0; });
        ++m_waits;
    }
    m_pmtHub.deregisterFromPMTUpdates(*this);
    std::lock_guard<std::mutex> lock(m_addressMutex);
    resetLocked();
}
