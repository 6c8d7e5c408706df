// The accessors' special rules: composed paths, gates, mappings, caches and the customer.
#include "profile/ProfileAccessors.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills small hardware and software profile images in memory, attaches them and compares the
// Profile_ accessors' answers with what the keys should give. A test sets its keys first and
// attaches afterwards, because an attached image holds only what the builder had when build() ran.
// The order of the calls matters as well, since many accessors keep their first answer. For that
// reason some tests call detachAll(), which takes the profiles away and leaves the cached answers,
// while tests that loop over cases call clear() so that each case is answered from its own
// profile.
class ProfileRules : public ::testing::Test {
protected:
    // The builders keep their keys after build(), so a test can add to them and build again.
    // Setting a key a second time replaces its value, which the tuner type test relies on.
    ProfileImageBuilder hw{PROFILE_HARDWARE};
    ProfileImageBuilder sw{PROFILE_SOFTWARE};
    AttachedProfiles attached;

    // Attaches both images even when a test filled only one builder. A failed assertion here
    // leaves only this helper: the calling test goes on, already marked as failed.
    void attachBoth() {
        ASSERT_TRUE(attached.attach(hw.build()));
        ASSERT_TRUE(attached.attach(sw.build()));
    }
};

}  // namespace

// The image holds the country and nothing else, and no hardware profile is attached. Every number
// below except 13 is therefore the accessor's own default, and changing a default means changing
// it here too.
TEST_F(ProfileRules, AMinimalSoftwareProfileChangesOnlyWhatItNames) {
    sw.setNumber("Config/Country", "Country", 13);
    ASSERT_TRUE(attached.attach(sw.build()));
    EXPECT_EQ(13, Profile_GetCountry());
    EXPECT_EQ(1, Profile_GetLanguage());
    EXPECT_EQ(2, Profile_GetEpgType());
    EXPECT_EQ(8, Profile_GetEpgDayMode());
    EXPECT_EQ(1, Profile_IsLcnEnabled());
    EXPECT_EQ(1, Profile_IsHotelModeEnabled());
    EXPECT_EQ(750, Profile_GetServiceRecordSpace(1));
    EXPECT_EQ(500, Profile_GetServiceRecordSpace(0));
    EXPECT_EQ(11, Profile_GetBrightnessDefault("DTV", "Natural"));
    EXPECT_EQ(4, Profile_GetHDMINumber());
    EXPECT_EQ(77, Profile_GetCIRegPin());
}

TEST_F(ProfileRules, ACachedNumberKeepsItsFirstAnswerEvenTheDefault) {
    EXPECT_EQ(4, Profile_GetCountry());  // nothing attached yet: the default is cached
    sw.setNumber("Config/Country", "Country", 13);
    sw.setNumber("Config/AnalogSupport", "AnalogSupport", 0);
    // This first answer is the default 1. After the attach the same call gives the stored 0, while
    // the country stays at 4 although the profile now says 13.
    EXPECT_EQ(1, Profile_GetAnalogSupportEnabled());
    ASSERT_TRUE(attached.attach(sw.build()));
    EXPECT_EQ(4, Profile_GetCountry());
    EXPECT_EQ(0, Profile_GetAnalogSupportEnabled());  // not cached
}

// Goes through a missing key, a text that is too long and one that fits. Only the read that
// succeeds may fill the cache; if a failure were remembered, "DVB-T2" could not be read after the
// second attach.
TEST_F(ProfileRules, ACachedTextReadsAgainAfterAFailedRead) {
    char buffer[32] = "unchanged";
    EXPECT_FALSE(Profile_GetTunerType(buffer));
    EXPECT_STREQ("unchanged", buffer);
    hw.setText("TunerTypes", "TunerType", "an overlong tuner type name");  // 28 bytes: too long for 20
    ASSERT_TRUE(attached.attach(hw.build()));
    EXPECT_FALSE(Profile_GetTunerType(buffer));
    attached.detachAll();
    hw.setText("TunerTypes", "TunerType", "DVB-T2");
    ASSERT_TRUE(attached.attach(hw.build()));
    EXPECT_TRUE(Profile_GetTunerType(buffer));
    EXPECT_STREQ("DVB-T2", buffer);
    attached.detachAll();
    // A fresh, empty buffer, so the text found in it can only have been written by this call and
    // not left over from the last one.
    char again[32] = "";
    EXPECT_TRUE(Profile_GetTunerType(again));  // from the cache
    EXPECT_STREQ("DVB-T2", again);
}

// Unlike the tuner type, which leaves the buffer alone on failure, the board name overwrites it
// with an empty string. A caller cannot put a fallback in the buffer beforehand.
TEST_F(ProfileRules, BoardNameIsEmptiedWhenMissing) {
    char buffer[16] = "old";
    EXPECT_FALSE(Profile_GetBoardName(buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
}

// The board type "B1" turns the section into BoardConfig/B1. CI_REG_PIN is found there as 12.
// CI_RESET_PIN is missing there, and the 40 in the parent section is not used as a substitute, so
// the default 78 comes back.
TEST_F(ProfileRules, BoardControlsReadTheBoardTypeSection) {
    hw.setText("BoardConfig", "BoardType", "B1");
    hw.setNumber("BoardConfig/B1", "CI_REG_PIN", 12);
    hw.setNumber("BoardConfig", "CI_RESET_PIN", 40);  // only read when there is no board type
    attachBoth();
    EXPECT_EQ(12, Profile_GetCIRegPin());
    EXPECT_EQ(78, Profile_GetCIResetPin());
}

// The counterpart of the test above: with no BoardType stored, the same key in BoardConfig is read
// and gives 40 instead of 78.
TEST_F(ProfileRules, AMissingBoardTypeOpensBoardConfigItself) {
    hw.setNumber("BoardConfig", "CI_RESET_PIN", 40);
    attachBoth();
    EXPECT_EQ(40, Profile_GetCIResetPin());
}

// All three keys are stored as 1, so the zeros come from the name and not from a missing key. APMX
// shows that the rule reaches further than the exact name APM.
TEST_F(ProfileRules, SourcesNamedApmAreNeverSelected) {
    hw.setNumber("SourceSelection", "APM", 1);
    hw.setNumber("SourceSelection", "APMX", 1);
    hw.setNumber("SourceSelection", "HDMI1", 1);
    attachBoth();
    EXPECT_EQ(0, Profile_GetSourceSelection("APM"));
    EXPECT_EQ(0, Profile_GetSourceSelection("APMX"));
    EXPECT_EQ(1, Profile_GetSourceSelection("HDMI1"));
}

TEST_F(ProfileRules, RemoteControlCodes) {
    hw.setText("RemoteControl", "RcType", "RC1");
    hw.setNumber("RemoteControl/RC1", "KeyOne", 0x1FF);
    hw.setNumber("RemoteControl/RC1", "RC6", 5);
    hw.setNumber("RemoteControl/RC1", "IsPvr", 7);
    hw.setNumber("VirtualRemoteControl/V1", "KeyOne", 0x1FF);
    attachBoth();
    // 0x1FF is 511, and its low 8 bits are 255. The missing KeyTwo gives 255 too, so this answer
    // alone does not tell a stored code from an absent one. The virtual remote control keeps the
    // whole 511.
    EXPECT_EQ(0xFF, Profile_GetRemoteControllerCode("RC1", "KeyOne"));
    EXPECT_EQ(255, Profile_GetRemoteControllerCode("RC1", "KeyTwo"));
    EXPECT_EQ(0x1FF, Profile_GetVirtualRemoteControllerCode("V1", "KeyOne"));
    // The stored 5 is answered as 1, so this accessor gives a yes or no. The PVR type below passes
    // its stored 7 through unchanged.
    EXPECT_EQ(1, Profile_CheckRemoteControlSignalFormat("RC6"));
    EXPECT_EQ(0, Profile_CheckRemoteControlSignalFormat("NEC"));
    EXPECT_EQ(7, Profile_IsRemoteControlTypePVR());
    EXPECT_EQ(1, Profile_IsRemoteControlType3D());
}

// Two names compose the paths in turn. "K1" leads to LocalKeyThresholds/K1 for the thresholds, and
// the SensingType found there, "Touch", adds one more level for the sensing value.
TEST_F(ProfileRules, LocalKeysReadTheirTypeSections) {
    hw.setText("LocalKeyThresholds", "LocalKeyType", "K1");
    hw.setNumber("LocalKeyThresholds/K1", "LocalKey Menu ADC High", 300);
    hw.setNumber("LocalKeyThresholds/K1", "LocalKey Menu ADC Low", 200);
    hw.setText("LocalKeyThresholds/K1", "SensingType", "Touch");
    hw.setNumber("LocalKeyThresholds/K1/Touch", "Menu", 9);
    attachBoth();
    int low = 0, high = 0, sensing = 0;
    // The return value repeats the high threshold; the low one is available only through its
    // pointer.
    EXPECT_EQ(300, Profile_GetLocalKeyThreshold("Menu", &low, &high));
    EXPECT_EQ(200, low);
    EXPECT_EQ(300, high);
    EXPECT_EQ(9, Profile_GetLocalKeySensing("Menu", &sensing));
    EXPECT_EQ(9, sensing);
}

// Only one of the two numbers is stored. The other falls back to its default of 1000 by itself,
// without spoiling the stored 250, and the return value equals the second number.
TEST_F(ProfileRules, PanelTimingsReadBothNumbers) {
    hw.setNumber("PanelConfig/P1", "LvdsBacklightMiliSec", 250);
    attachBoth();
    int first = 0, second = 0;
    EXPECT_EQ(1000, Profile_GetPanelUpTimings("P1", &first, &second));
    EXPECT_EQ(250, first);
    EXPECT_EQ(1000, second);
}

// One cached number serves all tuner names. "Other" has 3 stored, but the 2 read for the first
// name is what it gets, so the name matters only on the first successful call. Compare the
// language selection, which caches by key.
TEST_F(ProfileRules, NumberOfTunersIsReadOnceForWhicheverName) {
    hw.setNumber("Tuner/DVBT2_SonyMaxlinear", "NumberOfTuners", 2);
    hw.setNumber("Tuner/Other", "NumberOfTuners", 3);
    attachBoth();
    EXPECT_EQ(2, Profile_GetNumberOfTuners("DVBT2_SonyMaxlinear"));
    EXPECT_EQ(2, Profile_GetNumberOfTuners("Other"));
}

TEST_F(ProfileRules, SpeakerNamedByText) {
    hw.setText("AudioSettings/Prescales", "DefaultSpeaker", "12Watt");
    hw.setNumber("AudioSettings/Prescales/12Watt/HDMI", "Main", 21);
    // A decoy: if the speaker name were dropped from the path, the main prescale would come out as
    // 99 instead of 21.
    hw.setNumber("AudioSettings/Prescales/HDMI", "Main", 99);
    hw.setNumber("AudioSettings/Prescales/12Watt", "TIPrescale", 150);
    attachBoth();
    char speaker[30] = "";
    EXPECT_TRUE(Profile_GetMainSpeakerPower(speaker));
    EXPECT_STREQ("12Watt", speaker);
    // Source number 2 stands for HDMI, so the section read is AudioSettings/Prescales/12Watt/HDMI.
    // The TI prescale comes from the speaker's section itself, with no source below it.
    EXPECT_EQ(21, Profile_GetMainPrescale(2));
    EXPECT_EQ(150, Profile_GetTIPrescale());
    EXPECT_EQ(192, Profile_GetTISubwPrescale());
}

// DefaultSpeaker may also be stored as a number, which is then translated to a name: 1 gives
// "6Watt" and 4 gives "SoundBox4R12Watt". The unknown 255 gives an empty name.
TEST_F(ProfileRules, SpeakerNamedByNumber) {
    struct Case { uint32_t stored; const char* name; } cases[] = {{1, "6Watt"}, {4, "SoundBox4R12Watt"}, {255, ""}};
    for (const Case& c : cases) {
        attached.clear();
        ProfileImageBuilder profile(PROFILE_HARDWARE);
        profile.setNumber("AudioSettings/Prescales", "DefaultSpeaker", c.stored);
        ASSERT_TRUE(attached.attach(profile.build()));
        // Starts as "x" so that the empty name expected for 255 proves the buffer was written.
        char speaker[30] = "x";
        Profile_GetMainSpeakerPower(speaker);
        EXPECT_STREQ(c.name, speaker) << c.stored;
    }
}

// With no DefaultSpeaker the speaker level drops out of the path, and the main prescale is read
// from Prescales/DTV. The TI prescale has no source to fall back on and reads the 8Watt section
// instead.
TEST_F(ProfileRules, WithoutASpeakerPrescalesReadTheSourceSection) {
    hw.setNumber("AudioSettings/Prescales/DTV", "Main", 33);
    hw.setNumber("AudioSettings/Prescales/8Watt", "TIPrescale", 180);
    hw.setNumber("AudioSettings/ClipLevel/DTV", "AVC_On", 5);
    hw.setNumber("AudioSettings/ClipLevel/DTV", "AVC_Off", 6);
    attachBoth();
    EXPECT_EQ(33, Profile_GetMainPrescale(0));
    EXPECT_EQ(180, Profile_GetTIPrescale());
    // 0x101 has the low byte 1 and selects AVC_On, stored as 5. 0x100 has the low byte 0 and
    // selects AVC_Off, stored as 6, although the argument as a whole is not zero.
    EXPECT_EQ(5, Profile_GetClipLevel(0, 0x101));
    EXPECT_EQ(6, Profile_GetClipLevel(0, 0x100));  // only the low 8 bits count
    EXPECT_EQ(30, Profile_GetClipLevelHPLineout(0));
}

TEST_F(ProfileRules, AmplifierClipLevelsCacheOnAndOffApart) {
    hw.setNumber("AudioSettings/ClipLevelTI", "AVC_On", 11);
    hw.setNumber("AudioSettings/ClipLevelTI", "AVC_Off", 12);
    attachBoth();
    EXPECT_EQ(11, Profile_GetTIClipLevel(1));
    EXPECT_EQ(12, Profile_GetTIClipLevel(0));
    // With the profiles gone, 11 and 12 can only come from the cache. One slot shared by both
    // states would answer the same number twice.
    attached.detachAll();
    EXPECT_EQ(11, Profile_GetTIClipLevel(1));
    EXPECT_EQ(12, Profile_GetTIClipLevel(0));
}

TEST_F(ProfileRules, SrsAndEqualizerRecords) {
    hw.setText("AudioSettings/SurroundType/SRS", "SRSGroup", "G");
    hw.setNumber("AudioSettings/SurroundType/SRS/G", "SpeakerSize", 3);
    // All 32 bits set read as -1 in the signed field, so negative levels can be stored in an
    // unsigned profile number.
    hw.setNumber("AudioSettings/SurroundType/SRS/G", "SurroundLevel", 0xFFFFFFFF);
    hw.setNumber("AudioSettings/EqualizerSettings/Movie/PEQ/Band3", "Gain", 4);
    attachBoth();
    // Both records start full of nines, so the zeros checked below prove that fields without a key
    // are written as 0 and not left as they were.
    ProfileSRSValues srs = {9, 9, 9, 9, 9, 9};
    Profile_GetSRSValues(&srs);
    EXPECT_EQ(3, srs.speakerSize);
    EXPECT_EQ(0, srs.truBassControl);
    EXPECT_EQ(-1, srs.surroundLevel);
    ProfilePeqBandValues band = {9, 9, 9, 9};
    // Mode 1 stands for Movie and 3 is the band, which together give the section Movie/PEQ/Band3.
    Profile_GetEqualizerPeqValues(1, 3, &band);
    EXPECT_EQ(4, band.gain);
    EXPECT_EQ(0, band.q);
}

TEST_F(ProfileRules, ScreenFeaturesThatDependOnTheMemoryMap) {
    // The stored values are the same in every case, so only the memory map changes the answers.
    // Map 0 forces the feature mode from 2 down to 1, and the stored dual view of 6 shows only
    // with map 4.
    struct Case { uint32_t memoryMap; uint32_t storedMode; int featureMode; int dualView; } cases[] = {
        {0, 2, 1, 0}, {1, 2, 2, 0}, {3, 2, 2, 0}, {4, 2, 2, 6},
    };
    for (const Case& c : cases) {
        attached.clear();
        ProfileImageBuilder h(PROFILE_HARDWARE);
        h.setNumber("MemoryMap", "MemoryMap", c.memoryMap);
        ProfileImageBuilder s(PROFILE_SOFTWARE);
        s.setNumber("Config/FeatureOSD", "FeatureOSD", c.storedMode);
        s.setNumber("Config/DualView", "DualViewSupport", 6);
        // Stored as 0, so that an answer of 1 cannot have come from the profile.
        s.setNumber("Config/DigitalIB", "DigitalIB", 0);
        ASSERT_TRUE(attached.attach(h.build()));
        ASSERT_TRUE(attached.attach(s.build()));
        EXPECT_EQ(c.featureMode, Profile_GetFeatureOsdMode()) << c.memoryMap;
        EXPECT_EQ(c.dualView, Profile_IsDualViewEnabled()) << c.memoryMap;
        // An ordinary customer always has the digital banner, except with the small memory map.
        EXPECT_EQ(c.memoryMap == 0 ? 0 : 1, Profile_IsDigitalIBEnabled()) << c.memoryMap;
    }
}

TEST_F(ProfileRules, IlluminatedLogoCombination) {
    // The answer adds 1 for the logo and 2 for the standby light, so both together give 3. A
    // stored value other than 0 or 1 in either key makes the whole answer 0: a logo of 1 with a
    // light of 2 gives 0, not 1.
    struct Case { uint32_t logo, led; int result; } cases[] = {
        {1, 1, 3}, {1, 0, 1}, {1, 2, 0}, {0, 1, 2}, {0, 0, 0}, {0, 3, 0}, {2, 1, 0},
    };
    for (const Case& c : cases) {
        attached.clear();
        ProfileImageBuilder s(PROFILE_SOFTWARE);
        s.setNumber("Config/ILogo", "IlluminatedLogo", c.logo);
        s.setNumber("Config/StandbyLed", "StandbyLed", c.led);
        ASSERT_TRUE(attached.attach(s.build()));
        EXPECT_EQ(c.result, Profile_IsIlluminatedLogoEnabled()) << c.logo << "," << c.led;
    }
}

// Both features are switched on while the keys they depend on are missing, so both answer 0. Once
// those keys are added, the two part ways: Ziggo is read again and becomes 1, but the custom boot
// logo stays 0.
TEST_F(ProfileRules, GatedScreenFeatures) {
    sw.setNumber("Config/BootLogo", "CustomBootLogoEnabled", 1);
    sw.setNumber("Config/FeatureOSD/FeatureOSDSettings", "ZiggoEnabled", 1);
    attachBoth();
    EXPECT_EQ(0, Profile_IsCustomBootLogoEnabled());  // no boot logo: nothing cached
    EXPECT_EQ(0, Profile_IsZiggoEnabled());
    attached.detachAll();
    // The builders still hold the keys set at the top, so only the gates have to be added before
    // the second attach.
    sw.setNumber("Config/BootLogo", "Enabled", 1);
    sw.setNumber("Config/ZiggoSupport", "ZiggoSupportDefaultValue", 1);
    attachBoth();
    EXPECT_EQ(1, Profile_IsZiggoEnabled());
    EXPECT_EQ(0, Profile_IsCustomBootLogoEnabled());  // the boot-logo switch was cached as 0
}

TEST_F(ProfileRules, PictureMappingsAndFallbacks) {
    sw.setNumber("Config/DefaultZoomMode", "DefaultZoomMode", 1);
    sw.setNumber("Config/PictureVsSourceVsMode/DTV/Dynamic", "ColourTemp", 3);
    sw.setNumber("Config/Picture/PictureMode", "USB", 4);
    sw.setNumber("Config/Picture/PictureMode", "HDMI", 2);
    sw.setNumber("Config/Sound/DBXAudioImprovement", "DBXAudioImprovement", 1);
    sw.setNumber("Config/SRSSupport", "SRSSupport", 1);
    attachBoth();
    // The stored 1 is translated to 5. Asking twice makes sure that the second answer is the
    // translated number as well.
    EXPECT_EQ(5, Profile_GetDefaultZoomMode());
    EXPECT_EQ(5, Profile_GetDefaultZoomMode());
    EXPECT_EQ(3, Profile_GetColourTempDefault("DTV", 9));  // unknown mode: "Dynamic"
    EXPECT_EQ(0, Profile_GetDefaultPictureMode("USB"));     // not a picture-mode source
    EXPECT_EQ(2, Profile_GetDefaultPictureMode("HDMI"));
    // SRS is stored as 1 but answered as 0 while the DBX improvement is on.
    EXPECT_EQ(0, Profile_IsSRSEnabled());
    char cec[30] = "";
    // The result is false because no text is stored, yet the buffer still receives the fallback
    // "CEC". The return value tells where the text came from, not whether there is one.
    EXPECT_FALSE(Profile_GetCECString(cec));
    EXPECT_STREQ("CEC", cec);
}

// A stored 2 passes through, while 7 and a missing key both end at 1. That 1 is the fallback: a
// stored 1 is answered as 5 in the test above.
TEST_F(ProfileRules, ZoomModeMapping) {
    struct Case { bool present; uint32_t stored; int mode; } cases[] = {{true, 2, 2}, {true, 7, 1}, {false, 0, 1}};
    for (const Case& c : cases) {
        attached.clear();
        ProfileImageBuilder s(PROFILE_SOFTWARE);
        if (c.present) s.setNumber("Config/DefaultZoomMode", "DefaultZoomMode", c.stored);
        ASSERT_TRUE(attached.attach(s.build()));
        EXPECT_EQ(c.mode, Profile_GetDefaultZoomMode());
    }
}

TEST_F(ProfileRules, TestModeOverridesPowerSettings) {
    sw.setNumber("Config/CEC", "CECEnabled", 1);
    sw.setNumber("Config/PowerUpMode", "PowerUpMode", 3);
    attachBoth();
    // Both power settings are overridden while the query answers 1: CEC gives 0 instead of the
    // stored 1, and the power-up mode gives 2 instead of 3.
    profileSetTestModeQuery([]() { return 1; });
    EXPECT_EQ(0, Profile_IsCECEnabled());
    EXPECT_EQ(2, Profile_GetPowerUpMode());
    EXPECT_EQ(0, Profile_IsHDMIAutoSwitchEnabled());
    // Removing the query shows what the override leaves behind. CEC returns to its stored 1, but
    // the power-up mode keeps 2 and the stored 3 is no longer seen.
    profileSetTestModeQuery(nullptr);
    EXPECT_EQ(1, Profile_IsCECEnabled());       // the cache was not touched
    EXPECT_EQ(2, Profile_GetPowerUpMode());     // the test mode stored 2
    EXPECT_EQ(0, Profile_IsHDMIAutoSwitchEnabled());
}

TEST_F(ProfileRules, CustomerNames) {
    sw.setText("Config/Customer/Name", "Name", "hotel");
    attachBoth();
    char name[256] = "";
    EXPECT_TRUE(Profile_GetCustomerName(name));
    EXPECT_STREQ("HOTEL", name);
    // This must be asked while the name is still HOTEL, because the first answer is kept and later
    // names no longer change it.
    EXPECT_EQ(1, isSpecialCustomer());
    EXPECT_EQ(0, Profile_IsCustomerPULMO());
    Profile_SetCustomerName("pulmo-x");
    EXPECT_TRUE(Profile_GetCustomerName(name));
    EXPECT_STREQ("PULMO-X", name);
    // "PULMO-X" counts as PULMO, so this check accepts more than the exact name, unlike the one
    // for special customers.
    EXPECT_EQ(1, Profile_IsCustomerPULMO());
    EXPECT_EQ(1, isSpecialCustomer());  // decided by the first call
    Profile_SetCustomerName("a customer name far too long to keep");
    // The 36 characters are cut to 19, which leaves the stored name short but still terminated.
    EXPECT_EQ(19u, strlen(customer_name_value));
}

// One extra letter makes "hotelx" an ordinary customer, for whom stored values are overridden: Dmr
// is stored as 0 but answered as 1, and the encryption mode is stored as 1 but answered as 2.
TEST_F(ProfileRules, OnlyExactSpecialNamesAreSpecial) {
    sw.setText("Config/Customer/Name", "Name", "hotelx");
    sw.setNumber("Config/Connectivity", "Connectivity", 1);
    sw.setNumber("Config/Connectivity/Dlna", "Dmr", 0);
    sw.setNumber("Config/Pvr", "RecordingEncryptionMode", 1);
    attachBoth();
    EXPECT_EQ(0, isSpecialCustomer());
    EXPECT_EQ(1, Profile_IsDlnaDmrEnabled());
    EXPECT_EQ(1, Profile_IsDlnaDmpEnabled());
    EXPECT_EQ(2, Profile_GetRecordingEncryptionMode());
}

TEST_F(ProfileRules, SpecialCustomersReadTheirFeatures) {
    // Mixed case is accepted. As a special customer, this one gets the stored Dmr of 0, where an
    // ordinary customer gets 1.
    sw.setText("Config/Customer/Name", "Name", "Vorle");
    sw.setNumber("Config/Connectivity", "Connectivity", 1);
    sw.setNumber("Config/Connectivity/Dlna", "Dmr", 0);
    sw.setNumber("Config/Connectivity/Dlna", "DlnaCttTest", 1);
    sw.setNumber("Config/Pvr", "RecordingEncryptionMode", 7);
    attachBoth();
    EXPECT_EQ(1, isSpecialCustomer());
    EXPECT_EQ(0, Profile_IsDlnaDmrEnabled());
    EXPECT_EQ(0, Profile_IsDlnaCttTestEnabled());
    // The stored 7 is answered as 0, neither passed through nor replaced by the 2 an ordinary
    // customer gets.
    EXPECT_EQ(0, Profile_GetRecordingEncryptionMode());
    EXPECT_EQ(6640, Profile_GetDivxModelID());
}

// The software profile switches these features on, but memory map 0 in the hardware profile
// overrules it. The FTP upgrade is asked twice, so that a repeated call cannot fall back to the
// stored 1.
TEST_F(ProfileRules, TheSmallMemoryMapSwitchesConnectivityOff) {
    hw.setNumber("MemoryMap", "MemoryMap", 0);
    sw.setNumber("Config/Connectivity", "Connectivity", 1);
    sw.setNumber("Config/Connectivity/HbbTv", "Active", 1);
    sw.setNumber("Config/FTPUpgrade", "FTPUpgrade", 1);
    attachBoth();
    EXPECT_EQ(0, Profile_GetConnectivityEnabled());
    EXPECT_EQ(0, Profile_IsHbbTvEnabled());
    EXPECT_EQ(0, Profile_IsDlnaDmrEnabled());
    EXPECT_EQ(0, Profile_IsDiscretixDrmEnabled());
    EXPECT_EQ(0, Profile_IsFTPUpgradeEnabled());
    EXPECT_EQ(0, Profile_IsFTPUpgradeEnabled());
}

TEST_F(ProfileRules, WirelessDisplayNeedsWifiKindTwo) {
    sw.setNumber("Config/Connectivity", "Connectivity", 1);
    // Wireless display support itself is stored as 1, so this Wifi value of 1 is what holds the
    // answer at 0.
    sw.setNumber("Config/Connectivity/Wifi", "Wifi", 1);
    sw.setNumber("Config/Connectivity/WirelessDisplaySupport", "WirelessDisplaySupport", 1);
    sw.setNumber("Config/Connectivity/VirtualRemote", "VirtualRemote", 3);
    attachBoth();
    EXPECT_EQ(0, Profile_GetWirelessDisplaySupport());
    EXPECT_EQ(3, Profile_GetTesttoolSocketSupportEnabled());  // no socket of its own: the virtual remote's
}

// Each key has its own answer, read once.
TEST_F(ProfileRules, LanguageSelectionIsCachedPerKey) {
    sw.setNumber("LanguageSelection", "English", 1);
    sw.setNumber("LanguageSelection", "Welsh", 0);
    sw.setNumber("LanguageSelection", "Gaelic", 2);
    ASSERT_TRUE(attached.attach(sw.build()));
    EXPECT_EQ(1, Profile_GetLanguageSelection("English"));
    EXPECT_EQ(0, Profile_GetLanguageSelection("Welsh"));
    EXPECT_EQ(2, Profile_GetLanguageSelection("Gaelic"));
    // A language without a key answers 0, just like Welsh with its stored 0.
    EXPECT_EQ(0, Profile_GetLanguageSelection("Cornish"));
    attached.detachAll();
    EXPECT_EQ(1, Profile_GetLanguageSelection("English"));  // cached
    EXPECT_EQ(2, Profile_GetLanguageSelection("Gaelic"));
}

TEST_F(ProfileRules, RecordSpaceOfZeroIsReadAgain) {
    sw.setNumber("Config/ServiceRecordSpace", "HD", 0);
    ASSERT_TRUE(attached.attach(sw.build()));
    // The stored 0 is returned correctly, but it is also the mark for an empty cache. The call
    // after the detach therefore reads again, finds no profile and gives the default 750 instead
    // of 0.
    EXPECT_EQ(0, Profile_GetServiceRecordSpace(1));
    attached.detachAll();
    EXPECT_EQ(750, Profile_GetServiceRecordSpace(1));  // 0 marks "not read"
}

TEST_F(ProfileRules, PathSuffixReportsWhetherItHasOne) {
    char suffix[30] = "";
    // Asked before a profile is attached, to show that a failed read is not remembered: the same
    // call succeeds once the key is there.
    EXPECT_FALSE(Profile_GetPvrRecordingsPathSuffix(suffix));
    sw.setText("Config/Pvr", "PvrRecordingsPathSuffix", "_pc");
    ASSERT_TRUE(attached.attach(sw.build()));
    EXPECT_TRUE(Profile_GetPvrRecordingsPathSuffix(suffix));
    EXPECT_STREQ("_pc", suffix);
}

// The server number becomes part of the key, so 2 reads UserName2. The keys are set in reverse
// order, which shows that they are found by name and not by position. Server 3 has no key and
// fails.
TEST_F(ProfileRules, WebDownloadDetailsPerServer) {
    sw.setText("Oad/WebDownloadDetails", "UserName2", "second");
    sw.setText("Oad/WebDownloadDetails", "UserName1", "first");
    ASSERT_TRUE(attached.attach(sw.build()));
    char name[31] = "";
    EXPECT_TRUE(Profile_GetWebUserName(name, 2));
    EXPECT_STREQ("second", name);
    EXPECT_FALSE(Profile_GetWebUserName(name, 3));
}

// The update servers' passwords reach their caller and nothing else: no line of debug output or
// tracing carries them.
TEST_F(ProfileRules, PasswordsAreNeverPrinted) {
    const char secret[] = "s3cr3t-pw";
    sw.setText("Oad/WebDownloadDetails", "Password1", secret);
    // With its 36 characters this text does not fit the 31-byte buffer, so the read fails. That
    // covers the failing path too, where a message could easily quote the value.
    sw.setText("Oad/WebDownloadDetails", "Password2", "toolongforthethirtyonebytebufferofit");
    // Capturing starts before the attach, so that anything printed while the image is taken in is
    // searched as well.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(attached.attach(sw.build()));
    char password[31] = "";
    bool one = Profile_GetWebUserPassword(password, 1);
    char other[31] = "";
    bool two = Profile_GetWebUserPassword(other, 2);
    // Capturing ends before the first expectation, because a failing EXPECT_STREQ prints both
    // texts itself and would put the password into the searched output.
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(one);
    EXPECT_STREQ(secret, password);
    EXPECT_FALSE(two);
    EXPECT_EQ(std::string::npos, out.find(secret));
    EXPECT_EQ(std::string::npos, err.find(secret));
    EXPECT_EQ(std::string::npos, out.find("toolong"));
}

TEST_F(ProfileRules, ARefusedImageLeavesTheDefaults) {
    sw.setNumber("Config/Country", "Country", 13);
    std::vector<uint8_t> image = sw.build();
    // One missing byte is enough for the whole image to be refused. The country then stays at the
    // default 4, although the key itself was set to 13.
    image.resize(image.size() - 1);  // truncated
    EXPECT_FALSE(attached.attach(image));
    EXPECT_EQ(4, Profile_GetCountry());
}

// Only 0 to 99 are converted; 100 and -1 give an empty text. The buffer starts as "zzz", so a
// missing terminator would show up as trailing letters.
TEST(ProfileHelper, IntToStr) {
    struct Case { int n; const char* text; } cases[] = {{0, "0"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, ""}, {-1, ""}};
    for (const Case& c : cases) {
        char out[4] = "zzz";
        intToStr(c.n, out);
        EXPECT_STREQ(c.text, out) << c.n;
    }
}
