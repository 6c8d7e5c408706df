// The customer data provider over the customer table of the test's root folder: the device's MAC
// address in both places of a user agent, and the null provider's empty values while no customer
// id is stored; the agents (which carry the MAC) are not written out at each ask; the portal's
// address loaded again on one thread while another reads the agents gives that one whole agents.
#include "app/CustomerDataProvider.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "tests/app/PreferencesControl.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

class MacChanger : public IVRAIPSettingsChangerInterface {
public:
    bool startDevice(IPDevice) override { return true; }
    bool ipStatic(const IPParams&) override { return true; }
    bool ipDynamic(IPDevice) override { return true; }
    bool ipDynamic(IPDevice, const IPParams&) override { return true; }
    bool ipDisable(IPDevice) override { return true; }
    bool stopDevice(IPDevice) override { return true; }
    bool isDeviceAlive(IPDevice) override { return true; }
    const IPParams* getIPSettings(IPDevice) const override { return nullptr; }
    int getNumberOfDevices() const override { return 1; }
    bool getMACAddress(IPDevice device, quolt::String& out) const override {
        if (device != 0 || !answers) return false;
        // Alternating: every other ask a second address.
        out = alternate && (asks++ % 2) != 0 ? "00:1A:2B:3C:4D:5F" : "00:1A:2B:3C:4D:5E";
        return true;
    }
    std::atomic<bool> answers{true};
    std::atomic<bool> alternate{false};
    mutable std::atomic<unsigned> asks{0};
};

void writeTable() {
    mkdir(quoltRootPath("/root").c_str(), 0755);
    std::ofstream(quoltRootPath("/root/customers.cfg"))
        << "[CID] 42\n[PORTAL] http://portal.example.org/\n[PORTAL_UA] Portal/1.0 ({MAC_ADDR}; id {MAC_ADDR})\n"
           "[CERTIFICATE] brand.p12\n[IPLAYER_UA] Catchup {MAC_ADDR}\n";
}

// The table written, the MAC changer, and preferences holding customer 42.
class CustomerDataProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeTable();
        preferences.setCustomerId(42);
    }
    MacChanger changer;
    apptest::PreferencesControl control;
    UserPreferences preferences{control.facade};
};

TEST_F(CustomerDataProviderTest, theMacAddressGoesInEveryPlaceOfTheUserAgents) {
    {
        CustomerDataProvider provider(&changer, preferences);
        ASSERT_TRUE(provider.init());
        EXPECT_EQ(&provider, &getCustomerDataProvider());
        EXPECT_STREQ("Portal/1.0 (00:1A:2B:3C:4D:5E; id 00:1A:2B:3C:4D:5E)", provider.getPortalUserAgent().charArray());
        EXPECT_STREQ("Catchup 00:1A:2B:3C:4D:5E", provider.getIPlayerUserAgent().charArray());
        EXPECT_STREQ("http://portal.example.org/", provider.getPortalAddress().charArray());
        EXPECT_STREQ("brand.p12", provider.getIPlayerCertificateFilename().charArray());
        // Without the MAC address a reload changes nothing.
        changer.answers = false;
        EXPECT_FALSE(provider.load());
        EXPECT_STREQ("Catchup 00:1A:2B:3C:4D:5E", provider.getIPlayerUserAgent().charArray());
    }
    EXPECT_STREQ("", getCustomerDataProvider().getPortalUserAgent().charArray());
}

TEST_F(CustomerDataProviderTest, withoutAStoredCustomerIdTheNullProviderAnswersEmptyTexts) {
    preferences.clearCustomerId();
    CustomerDataProvider provider(&changer, preferences);
    EXPECT_FALSE(provider.init());
    AnyCustomerDataProvider& current = getCustomerDataProvider();
    EXPECT_NE(static_cast<AnyCustomerDataProvider*>(&provider), &current);
    EXPECT_STREQ("", current.getPortalAddress().charArray());
    EXPECT_STREQ("", current.getIPlayerCertificateFilename().charArray());
    EXPECT_STREQ("", current.getPortalUserAgent().charArray());
    EXPECT_STREQ("", current.getIPlayerUserAgent().charArray());
}

TEST_F(CustomerDataProviderTest, theAgentsAreNotWrittenToStandardOutput) {
    CustomerDataProvider provider(&changer, preferences);
    ASSERT_TRUE(provider.load());
    testing::internal::CaptureStdout();
    provider.getPortalUserAgent();
    provider.getIPlayerUserAgent();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

// The browser's thread reads the agents while the UI thread's portal start loads the entry again
// (here with a MAC address that changes at every load): every agent read is whole, of one load.
TEST_F(CustomerDataProviderTest, aReloadBesideAReaderGivesItWholeAgents) {
    CustomerDataProvider provider(&changer, preferences);
    ASSERT_TRUE(provider.load());
    changer.alternate = true;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        const std::string first = "Portal/1.0 (00:1A:2B:3C:4D:5E; id 00:1A:2B:3C:4D:5E)";
        const std::string second = "Portal/1.0 (00:1A:2B:3C:4D:5F; id 00:1A:2B:3C:4D:5F)";
        while (!done) {
            const std::string agent = provider.getPortalUserAgent().charArray();
            if (agent != first && agent != second) ++torn;
        }
    });
    for (int i = 0; i < 2000; ++i) EXPECT_STREQ("http://portal.example.org/", provider.getPortalAddress().charArray());
    done = true;
    reader.join();
    EXPECT_EQ(0, torn.load());
}

}  // namespace
