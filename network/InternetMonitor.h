// InternetMonitor: the receiver's view of its internet connection: whether an interface is
// enabled, its link up, an IP address set and the internet reachable, with the kind of device
// whose settings changed last. Its thread "Internet Connection Monitor" checks every 15 minutes,
// at once when forced and after every real change of IP settings, and tells its observers (the
// control task) when the state changes or a check was forced. It also carries the four log posts
// to the porting layer; the pass-through checks run on the caller's thread.
//
// The queue holds one message: a forced check or a log post that finds the thread busy with
// another is dropped.
//
// Locks: the monitor's mutex is held for a whole check (connection and speed tests included)
// while observers are told, and by attach and detach; the status and the test parameters have a
// lock of their own, held only to copy them, so that asking for the status never waits for a
// check.
#ifndef NETWORK_INTERNETMONITOR_H
#define NETWORK_INTERNETMONITOR_H

#include "ivra/AnyIPSettingsListener.h"
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IPParams.h"
#include "network/AnyInternetIF.h"
#include "network/AnyInternetMonitor.h"
#include "network/AnyIPInfoIF.h"
#include "network/InternetMonitorEventsNotifier.h"
#include "utilities/Active.h"
#include "utilities/MessageQueue.h"
#include "utilities/ZidadMutex.h"

#include <mutex>

class InternetMonitor : public AnyInternetMonitor,
                        public AnyInternetMonitorEventsNotifier,
                        public AnyIPSettingsListener,
                        public Active {
public:
    enum : int {
        PERIOD_MS = 900000,
        TEST_TIMEOUT_S = 15,
        THREAD_PRIORITY = 1,
        THREAD_STACK = 1024,
        QUEUE_LENGTH = 1
    };
    enum : uint32_t { TYPE_NONE = 0, TYPE_WIRED = 1, TYPE_WIFI = 2, TYPE_WIFI_DIRECT = 3 };
    static const char* const kDefaultUserAgent;

    // The default test URLs are on the porting layer's portal service as it is at construction.
    InternetMonitor(AnyInternetIF& internet, AnyIPInfoIF& ipInfo);
    ~InternetMonitor() override;

    // Queue, mutex, registration with the publisher and the thread; whatever the result the test
    // parameters become the defaults.
    bool initialise(AnyIPSettingsPublisher& publisher);

    void forceUpdate(bool speedTest) override;
    void getCurrentStatus(InternetParams& out) const override;
    bool setSpeedTestParams(const quolt::String& url, const quolt::String& userAgent) override;
    bool setInternetConnectionTestParams(const quolt::String& url, const quolt::String& userAgent) override;
    void getDefaultUserAgent(quolt::String& out) const override { out = m_defaultUserAgent; }
    void getDefaultSpeedTestUrl(quolt::String& out) const override { out = m_defaultSpeedTestUrl; }
    void getDefaultConnectionTestUrl(quolt::String& out) const override { out = m_defaultConnectionTestUrl; }
    int getNetworkTimeOffset() override { return m_internet.getNetworkTimeOffset(); }
    void postConnectivityLog(UString& text) override;
    bool checkInternetConnection(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const override {
        return m_internet.checkInternetConnection(url, timeout, userAgent);
    }
    int doSpeedTest(const quolt::String& url, unsigned int timeout, const quolt::String& userAgent) const override {
        return m_internet.doSpeedTest(url, timeout, userAgent);
    }
    bool isLinkUp() const override { return m_ipInfo.isLinkUp(); }
    bool isIPSet() const override { return m_ipInfo.isIPSet(); }
    bool isInterfaceEnabled() const override { return m_ipInfo.isInterfaceEnabled(); }
    void postChannelInfoLog(UString& text) override;
    void postPortalUrlLog(UString& text) override;
    void postExtendedTvLog(UString& text) override;

    bool attach(AnyInternetMonitorEventsObserver& observer) override;
    bool detach(AnyInternetMonitorEventsObserver& observer) override;

    // A real change of a device's settings forces a check without speed test.
    void ipSettingsUpdated(const IPParams& settings) override;

    // For tests on a held clock: ends the thread's current 15-minute wait as if it had run out
    // (a periodic check, observers told only of a change); false when the queue is full.
    bool expirePeriodicWait();
    // How many checks the thread has finished (for tests that wait for one).
    unsigned checksDone() const;

private:
    void threadMain() override;
    void updateStatus(bool forceNotify);
    void post(int type, const UString* text);

    AnyInternetIF& m_internet;
    AnyIPInfoIF& m_ipInfo;
    InternetParams m_status;
    InternetMonitorEventsNotifier m_observers;
    AnyIPSettingsPublisher* m_publisher;
    ZidadMutex m_mutex;
    MessageQueue m_queue;
    quolt::String m_speedTestUrl;
    quolt::String m_connectionTestUrl;
    quolt::String m_testUserAgent;
    IPParams m_lastSettings[3];
    quolt::String m_defaultSpeedTestUrl;
    quolt::String m_defaultUserAgent;
    quolt::String m_defaultConnectionTestUrl;
    bool m_speedTestRequested;
    uint32_t m_activeDevice;
    // Guards the status, the test parameters, the speed-test request and the check count.
    mutable std::mutex m_stateLock;
    unsigned m_checksDone;
};

#endif
