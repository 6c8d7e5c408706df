// UpdateMonitorLink: the control task's over-air update monitor. It owns the software update
// subsystem's UpdateMonitor, drives it as the task's AnyUpdateMonitor, and turns its reports into
// the task's messages: a search's progress becomes UpdateFinderMessage (9), an update announced on
// the watched multiplex UpdateMonitorMessage (15). It also answers whether the terrestrial tuner
// is enabled.
//
// The reports arrive on tuner, NIT hub and download engine threads and are only posted.
#ifndef IVRA_UPDATEMONITORLINK_H
#define IVRA_UPDATEMONITORLINK_H

#include "ivra/AnyUpdateMonitor.h"
#include "update/AnyUpdateMonitorSink.h"
#include "update/UpdateMonitor.h"

#include <functional>

class AnyMessage;

class UpdateMonitorLink : public AnyUpdateMonitor, public AnyUpdateMonitorSink {
public:
    // Where the messages go: true when taken (the control task's postMessage); a message not
    // taken is deleted.
    using Poster = std::function<bool(AnyMessage*)>;

    UpdateMonitorLink(const ServiceList& services, Poster poster);

    // Registers the monitor with the host functions; true.
    bool initialise() { return m_monitor.initialise(); }

    void startMonitoring(AnyTuner& tuner, unsigned tunerId) override { m_monitor.startMonitoring(tuner, tunerId); }
    bool startOadScan(const ServiceList& list, AnyTuner& tuner, unsigned tunerIndex, NITHub& nitHub, CountryCode country,
                      unsigned pid, unsigned long options) override;
    void stopOadScan() override { m_monitor.stopOadScan(); }
    bool isOadScanInProgress() const override { return m_monitor.isOadScanInProgress(); }

    void postFinderReport(UpdateFinderReport report) override;
    void postAnnouncement(UpdateAnnouncement announcement) override;
    bool terrestrialTunerEnabled() override;

private:
    Poster m_poster;
    // Last: destroyed first, while the poster is still there for posts under way.
    UpdateMonitor m_monitor;
};

#endif
