// KalvScanListener: remembers when the last scan finished, as the middleware's monotonic
// millisecond count at that moment (0 until a scan finishes); the other scan reports change
// nothing. Where the viewer's channel list follows the scans (a list registered with the control
// task, which merges, numbers and stores each scan on a thread of its own after the report), the
// time is given only once that list has taken the scan in (its next change notice): a test tool
// that waits for the time and then reads the list or selects by channel number meets the scan's
// list, not the one before it. Told on the control task's thread (the scan report) and the list
// writer's (the change notice, which waits for the control task's lock and so comes after the
// report); read on a console thread.
#ifndef DIAGNOSTICS_KALVSCANLISTENER_H
#define DIAGNOSTICS_KALVSCANLISTENER_H

#include "slx/servicelist/AnyScanListener.h"
#include "slx/servicelist/AnyServiceListObserver.h"
#include "utilities/DateTime.h"

#include <atomic>
#include <mutex>

class IVRAControlTask;

class KalvScanListener : public AnyScanListener, public AnyServiceListObserver {
public:
    KalvScanListener() : m_lastScan(0) {}

    // The control task whose registered list, when it has one at a scan's end, the time waits
    // for; without one (or before this is called) the time is taken at the report.
    void followListOf(const IVRAControlTask* task) { m_task.store(task); }

    void scanChannelStarted(const RFChannelDetails&) override {}
    void scanChannelFinished(const ChannelServices&, bool) override {}
    void scanAborted() override {}
    void scanFinished() override;
    void scanFailed() override {}

    void serviceListChanged() override;

    DateTime lastScan() const { return DateTime(m_lastScan.load()); }

private:
    std::atomic<const IVRAControlTask*> m_task{nullptr};
    std::atomic<unsigned> m_lastScan;
    std::mutex m_lock;
    // A finished scan the list has not yet taken in, and its time.
    bool m_pending = false;
    unsigned m_pendingTime = 0;
};

#endif
