// The download engines' host functions: the applicability check with the receiver's country, the
// key record, the expected signatures, and a download the porting layer refuses.
#include "UpdateTestSupport.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_tulve.h"
#include "update/DiruCompatibilityHost.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "update/DiruSoftwareUpdate.h"
#include "update/DiruTulve.h"
#include "update/DiruZephrin.h"

namespace hostfunctionstest {

const char* s_country = nullptr;
const char* country() { return s_country; }

class HostFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile.builder().setText("Oad/Oui", "Id", "0009E5");
        m_profile.builder().setText("Oad/DcfName", "Name", "quolt_box.dcf");
        m_profile.attach();
        DIRU_SoftwareUpdateSetCountrySource(&country);
    }
    void TearDown() override {
        DIRU_SoftwareUpdateSetCountrySource(nullptr);
        SoftwareProfile::detach();
    }
    SoftwareProfile m_profile;
};

TEST_F(HostFunctions, ApplicabilityByKindAndCountry) {
    const char* countries[] = {"gb", "ie"};
    DIRU_SoftwareUpdateDescription description{};
    description.oui = 0x0009E5;
    description.version = 298;
    struct Case {
        const char* name;
        unsigned kind;
        const char* receiverCountry;
        unsigned countryCount;
        uint32_t oui;
        bool applies;
    };
    const Case cases[] = {
        {"kind 2, no countries", 2, "fr", 0, 0x0009E5, true},
        {"kind 3 never", 3, "ie", 0, 0x0009E5, false},
        {"Ireland", 2, "ie", 2, 0x0009E5, true},
        {"France", 2, "fr", 2, 0x0009E5, false},
        {"a country only in capitals", 2, "IE", 2, 0x0009E5, false},
        {"no country known", 2, nullptr, 2, 0x0009E5, false},
        {"Ireland, another maker", 2, "ie", 2, 0x0009E6, false},
    };
    for (const Case& c : cases) {
        s_country = c.receiverCountry;
        description.countries = countries;
        description.countryCount = c.countryCount;
        description.oui = c.oui;
        EXPECT_EQ(c.applies, DIRU_SoftwareUpdateIsDescriptionApplicable(c.kind, &description, false, false)) << c.name;
    }
    EXPECT_FALSE(DIRU_SoftwareUpdateIsDescriptionApplicable(2, nullptr, false, false));
}

// A version beyond the porting layer's 16 bits is not taken for "any version": with a version
// range bound it stays above the running version.
// The compatibility check of an enhanced SSU carousel's messages asks for the receiver's model in
// a software description; that of a simple one does not. The receiver's model is 0 here.
TEST_F(HostFunctions, AnEnhancedCarouselsSoftwareDescriptionMustNameTheReceiversModel) {
    struct Case {
        bool enhanced;
        unsigned model;
        bool applies;
    } cases[] = {{false, 5, true}, {true, 5, false}, {true, 0, true}};
    for (const Case& c : cases) {
        DiruCompatibilityHost host(c.enhanced);
        EXPECT_EQ(c.enhanced, host.enhancedSsuEnabled());
        EXPECT_EQ(c.applies, host.isDescriptionApplicable(2, 0x0009E5, c.model, 298, host.enhancedSsuEnabled()))
            << "enhanced " << c.enhanced << ", model " << c.model;
    }
}

TEST_F(HostFunctions, LargeNumbersSaturate) {
    DIRU_SoftwareUpdateDescription description{};
    description.oui = 0x0009E5;
    description.version = 298;
    description.versionRangeMin = 0x10000;  // would wrap to 0, no bound
    EXPECT_FALSE(DIRU_SoftwareUpdateIsDescriptionApplicable(2, &description, false, false));
}

TEST_F(HostFunctions, KeysAndSignatures) {
    EXPECT_EQ(1, DIRU_ZephrinGetKey(1, nullptr));
    DIRU_ZephrinKey key{};
    EXPECT_EQ(1, DIRU_ZephrinGetKey(1, &key));
    EXPECT_EQ(1u, DIRU_ZephrinGetExpectedNumberOfSignatures());
    ASSERT_TRUE(updatetest::makeKey("maker", 7, 3));
    ASSERT_EQ(0, DIRU_ZephrinGetKey(7, &key));
    EXPECT_EQ(256u, key.length);
    EXPECT_EQ(1, key.valid);
    EXPECT_EQ(3u, key.authority);
    EXPECT_EQ(0, DIRU_ZephrinInvalidateKeys(7));
    EXPECT_STREQ("/0009E5/quolt_box.dcf", DIRU_ZephrinGetDCFName());
}

TEST_F(HostFunctions, RefusedDownloadKeepsItsError) {
    zaz_fs_set_initialised(true);
    zaz_tulve_reset();
    int error = 0;
    EXPECT_EQ(nullptr, DIRU_TulveDownload(0, "/0009E5/quolt_box.dcf", &error, nullptr));
    EXPECT_EQ(1, error);
    error = 5;
    EXPECT_EQ(nullptr, DIRU_TulveDownload(0, nullptr, &error, nullptr));
    EXPECT_EQ(5, error);
    EXPECT_EQ(0, DIRU_TulveDeleteDownloadedFile(nullptr));
    zaz_fs_set_initialised(false);
}

}  // namespace hostfunctionstest
