// The viewer's preferences over the real control facade: the block read back by a python struct
// reader, defaults on a blank store, a bad block kept until a setting changes, writes only on
// change, the hidden-menu switches, and volume and mute as a table.
#include "app/UserPreferences.h"

#include "slx/descriptors/TargetRegion.h"
#include "tests/app/PreferencesControl.h"
#include "tests/support/PythonPeer.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using apptest::PreferencesControl;

// The fields of a block as the python reader sees them.
std::map<std::string, std::string> preferencesReadByPython(const std::vector<unsigned char>& block) {
    std::string in = quoltRootPath("/preferences.bin");
    std::string out = quoltRootPath("/preferences.txt");
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
    std::map<std::string, std::string> fields;
    if (!runPythonPeer(std::string(QUOLT_APP_PEERS) + "/read_preferences.py", in + " " + out)) return fields;
    std::ifstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        size_t equals = line.find('=');
        if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return fields;
}

TEST(UserPreferences, BlankStoreGivesDefaultsAndWritesNothing) {
    PreferencesControl control;
    UserPreferences preferences(control.facade);
    EXPECT_FALSE(preferences.initialise());
    EXPECT_EQ("0000", preferences.getUserPin());
    EXPECT_EQ(2u, preferences.getHDMIOutputResolution());
    EXPECT_TRUE(preferences.lowPower());
    EXPECT_EQ(1, preferences.autoStandby());
    EXPECT_TRUE(preferences.movieDatabaseChoice());
    EXPECT_TRUE(preferences.scanEncrypted());
    EXPECT_TRUE(preferences.autoUpgradeSearch());
    EXPECT_EQ(0, preferences.getADVolume());
    EXPECT_FALSE(preferences.favouriteMode());
    EXPECT_EQ(0, preferences.channelListType());
    EXPECT_EQ(-1, preferences.getPreviousService());
    EXPECT_FALSE(preferences.additionalFavourites());
    EXPECT_EQ(nullptr, preferences.getTargetRegionPreference());
    EXPECT_EQ(0, control.storage.writes);
}

TEST(UserPreferences, DefaultPinIsASetting) {
    PreferencesControl control;
    UserPreferences preferences(control.facade, "4711");
    preferences.initialise();
    EXPECT_TRUE(preferences.isUserPin("4711"));
    EXPECT_FALSE(preferences.isUserPin("0000"));
    UserPreferences odd(control.facade, "12a4");
    EXPECT_EQ("0000", odd.getUserPin()) << "a default that is not four digits falls back to 0000";
}

TEST(UserPreferences, WrittenBlockReadsBackInPythonAndInANewObject) {
    PreferencesControl control;
    {
        UserPreferences preferences(control.facade);
        preferences.initialise();
        preferences.setCountry(5);
        preferences.setMenuLock(2);
        preferences.setFavouriteMode(true);
        preferences.setFavouritesList(3);
        preferences.setChannelListType(2);
        ASSERT_TRUE(preferences.setUserPin("1234"));
        preferences.setTVAspectRatio(0);
        preferences.setTimezoneOffset(true, -3600);
        preferences.setSubtitleLanguage("fre");
        preferences.setSPDIFAudioDelay(120);
        preferences.decreaseADVolume();
        preferences.setCurrentService(7);
        preferences.setPreviousService(4);
        TargetRegion region(2, 13, 3, 4, TargetRegion::NO_TERTIARY_CODE);
        preferences.setTargetRegionPreference(&region);
    }
    ASSERT_EQ(308u, control.block(100).size());
    std::map<std::string, std::string> fields = preferencesReadByPython(control.block(100));
    ASSERT_FALSE(fields.empty()) << "the python reader refused the block";
    const std::map<std::string, std::string> expected = {
        {"country", "5"},         {"menuLock", "2"},         {"favouriteMode", "1"},      {"favouritesList", "3"},
        {"channelListType", "2"}, {"pin", "1234"},           {"tvAspectRatio", "0"},      {"videoConversion", "3"},
        {"timezoneOverride", "1"}, {"timezoneOffset", "-3600"}, {"subtitleLanguage", "fre"}, {"audioLanguage", "eng"},
        {"spdifDelay", "120"},    {"adVolume", "-10"},       {"currentService", "7"},     {"regionPresent", "1"},
        {"regionDepth", "2"},     {"regionCountry", "13"},   {"regionPrimary", "3"},      {"regionSecondary", "4"},
        {"regionTertiary", "65535"}, {"hdmiResolution", "2"}, {"lowPower", "1"},           {"autoStandby", "1"},
        {"previousService", "4"}, {"reservedZero", "1"}};
    for (const auto& e : expected) EXPECT_EQ(e.second, fields[e.first]) << e.first;

    UserPreferences again(control.facade);
    EXPECT_TRUE(again.initialise());
    EXPECT_EQ(5u, again.getCountry());
    EXPECT_TRUE(again.isUserPin("1234"));
    EXPECT_EQ(2, again.channelListType());
    EXPECT_EQ(-3600, again.timezoneOffset());
    EXPECT_EQ(LanguageCode("fre"), again.getSubtitleLanguage());
    ASSERT_NE(nullptr, again.getTargetRegionPreference());
    EXPECT_EQ(4, again.getTargetRegionPreference()->secondaryRegionCode());
}

TEST(UserPreferences, BadBlockIsKeptUntilASettingChanges) {
    PreferencesControl control;
    std::vector<unsigned char> bad(308, 0x5A);
    control.block(100) = bad;
    UserPreferences preferences(control.facade);
    EXPECT_FALSE(preferences.initialise());
    EXPECT_EQ("0000", preferences.getUserPin());
    preferences.setFavouriteMode(false);  // the default: no change
    EXPECT_EQ(bad, control.block(100)) << "an unchanged setting must not overwrite the stored block";
    preferences.setFavouriteMode(true);
    EXPECT_EQ("1", preferencesReadByPython(control.block(100))["favouriteMode"]);
}

TEST(UserPreferences, ShortBlockGivesDefaults) {
    PreferencesControl control;
    control.block(100) = std::vector<unsigned char>{0x23, 0x02, 0xC0, 0x6A};
    UserPreferences preferences(control.facade);
    EXPECT_FALSE(preferences.initialise());
    EXPECT_EQ(4u, control.block(100).size());
}

TEST(UserPreferences, WritesOnlyOnChangeAndRefusesOutOfRangeValues) {
    PreferencesControl control;
    UserPreferences preferences(control.facade);
    preferences.initialise();
    preferences.setChannelListType(1);
    EXPECT_EQ(1, control.storage.writes);
    preferences.setChannelListType(1);
    preferences.setChannelListType(4);
    preferences.setFavouritesList(5);
    preferences.setMenuLock(3);
    preferences.setAutoStandby(6);
    EXPECT_FALSE(preferences.setUserPin("12345"));
    EXPECT_FALSE(preferences.setUserPin("12x4"));
    EXPECT_EQ(1, control.storage.writes);
    EXPECT_EQ(1, preferences.channelListType());
    EXPECT_EQ("0000", preferences.getUserPin());
}

TEST(UserPreferences, HiddenMenuSwitchesLiveInBlock109) {
    PreferencesControl control;
    {
        UserPreferences preferences(control.facade);
        preferences.initialise();
        preferences.setAdditionalFavourites(true);
    }
    ASSERT_EQ(12u, control.block(109).size());
    EXPECT_EQ(0x01, control.block(109)[0]);
    EXPECT_EQ(0x15, control.block(109)[3]);
    EXPECT_FALSE(control.hasBlock(100)) << "the switches do not write the preferences";
    UserPreferences again(control.facade);
    again.initialise();
    EXPECT_TRUE(again.additionalFavourites());
    EXPECT_FALSE(again.tmdbEnabled());
}

// Volume and mute: only raising the volume unmutes; both steps are bounded.
TEST(UserPreferences, VolumeAndMuteTable) {
    struct Case {
        const char* name;
        unsigned startVolume;
        bool startMuted;
        int action;  // 0 increase, 1 decrease, 2 toggle mute
        unsigned volume;
        bool muted;
    } cases[] = {
        {"increase", 50, false, 0, 55, false},
        {"increase to the top", 98, false, 0, 100, false},
        {"increase at the top", 100, false, 0, 100, false},
        {"increase unmutes", 50, true, 0, 55, false},
        {"decrease", 50, false, 1, 45, false},
        {"decrease to the bottom", 3, false, 1, 0, false},
        {"decrease keeps mute", 50, true, 1, 45, true},
        {"mute", 50, false, 2, 50, true},
        {"unmute", 50, true, 2, 50, false},
    };
    for (const Case& c : cases) {
        PreferencesControl control;
        UserPreferences setup(control.facade);
        setup.initialise();
        setup.writeToNVRAM();
        // The starting state through the stored block: steps of 5 reach only multiples of 5.
        std::vector<unsigned char>& block = control.block(100);
        block[52] = uint8_t(c.startVolume);
        block[53] = c.startMuted ? 1 : 0;
        UserPreferences preferences(control.facade);
        ASSERT_TRUE(preferences.initialise()) << c.name;
        if (c.startMuted) control.facade.muteOn();
        else control.facade.muteOff();
        if (c.action == 0) {
            EXPECT_TRUE(preferences.increaseVolume()) << c.name;
        } else if (c.action == 1) {
            EXPECT_TRUE(preferences.decreaseVolume()) << c.name;
        } else {
            preferences.toggleMute();
        }
        EXPECT_EQ(c.volume, preferences.getVolume()) << c.name;
        EXPECT_EQ(c.muted, preferences.isMuted()) << c.name;
        EXPECT_EQ(c.muted, control.facade.isMuted()) << c.name << ": the middleware's mute";
        UserPreferences stored(control.facade);
        stored.initialise();
        EXPECT_EQ(c.volume, stored.getVolume()) << c.name << ": stored";
        EXPECT_EQ(c.muted, stored.isMuted()) << c.name << ": stored";
    }
}

TEST(UserPreferences, AudioDescriptionVolumeIsBounded) {
    PreferencesControl control;
    UserPreferences preferences(control.facade);
    preferences.initialise();
    for (int i = 0; i < 12; ++i) preferences.increaseADVolume();
    EXPECT_EQ(100, preferences.getADVolume());
    for (int i = 0; i < 25; ++i) preferences.decreaseADVolume();
    EXPECT_EQ(-100, preferences.getADVolume());
}

}  // namespace
