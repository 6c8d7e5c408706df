// InternetMonitorInterface: the control API's face of the internet monitor
// (IVRAInternetMonitorInterface), each operation passed to the monitor.
#ifndef NETWORK_INTERNETMONITORINTERFACE_H
#define NETWORK_INTERNETMONITORINTERFACE_H

#include "ivra/IVRAInternetMonitorInterface.h"
#include "network/AnyInternetMonitor.h"

// Holds a reference and no state of its own, so each answer is the monitor's at the moment of the
// call. The monitor must outlive this object.
class InternetMonitorInterface : public IVRAInternetMonitorInterface {
public:
    explicit InternetMonitorInterface(AnyInternetMonitor& monitor) : m_monitor(monitor) {}
    // With InternetMonitor behind it this queues the check and returns; the outcome shows later in
    // getCurrentStatus.
    void forceUpdate(bool speedTest) override { m_monitor.forceUpdate(speedTest); }
    // Copies the status stored by the last check that changed it, without starting a new one.
    void getCurrentStatus(InternetParams& out) const override { m_monitor.getCurrentStatus(out); }
    bool setSpeedTestParams(const quolt::String& url, const quolt::String& userAgent) override {
        return m_monitor.setSpeedTestParams(url, userAgent);
    }
    bool setInternetConnectionTestParams(const quolt::String& url, const quolt::String& userAgent) override {
        return m_monitor.setInternetConnectionTestParams(url, userAgent);
    }
    void getDefaultUserAgent(quolt::String& out) const override { m_monitor.getDefaultUserAgent(out); }
    void getDefaultSpeedTestUrl(quolt::String& out) const override { m_monitor.getDefaultSpeedTestUrl(out); }
    void getDefaultConnectionTestUrl(quolt::String& out) const override { m_monitor.getDefaultConnectionTestUrl(out); }
    int getNetworkTimeOffset() override { return m_monitor.getNetworkTimeOffset(); }
    // Runs the test on the calling thread and leaves the stored status as it is, as does
    // doSpeedTest.
    bool checkInternetConnection(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const override {
        return m_monitor.checkInternetConnection(url, timeout, userAgent);
    }
    int doSpeedTest(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const override {
        return m_monitor.doSpeedTest(url, timeout, userAgent);
    }
    // This and the next two ask the device directly, so they can differ from getCurrentStatus
    // until the next check.
    bool isLinkUp() const override { return m_monitor.isLinkUp(); }
    bool isIPSet() const override { return m_monitor.isIPSet(); }
    bool isInterfaceEnabled() const override { return m_monitor.isInterfaceEnabled(); }
    AnyInternetMonitor& monitor() { return m_monitor; }

private:
    AnyInternetMonitor& m_monitor;
};

#endif
