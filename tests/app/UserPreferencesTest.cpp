// The viewer's preferences over the real control facade: the block read back by a python struct
// reader, defaults on a blank store, a bad block kept until a setting changes, writes only on
// change, the hidden-menu switches, volume and mute as a table, and the timers list's order, the
// customer id and the network devices' settings across a restart (a record written before they
// existed reads their defaults).
#include "app/UserPreferences.h"

#include "slx/descriptors/TargetRegion.h"
#include "tests/app/PreferencesControl.h"
#include "tests/support/PythonPeer.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// An IPv4 address as the record keeps it: the first octet in the lowest byte.
uint32_t ipv4(unsigned a, unsigned b, unsigned c, unsigned d) { return a | b << 8 | c << 16 | d << 24; }

TEST(UserPreferences, TimersOrderCustomerIdAndNetworkSettingsSurviveARestart) {
    PreferencesControl control;
    {
        UserPreferences preferences(control.facade);
        preferences.initialise();
        EXPECT_EQ(UserPreferences::TIMERS_SORT_NAME, preferences.timersListSortType());
        unsigned id = 77;
        EXPECT_FALSE(preferences.getCustomerId(id));
        EXPECT_EQ(77u, id) << "no id stored: the caller's value stays";

        // The order is kept in memory; the timers list writes it once when it closes.
        preferences.setTimersListSortType(2);
        preferences.setTimersListSortType(4);
        preferences.setTimersListSortType(-1);
        EXPECT_EQ(2, preferences.timersListSortType());
        EXPECT_EQ(0, control.storage.writes);
        EXPECT_TRUE(preferences.hasUnwrittenChanges());
        ASSERT_TRUE(preferences.writeToNVRAM());
        EXPECT_EQ(1, control.storage.writes);

        preferences.setCustomerId(4021);
        IPParams wired = preferences.getIPParams(0);
        wired.configuration = IP_STATIC;
        wired.ipAddress = ipv4(192, 168, 1, 20);
        wired.subnetMask = ipv4(255, 255, 255, 0);
        wired.defaultGateway = ipv4(192, 168, 1, 1);
        wired.broadcastAddress = ipv4(192, 168, 1, 255);
        wired.dnsServer1 = ipv4(8, 8, 8, 8);
        wired.dnsServer2 = ipv4(9, 9, 9, 9);
        EXPECT_TRUE(preferences.setIPParams(wired));
        IPParams wifi = preferences.getIPParams(1);
        wifi.configuration = IP_DISABLED;
        EXPECT_TRUE(preferences.setIPParams(wifi));
        IPParams none = preferences.getIPParams(3);
        EXPECT_EQ(uint32_t(IP_NOT_CONFIGURED), none.configuration);
        EXPECT_FALSE(preferences.setIPParams(none)) << "device 3 is no device";
        IPParams odd = wired;
        odd.configuration = 4;
        EXPECT_FALSE(preferences.setIPParams(odd));
        EXPECT_EQ(uint32_t(IP_STATIC), preferences.getIPParams(0).configuration);
        EXPECT_EQ(4, control.storage.writes) << "the id and two devices written once each";
    }
    std::map<std::string, std::string> fields = preferencesReadByPython(control.block(100));
    ASSERT_FALSE(fields.empty()) << "the python reader refused the block";
    const std::map<std::string, std::string> expected = {
        {"timersSortType", "2"},      {"customerIdStored", "1"},      {"customerId", "4021"},
        {"ip0Configuration", "1"},    {"ip0Ip", "192.168.1.20"},      {"ip0Mask", "255.255.255.0"},
        {"ip0Gateway", "192.168.1.1"}, {"ip0Broadcast", "192.168.1.255"}, {"ip0Dns1", "8.8.8.8"},
        {"ip0Dns2", "9.9.9.9"},       {"ip1Configuration", "2"},      {"ip1Ip", "0.0.0.0"},
        {"ip2Configuration", "0"},    {"reservedZero", "1"}};
    for (const auto& e : expected) EXPECT_EQ(e.second, fields[e.first]) << e.first;

    UserPreferences again(control.facade);
    ASSERT_TRUE(again.initialise());
    EXPECT_EQ(2, again.timersListSortType());
    unsigned id = 0;
    EXPECT_TRUE(again.getCustomerId(id));
    EXPECT_EQ(4021u, id);
    IPParams wired = again.getIPParams(0);
    EXPECT_EQ(0u, wired.device);
    EXPECT_EQ(uint32_t(IP_STATIC), wired.configuration);
    EXPECT_EQ(ipv4(192, 168, 1, 20), wired.ipAddress);
    EXPECT_EQ(ipv4(9, 9, 9, 9), wired.dnsServer2);
    EXPECT_EQ(2u, wired.dynamicParametersMode);
    EXPECT_EQ(1u, again.getIPParams(1).device);
    EXPECT_EQ(uint32_t(IP_DISABLED), again.getIPParams(1).configuration);
    EXPECT_EQ(uint32_t(IP_DYNAMIC), again.getIPParams(2).configuration);

    again.clearCustomerId();
    UserPreferences third(control.facade);
    third.initialise();
    id = 5;
    EXPECT_FALSE(third.getCustomerId(id));
    EXPECT_EQ(5u, id);
}

// A record of ours from before these fields (zero there) reads their defaults; a stored
// configuration of no known kind reads as not configured, so that nothing starts from it, and an
// unknown order as the name order.
TEST(UserPreferences, FieldsAddedLaterReadTheirDefaultsFromAnOlderRecord) {
    PreferencesControl control;
    std::vector<unsigned char> older(308, 0);
    const unsigned char magic[] = {0x23, 0x02, 0xC0, 0x6A};
    std::copy(magic, magic + 4, older.begin());
    older[52] = 35;  // a volume, to see the record was taken
    control.block(100) = older;
    {
        UserPreferences preferences(control.facade);
        ASSERT_TRUE(preferences.initialise());
        EXPECT_EQ(35u, preferences.getVolume());
        EXPECT_EQ(0, preferences.timersListSortType());
        unsigned id = 9;
        EXPECT_FALSE(preferences.getCustomerId(id));
        for (IPDevice device = 0; device < 3; ++device) {
            IPParams stored = preferences.getIPParams(device);
            EXPECT_EQ(uint32_t(IP_DYNAMIC), stored.configuration) << device;
            EXPECT_EQ(0u, stored.ipAddress) << device;
        }
    }
    control.block(100)[96 + 28] = 9;  // device 1's configuration
    control.block(100)[22] = 7;       // the timers list's order
    UserPreferences preferences(control.facade);
    ASSERT_TRUE(preferences.initialise());
    EXPECT_EQ(uint32_t(IP_NOT_CONFIGURED), preferences.getIPParams(1).configuration);
    EXPECT_EQ(uint32_t(IP_DYNAMIC), preferences.getIPParams(0).configuration);
    EXPECT_EQ(UserPreferences::TIMERS_SORT_NAME, preferences.timersListSortType());
}

// The recording settings: an older record (byte 180 still 0) reads as their defaults; set values
// survive a restart and are read by the python reader at the documented offsets; values stored
// out of range read as the defaults.
TEST(UserPreferences, RecordingSettingsDefaultsRoundTripAndRanges) {
    PreferencesControl control;
    std::vector<unsigned char> older(308, 0);
    const unsigned char magic[] = {0x23, 0x02, 0xC0, 0x6A};
    std::copy(magic, magic + 4, older.begin());
    control.block(100) = older;
    {
        UserPreferences preferences(control.facade);
        ASSERT_TRUE(preferences.initialise());
        EXPECT_EQ(2, preferences.getStartEarly());
        EXPECT_EQ(2, preferences.getEndLate());
        EXPECT_EQ(30, preferences.getMaxTimeshift());
        EXPECT_EQ(2, preferences.getHdRecording());
        EXPECT_EQ(0, preferences.getDiscardType());
        EXPECT_FALSE(preferences.getDiscardUnplayed());
        EXPECT_EQ(0, preferences.getStandbyRecording());
        int number = 0;
        unsigned time = 9;
        preferences.getLastPlayedRecording(number, time);
        EXPECT_EQ(-1, number);
        EXPECT_EQ(0u, time);
        preferences.setStartEarly(5);
        preferences.setEndLate(12);  // above the range: 10
        preferences.setWatershed(21 * 60, 5 * 60 + 30);
        preferences.setMaxTimeshift(60);
        preferences.setDiscardType(2);
        preferences.setDiscardUnplayed(true);
        preferences.setStandbyRecording(1);
        preferences.setLastPlayedRecording(0x12345, 1790000000u);
        preferences.setSynopsisFlag(0, 1);
        preferences.setSynopsisFlag(2, 1);  // the conflict dialog's details
        int primary = -1, secondary = -1;
        preferences.getPlayListSortType(primary, secondary);
        EXPECT_EQ(4, primary);    // "Start, newest first"
        EXPECT_EQ(0, secondary);  // "Name"
        preferences.setPlayListSortType(7, 3);
        preferences.setPlayListSortType(9, 0);  // no such order: kept as it was
        preferences.writeToNVRAM();
    }
    std::map<std::string, std::string> fields = preferencesReadByPython(control.block(100));
    ASSERT_FALSE(fields.empty());
    const std::map<std::string, std::string> expected = {
        {"dvrStored", "1"},        {"startEarly", "5"},       {"endLate", "10"},          {"watershedFrom", "1260"},
        {"watershedTo", "330"},    {"maxTimeshift", "60"},    {"discardType", "2"},       {"discardUnplayed", "1"},
        {"standbyRecording", "1"}, {"lastPlayedNumber", "74565"}, {"lastPlayedTime", "1790000000"}, {"playListSynopsis", "1"}, {"conflictSynopsis", "1"},
        {"hdRecording", "2"},      {"reservedZero", "1"},     {"playListPrimarySort", "8"}, {"playListSecondarySort", "4"}};
    for (const auto& e : expected) EXPECT_EQ(e.second, fields[e.first]) << e.first;
    {
        UserPreferences again(control.facade);
        ASSERT_TRUE(again.initialise());
        int primary = -1, secondary = -1;
        again.getPlayListSortType(primary, secondary);
        EXPECT_EQ(7, primary);
        EXPECT_EQ(3, secondary);
        EXPECT_EQ(5, again.getStartEarly());
        EXPECT_EQ(1260, again.getWatershedFrom());
        EXPECT_TRUE(again.getDiscardUnplayed());
        int number = 0;
        unsigned time = 0;
        again.getLastPlayedRecording(number, time);
        EXPECT_EQ(0x12345, number);
        EXPECT_EQ(1790000000u, time);
    }
    control.block(100)[188] = 99;  // a guard period out of range
    control.block(100)[212] = 7;   // no such discard order
    control.block(100)[186] = 0;   // a record from before the library's orders were kept
    control.block(100)[187] = 40;  // no such order
    UserPreferences odd(control.facade);
    ASSERT_TRUE(odd.initialise());
    EXPECT_EQ(2, odd.getStartEarly());
    EXPECT_EQ(0, odd.getDiscardType());
    int primary = -1, secondary = -1;
    odd.getPlayListSortType(primary, secondary);
    EXPECT_EQ(4, primary);
    EXPECT_EQ(0, secondary);
}

// The parental rating: none in an older record (byte 228 still 0) and on a blank store; an age set
// goes to the control interface at once, is stored at byte 228 (the python reader's
// "parentalRating") and read back after a restart; values the menu does not offer are ignored when
// set and read as none when stored.
TEST(UserPreferences, ParentalRatingReachesTheControlAndSurvivesARestart) {
    PreferencesControl control;
    {
        UserPreferences preferences(control.facade);
        preferences.initialise();
        EXPECT_EQ(0u, preferences.getParentalRating());
        preferences.setParentalRating(18);
        EXPECT_EQ(18u, control.facade.getParentalRating());
        EXPECT_EQ(1, control.storage.writes);
        for (ParentalRatingCode refused : {1u, 3u, 19u, 101u, 255u}) preferences.setParentalRating(refused);
        EXPECT_EQ(18u, preferences.getParentalRating());
        EXPECT_EQ(18u, control.facade.getParentalRating());
        EXPECT_EQ(1, control.storage.writes);
    }
    std::map<std::string, std::string> fields = preferencesReadByPython(control.block(100));
    EXPECT_EQ("18", fields["parentalRating"]);
    EXPECT_EQ("1", fields["reservedZero"]);
    {
        UserPreferences again(control.facade);
        ASSERT_TRUE(again.initialise());
        EXPECT_EQ(18u, again.getParentalRating());
    }
    struct Case {
        unsigned char stored;
        ParentalRatingCode read;
    } cases[] = {{0, 0}, {4, 4}, {12, 12}, {18, 18}, {3, 0}, {19, 0}, {0xFF, 0}};
    for (const Case& c : cases) {
        control.block(100)[228] = c.stored;
        UserPreferences preferences(control.facade);
        ASSERT_TRUE(preferences.initialise());
        EXPECT_EQ(c.read, preferences.getParentalRating()) << int(c.stored);
    }
}

}  // namespace
