// InternetMonitorInterface: the control API's face of the internet monitor
// (IVRAInternetMonitorInterface), each operation passed to the monitor.
#ifndef NETWORK_INTERNETMONITORINTERFACE_H
#define NETWORK_INTERNETMONITORINTERFACE_H

#include "ivra/IVRAInternetMonitorInterface.h"
#include "network/AnyInternetMonitor.h"

class InternetMonitorInterface : public IVRAInternetMonitorInterface {
public:
    explicit InternetMonitorInterface(AnyInternetMonitor& monitor) : m_monitor(monitor) {}
    void forceUpdate(bool speedTest) override { m_monitor.forceUpdate(speedTest); }
    void getCurrentStatus(InternetParams& out) const override { m_monitor.getCurrentStatus(out); }
    AnyInternetMonitor& monitor() { return m_monitor; }

private:
    AnyInternetMonitor& m_monitor;
};

#endif
