// HbbTimeProvider: the local date and time with its offset from UTC, once the broadcast's time is
// known. It also follows the internet monitor (the service provider registers it), though neither
// the connection nor the status-updates flag changes its answers.
#ifndef HBB_SOLVANE_SRC_HBBTIMEPROVIDER_H
#define HBB_SOLVANE_SRC_HBBTIMEPROVIDER_H

#include "ivra/publishers/AnyInternetMonitorEventsListener.h"
#include "utilities/DateTime.h"

#include <atomic>

class AnyHbbClock;

class AnyHbbTimeProvider {
public:
    // The local time, and the offset in minutes that gives UTC from it (a zone ahead of UTC gives
    // a negative offset); false while the broadcast time is not known.
    virtual bool getDateTime(DateTime& local, int& offsetMinutes) = 0;
    virtual ~AnyHbbTimeProvider() {}
};

class HbbTimeProvider : public AnyHbbTimeProvider, public AnyInternetMonitorEventsListener {
public:
    explicit HbbTimeProvider(AnyHbbClock& clock) : m_clock(clock) {}

    bool getDateTime(DateTime& local, int& offsetMinutes) override;
    void internetStatusUpdatedEvent(const InternetParams& params) override;
    void allowStatusUpdates(bool allowed) { m_statusUpdatesAllowed = allowed; }
    bool connected() const { return m_connected.load(); }
    bool statusUpdatesAllowed() const { return m_statusUpdatesAllowed.load(); }

private:
    AnyHbbClock& m_clock;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_statusUpdatesAllowed{false};
};

#endif
