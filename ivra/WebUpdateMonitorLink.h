// WebUpdateMonitorLink: the control task's internet update monitor. It owns the software update
// subsystem's WebUpdateMonitor, drives it as the task's AnyWebUpdateMonitor, and turns its
// reports into the task's messages: a search's progress becomes WebUpdateFinderMessage (40), an
// update a server announces WebUpdateMonitorMessage (41). It
// also gives the update's applicability check the receiver's country (its two-letter code).
//
// The reports arrive on the internet download engine's thread and are only posted.
#ifndef IVRA_WEBUPDATEMONITORLINK_H
#define IVRA_WEBUPDATEMONITORLINK_H

#include "ivra/AnyWebUpdateMonitor.h"
#include "update/AnyWebUpdateMonitorSink.h"
#include "update/WebUpdateMonitor.h"

class IVRAControlTask;

class WebUpdateMonitorLink : public AnyWebUpdateMonitor, public AnyWebUpdateMonitorSink {
public:
    explicit WebUpdateMonitorLink(IVRAControlTask& task);
    ~WebUpdateMonitorLink() override;

    // Registers the monitor and the country source; true.
    bool initialise();

    bool startWebScan(WebUpdateTriggerType trigger, WebSearchType type) override;
    void stopWebScan() override { m_monitor.stopWebScan(); }
    bool isWebScanInProgress() const override { return m_monitor.isWebScanInProgress(); }
    bool isAnyWebUpdateServerAvailable() const override { return m_monitor.isAnyWebUpdateServerAvailable(); }
    bool isWebAutoUpdateSuccess() const override { return m_monitor.isWebAutoUpdateSuccess(); }
    void clearWebAutoUpdateSuccessFlag() override { m_monitor.clearWebAutoUpdateSuccessFlag(); }

    void postFinderReport(WebUpdateFinderReport report) override;
    void postAnnouncement(WebUpdateAnnouncement announcement) override;

private:
    static const char* countryCode();

    IVRAControlTask& m_task;
    WebUpdateMonitor m_monitor;
};

#endif
