// The customer data provider over the customer table of the test's root folder: the device's MAC
// address in both places of a user agent, and the null provider's empty values while no customer
// id is stored.
#include "app/CustomerDataProvider.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "tests/app/PreferencesControl.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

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
        out = "00:1A:2B:3C:4D:5E";
        return true;
    }
    bool answers = true;
};

void writeTable() {
    mkdir(quoltRootPath("/root").c_str(), 0755);
    std::ofstream(quoltRootPath("/root/customers.cfg"))
        << "[CID] 42\n[PORTAL] http://portal.example.org/\n[PORTAL_UA] Portal/1.0 ({MAC_ADDR}; id {MAC_ADDR})\n"
           "[CERTIFICATE] brand.p12\n[IPLAYER_UA] Catchup {MAC_ADDR}\n";
}

TEST(CustomerDataProvider, theMacAddressGoesInEveryPlaceOfTheUserAgents) {
    writeTable();
    MacChanger changer;
    apptest::PreferencesControl control;
    UserPreferences preferences(control.facade);
    preferences.setCustomerId(42);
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

TEST(CustomerDataProvider, withoutAStoredCustomerIdTheNullProviderAnswersEmptyTexts) {
    writeTable();
    MacChanger changer;
    apptest::PreferencesControl control;
    UserPreferences preferences(control.facade);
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

}  // namespace
