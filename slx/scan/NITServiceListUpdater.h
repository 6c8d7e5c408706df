// NITServiceListUpdater: while a background service list update is due, turns the service
// finder's reports into service list messages (type 2, status 1 per multiplex, status 2 at the
// end) for the control task. Attached to the finder itself (not its proxy) between start() and
// stop().
//
// Its reports run on the finder's thread inside the finder's broadcast, with the finder's
// observer lock held; the control task's thread takes that lock when it stops the updater. So
// the updater never waits for the control task's queue: it posts through postReport, which
// keeps a message that meets a full queue until the task has made room, and loses none.
#ifndef SLX_NITSERVICELISTUPDATER_H
#define SLX_NITSERVICELISTUPDATER_H

#include "slx/servicelist/AnyServiceFinderObserver.h"

#include <atomic>

class AnyScanReportPoster;
class AnyServiceFinder;

class NITServiceListUpdater : public AnyServiceFinderObserver {
public:
    NITServiceListUpdater(AnyServiceFinder& finder, AnyScanReportPoster& controlTask)
        : m_finder(finder), m_controlTask(controlTask), m_active(false) {}

    // Attaches to the finder and becomes active; true.
    bool start();
    // Detaches and becomes inactive.
    void stop();
    bool isActive() const { return m_active.load(); }

    void foundServices(int tuner, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                       const UString& networkName) override;
    void foundNoServices(int tuner, const TransportStreamAddress& address) override;
    void findComplete() override;

private:
    // Whether a multiplex's report is wanted: active, an update from the NIT is due and its end
    // has not been reported.
    bool wantsChannelReports();

    AnyServiceFinder& m_finder;
    AnyScanReportPoster& m_controlTask;
    std::atomic<bool> m_active;
};

#endif
