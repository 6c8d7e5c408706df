// The IP settings monitor's event path without a network: porting-layer records handed to the
// monitor as the porting layer's thread hands them, turned into IPParams on the call-back
// monitor's thread and published to listeners registered early or late.
#include "network/IPSettingsMonitor.h"

#include "network/IPSettingsPublisher.h"
#include "utilities/CallbackMonitor.h"
#include "utilities/QuoltNetAddress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Feeds hand-made ZAZ_IPParams records to an IPSettingsMonitor and checks the IPParams that an
// IPSettingsPublisher gives out for them. The fixture joins a CallbackMonitor, the publisher and
// the monitor. event() pushes a record in at the static call-back, and a listener registered with
// the publisher collects the result on another thread, so a test waits for the n-th record before
// it reads it. Other tests call the monitor directly for its refusals, send it wireless events, or
// try init on bare objects.
class RecordingListener : public AnyIPSettingsListener {
public:
    // Runs on the publishing thread while the test thread reads, so the copy is stored under the
    // lock.
    void ipSettingsUpdated(const IPParams& params) override {
        std::lock_guard<std::mutex> hold(m_lock);
        received.push_back(params);
        m_changed.notify_all();
    }
    // Waits (at most 20 s) for the n-th record.
    bool waitFor(size_t n) {
        std::unique_lock<std::mutex> hold(m_lock);
        // The condition is tested before sleeping, so a record that came earlier is not missed.
        // More than n records satisfy it too, so a test that needs an exact number checks count()
        // afterwards.
        return m_changed.wait_for(hold, std::chrono::seconds(20), [&] { return received.size() >= n; });
    }
    size_t count() {
        std::lock_guard<std::mutex> hold(m_lock);
        return received.size();
    }
    // Returns a copy, because a later push_back may move the stored records. An index not yet
    // filled throws, so waitFor(i + 1) comes first.
    IPParams at(size_t i) {
        std::lock_guard<std::mutex> hold(m_lock);
        return received.at(i);
    }
    std::vector<IPParams> received;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
};

ZAZ_IPParams record(const char* name, int link, int state, const char* address) {
    // Zeroing first keeps each text terminated: strncpy may fill all but the last byte of a field,
    // and that byte stays 0.
    ZAZ_IPParams r = {};
    r.link = link;
    r.state = state;
    strncpy(r.ipAddress, address, sizeof r.ipAddress - 1);
    strncpy(r.netmask, "255.255.255.0", sizeof r.netmask - 1);
    strncpy(r.gateway, "10.1.2.1", sizeof r.gateway - 1);
    strncpy(r.broadcast, "10.1.2.255", sizeof r.broadcast - 1);
    strncpy(r.nameServer1, "10.1.2.53", sizeof r.nameServer1 - 1);
    strncpy(r.nameServer2, "9.9.9.9", sizeof r.nameServer2 - 1);
    strncpy(r.interfaceName, name, sizeof r.interfaceName - 1);
    return r;
}

// A text that cannot be parsed fails the test, so the table below calls this only for rows marked
// as parsed.
unsigned address(const char* text) {
    unsigned value = 0;
    EXPECT_TRUE(quolt_aton(text, &value)) << text;
    return value;
}

class IPSettingsMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_callbacks.initialise("IPMonitor", 16, 8192, 1));
        m_monitor.reset(new IPSettingsMonitor(m_callbacks));
        ASSERT_TRUE(m_publisher.initialize());
        ASSERT_TRUE(m_monitor->init(m_publisher));
        // Run last, once the monitor has its publisher, so that no record is handled before there
        // is somewhere to publish it.
        ASSERT_TRUE(m_callbacks.run());
    }
    void TearDown() override { m_monitor.reset(); }

    // An event as the porting layer's thread gives it: through the plain call-back.
    void event(const ZAZ_IPParams& r) {
        // The monitor has further bases (AnyWiFiEventObserver is one), so the listener part can
        // lie at another address than the object: the cast hands over the right one. The record is
        // often a temporary that ends with the calling statement, so the monitor has to take what
        // it needs during this call.
        IPSettingsMonitor::ipEventCallback(static_cast<AnyZazIPEventListener*>(m_monitor.get()), &r);
    }

    // Declared before m_monitor and so destroyed after it, since the monitor is built on this
    // object.
    CallbackMonitor m_callbacks;
    IPSettingsPublisher m_publisher;
    std::unique_ptr<IPSettingsMonitor> m_monitor;
};

TEST_F(IPSettingsMonitorTest, EventsBecomeTheDevicesSettingsAndArePublished) {
    RecordingListener early;
    ASSERT_TRUE(m_publisher.registerListener(&early));
    EXPECT_EQ(0u, early.count());  // nothing before the first event
    // A second registration is refused; otherwise the listener would get each event twice and the
    // counts below would be off.
    EXPECT_FALSE(m_publisher.registerListener(&early));

    // The state alone picks the configuration: a DHCP record stays IP_DYNAMIC even when its
    // address is unreadable, and a DOWN record keeps its address. State 5 matches none of the
    // named ones and gives IP_NOT_CONFIGURED. The last three addresses all end as 0.
    const struct {
        int state;
        const char* address;
        uint32_t configuration;
        bool parsed;
    } cases[] = {
        {ZAZ_IP_STATE_STATIC, "10.1.2.3", IP_STATIC, true},
        {ZAZ_IP_STATE_DOWN, "10.1.2.3", IP_DISABLED, true},
        {ZAZ_IP_STATE_DHCP, "10.1.2.4", IP_DYNAMIC, true},
        {5, "10.1.2.3", IP_NOT_CONFIGURED, true},
        {ZAZ_IP_STATE_DHCP, "0.0.0.0", IP_DYNAMIC, false},
        {ZAZ_IP_STATE_DHCP, "10.1.2", IP_DYNAMIC, false},
        {ZAZ_IP_STATE_DHCP, "not an address", IP_DYNAMIC, false},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        event(record("eth0", 1, c.state, c.address));
        // Waiting after each event ties record n - 1 to this row.
        ASSERT_TRUE(early.waitFor(++n));
        IPParams got = early.at(n - 1);
        EXPECT_EQ(0u, got.device);
        // The status follows the record's link field: 1 here, and 0 for the event with link 0
        // further down.
        EXPECT_EQ(1u, got.status);
        EXPECT_EQ(c.configuration, got.configuration);
        EXPECT_EQ(c.parsed ? address(c.address) : 0u, got.ipAddress);
        EXPECT_EQ(address("255.255.255.0"), got.subnetMask);
        EXPECT_EQ(address("10.1.2.1"), got.defaultGateway);
        EXPECT_EQ(address("10.1.2.255"), got.broadcastAddress);
        EXPECT_EQ(address("10.1.2.53"), got.dnsServer1);
        EXPECT_EQ(address("9.9.9.9"), got.dnsServer2);
        EXPECT_STREQ("eth0", got.interfaceText);
        EXPECT_EQ(2u, got.dynamicParametersMode);
    }
    // The changer's view is the last event's.
    EXPECT_EQ(0u, m_monitor->getIPSettings(0)->ipAddress);
    // An interface no device owns is dropped; a late listener gets the last settings at once.
    event(record("eth7", 0, ZAZ_IP_STATE_DOWN, "10.9.9.9"));
    // This event shows that eth7 was dropped. The seven rows leave n at 7, so this must be the
    // eighth record; had eth7 been published, either the count or the address the late listener
    // gets would differ.
    event(record("eth0", 0, ZAZ_IP_STATE_STATIC, "10.1.2.9"));
    ASSERT_TRUE(early.waitFor(++n));
    RecordingListener late;
    ASSERT_TRUE(m_publisher.registerListener(&late));
    ASSERT_EQ(1u, late.count());
    EXPECT_EQ(address("10.1.2.9"), late.at(0).ipAddress);
    EXPECT_EQ(0u, late.at(0).status);
    EXPECT_EQ(n, early.count());  // each listener once per event
    // The listeners live on this test's stack and the publisher outlives them, so both are taken
    // off before the test returns.
    EXPECT_TRUE(m_publisher.deregisterListener(&late));
    EXPECT_FALSE(m_publisher.deregisterListener(&late));
    EXPECT_TRUE(m_publisher.deregisterListener(&early));
}

TEST_F(IPSettingsMonitorTest, UnknownDevicesAndDevicesNotStartedRefuse) {
    EXPECT_EQ(1, m_monitor->getNumberOfDevices());
    // The unknown index 1 gives device 0's own pointer, not null.
    EXPECT_EQ(m_monitor->getIPSettings(0), m_monitor->getIPSettings(1));
    EXPECT_EQ(IP_NOT_CONFIGURED, m_monitor->getIPSettings(0)->configuration);
    EXPECT_FALSE(m_monitor->startDevice(1));
    IPParams params;
    params.device = 0;
    // Device 0 exists, but startDevice(0) was not called, and that is enough for these calls to be
    // refused.
    EXPECT_FALSE(m_monitor->ipStatic(params));
    EXPECT_FALSE(m_monitor->ipDynamic(0));
    EXPECT_FALSE(m_monitor->ipDisable(0));
    EXPECT_FALSE(m_monitor->stopDevice(0));
    EXPECT_FALSE(m_monitor->isDeviceAlive(0));
    // Starts with text in it, to show that a failed query empties the string instead of leaving
    // the old value.
    quolt::String mac("x");
    EXPECT_FALSE(m_monitor->getMACAddress(0, mac));
    EXPECT_TRUE(mac.isEmpty());
    EXPECT_NE(nullptr, m_monitor->getDevice("eth0"));
    EXPECT_EQ(nullptr, m_monitor->getDevice("eth1"));
    IPRequest none;
    none.type = 9;
    EXPECT_TRUE(m_monitor->setConfiguration(none));
    // Only the device changes between the two requests, so it is the device that gets the second
    // one refused.
    none.params.device = 2;
    EXPECT_FALSE(m_monitor->setConfiguration(none));
    EXPECT_TRUE(IPSettingsPublisher::ipAddrValid("10.0.0.1"));
    EXPECT_FALSE(IPSettingsPublisher::ipAddrValid("0.0.0.0"));
    EXPECT_FALSE(IPSettingsPublisher::ipAddrValid(""));
}

// A wireless driver's events: with only the wired device built, none has an effect: nothing is
// published (the wired device's next event is the only record) and its settings stay its own.
TEST_F(IPSettingsMonitorTest, WiFiEventsLeaveTheWiredDeviceAlone) {
    RecordingListener listener;
    ASSERT_TRUE(m_publisher.registerListener(&listener));
    AnyWiFiEventObserver& wifi = *m_monitor;
    // Ten calls for each of three types, 30 in all, and two dongle events after them, go in before
    // the wired event that the test waits for.
    for (WifiDeviceType type : {WifiDeviceType(WIFI_DEVICE), WifiDeviceType(WIFI_DIRECT_DEVICE), WifiDeviceType(7)}) {
        wifi.linkStatusChangedEvent(type, WIFI_LINK_UP);
        wifi.linkStatusChangedEvent(type, WIFI_LINK_DOWN);
        wifi.authorizationFailed(type);
        wifi.scanApCompleted(type);
        wifi.wpsFailed(type);
        wifi.wpsTimeout(type);
        wifi.wpsSuccess(type);
        wifi.wpsShowPin(type);
        wifi.wpsEnterPin(type);
        wifi.wpsAskPbc(type);
    }
    wifi.dongleUnplugged();
    wifi.dongleDetected();
    event(record("eth0", 1, ZAZ_IP_STATE_STATIC, "10.1.2.3"));
    ASSERT_TRUE(listener.waitFor(1));
    EXPECT_EQ(1u, listener.count());
    EXPECT_EQ(0u, listener.at(0).device);
    EXPECT_EQ(address("10.1.2.3"), m_monitor->getIPSettings(0)->ipAddress);
    EXPECT_TRUE(m_publisher.deregisterListener(&listener));
}

// Works without the fixture: the call-back monitor is neither initialised nor run, and the first
// init still succeeds.
TEST(IPSettingsMonitorStart, AMonitorWhoseInitFailedStartsNothing) {
    CallbackMonitor callbacks;
    IPSettingsMonitor monitor(callbacks);
    IPSettingsPublisher publisher;
    ASSERT_TRUE(monitor.init(publisher));
    EXPECT_FALSE(monitor.init(publisher));  // a second init fails
    IPSettingsMonitor other(callbacks);
    EXPECT_FALSE(other.startDevice(0));  // never initialised
    EXPECT_FALSE(publisher.registerListener(nullptr));
}

}  // namespace
