// The over-air update signalling parsers against sections of the independent python writer
// (tests/support/ssu_carousel.py): the update notification table with its notification, the SSU
// DSI and DII, and the UK DSI's manufacturer structures; sections whose lengths overrun are
// rejected.
#include "SsuTestSupport.h"
#include "dsmcc_src/DownloadInfoIndicationSSU.h"
#include "update/DownloadServerInitiateSSU.h"
#include "update/DownloadServerInitiateUK.h"
#include "update/UpdateNotificationTable.h"

#include <cstdlib>

namespace {

using namespace ssutest;

struct SsuUntFixture {
    SsuTestHost host;
    SsuRecordingNotifier notifier;
    SsuFilterSource source;
    UpdateNotificationTable unt{source, &notifier, &host};
    SsuUntFixture() { unt.NewUntPidFound(kUntPid); }
    int feed(const std::vector<SsuBytes>& sections) {
        int loaded = 0;
        for (const SsuBytes& s : sections) loaded += unt.ProcessSection(kUntPid, s.data()) ? 1 : 0;
        return loaded;
    }
};

TEST(UpdateNotificationTable, AnnouncesWhatItsMatchingPlatformCarries) {
    struct Row {
        const char* name;
        size_t notifications;
        int downloadType;
        std::vector<std::string> texts;
        size_t schedules;
    } rows[] = {
        {"unt-simple", 1, 2, {"eng:New software"}, 0},
        {"unt-second-platform", 1, 1, {}, 0},
        {"unt-messages", 1, 0, {"eng:One two three", "deu:Eins"}, 0},
        {"unt-platform-hides-common", 1, 1, {"eng:Common text"}, 1},
        {"unt-action2", 0, 0, {}, 0},
        {"unt-other-oui", 0, 0, {}, 0},
        {"unt-no-platform", 0, 0, {}, 0},
        {"unt-overrun", 0, 0, {}, 0},
        {"unt-common-overrun", 0, 0, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SsuUntFixture f;
        f.feed(ssuCase(row.name));
        ASSERT_EQ(row.notifications, f.notifier.notifications.size());
        if (row.notifications == 0) {
            EXPECT_NE(UpdateNotificationTable::UNT_USED, f.unt.GetUntStatus());
            continue;
        }
        const SsuNotification& n = f.notifier.notifications[0];
        EXPECT_EQ(row.downloadType, n.downloadType);
        EXPECT_EQ(0x0105u, n.version);
        EXPECT_EQ(row.texts, n.texts);
        EXPECT_EQ(row.schedules, n.schedules.size());
        EXPECT_EQ(UpdateNotificationTable::UNT_USED, f.unt.GetUntStatus());
    }
}

TEST(UpdateNotificationTable, PlatformLoopHidesCommonScheduleButNotCommonLocation) {
    SsuUntFixture f;
    f.feed(ssuCase("unt-platform-hides-common"));
    unsigned tag = 0;
    EXPECT_TRUE(f.unt.GetSsuLocationAssociationTag(tag));
    EXPECT_EQ(0x33u, tag);
    ASSERT_NE(nullptr, f.unt.notification());
    EXPECT_EQ(1u, f.unt.notification()->GetNumberOfSchedulingDescriptors());
    const DIRU_SoftwareUpdateSchedule& s = f.notifier.notifications.at(0).schedules.at(0);
    EXPECT_EQ(60000 >> 8, s.startDateTime[0]);
    EXPECT_EQ(60002 & 0xFF, s.endDateTime[1]);
}

TEST(UpdateNotificationTable, TwoSectionsNotifyOnceAndANewVersionIsCollectedAfresh) {
    SsuUntFixture f;
    std::vector<SsuBytes> v0 = ssuCase("unt-two-sections");
    std::vector<SsuBytes> v1 = ssuCase("unt-two-sections-v1");
    f.feed({v0[0]});
    EXPECT_TRUE(f.notifier.notifications.empty());
    EXPECT_EQ(UpdateNotificationTable::UNT_INCOMPLETE, f.unt.GetUntStatus());
    f.feed({v0[1]});
    ASSERT_EQ(1u, f.notifier.notifications.size());
    EXPECT_EQ(std::vector<std::string>{"eng:Part one part two"}, f.notifier.notifications[0].texts);
    f.feed({v0[0], v0[1]});
    EXPECT_EQ(1u, f.notifier.notifications.size());
    // The new version's first section flushes the table; it is taken from its next repetition.
    EXPECT_EQ(0, f.feed({v1[0]}));
    EXPECT_FALSE(f.unt.isComplete());
    f.feed({v1[0], v1[1]});
    ASSERT_EQ(2u, f.notifier.notifications.size());
    EXPECT_EQ(1, f.notifier.notifications[1].downloadType);
    EXPECT_EQ(std::vector<std::string>{"eng:Version one"}, f.notifier.notifications[1].texts);
}

TEST(UpdateNotificationTable, FiltersItsPidAndForgetsItWhenRefused) {
    SsuUntFixture f;
    f.unt.StartUntMonitoringFilter();
    EXPECT_EQ(1, f.source.requests);
    EXPECT_EQ(kUntPid, f.source.last.pid);
    EXPECT_EQ(0, f.source.last.tableIdAny);
    EXPECT_EQ(0x4Bu, f.source.last.tableId);
    f.unt.NewUntPidFound(kUntPid);  // same PID, filtered: nothing changes
    EXPECT_EQ(0, f.source.cancels);
    f.unt.NewUntPidFound(0x0777);
    EXPECT_EQ(1, f.source.cancels);
    f.source.refuse = true;
    f.unt.StartUntMonitoringFilter();
    EXPECT_EQ(unsigned(UpdateNotificationTable::NO_PID), f.unt.GetUntPid());
}

TEST(UpdateNotificationTable, PeriodicScheduleAcceptsOnlyInsideEachWindow) {
    SsuUntFixture f;
    f.feed(ssuCase("unt-periodic"));
    DateTime start(60000, 0);
    struct Row {
        unsigned offset;
        int expected;
    } rows[] = {
        {0, 1}, {3 * 3600 + 8 * 60, 1}, {3 * 3600 + 9 * 60, 2}, {2 * 86400 - 60, 2}, {2 * 86400 + 1, 2},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.expected, f.unt.IsDateTimeWithinSchedule(DateTime(start.cTime32() + row.offset))) << row.offset;
    }
    EXPECT_EQ(1, f.unt.IsDateTimeWithinSchedule(DateTime(start.cTime32() + 5 * 3600 + 60)));
    EXPECT_EQ(2, f.unt.IsDateTimeWithinSchedule(DateTime(start.cTime32() - 1)));
    EXPECT_EQ(172800u, SsuCommonNotification::SchedulingDescriptor::ConvertScheduleUnitToSecs(3, 2));
    EXPECT_EQ(120u, SsuCommonNotification::SchedulingDescriptor::ConvertScheduleUnitToSecs(1, 2));
}

TEST(DownloadServerInitiateSSU, AcceptsTheFirstMatchingGroupWithAnUpdateId) {
    SsuTestHost host;
    struct Row {
        const char* name;
        bool accepted;
        unsigned groupId;
        unsigned version;
    } rows[] = {
        {"dsi-accepted", true, 0x00010002, 0x0105},
        {"dsi-other", false, 0, 0},
        {"dsi-subgroup", true, 0x00010002, 0x0105},
        {"dsi-overrun", false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SsuBytes section = ssuCase(row.name).at(0);
        DownloadServerInitiateSSU dsi(1, nullptr, &host);
        EXPECT_EQ(row.accepted, dsi.LoadsFromStream(ssuBody(section), ssuBodyLength(section, false)));
        EXPECT_EQ(row.groupId, dsi.GetDiiTransactionId());
        EXPECT_EQ(row.version, dsi.GetSoftwareVersion());
    }
}

TEST(DownloadServerInitiateSSU, EnhancedCarouselTakesTheGroupOfTheUntSubgroup) {
    SsuUntFixture f;
    f.feed(ssuCase("unt-location-subgroup"));
    ASSERT_EQ(UpdateNotificationTable::UNT_USED, f.unt.GetUntStatus());
    SsuBytes section = ssuCase("dsi-subgroup").at(0);
    DownloadServerInitiateSSU dsi(2, &f.unt, &f.host);
    ASSERT_TRUE(dsi.LoadsFromStream(ssuBody(section), ssuBodyLength(section, false)));
    EXPECT_EQ(0x00010003u, dsi.GetDiiTransactionId());
    EXPECT_EQ(0x0106u, dsi.GetSoftwareVersion());
    EXPECT_TRUE(dsi.GetSubgroupAssociationDescriptor().found);
    EXPECT_EQ(7u, dsi.GetSubgroupAssociationDescriptor().tag16);
}

TEST(DownloadInfoIndicationSSU, ServesModulesSmallestEffectiveSizeFirst) {
    SsuBytes section = ssuCase("dii-modules").at(0);
    DownloadInfoIndicationSSU dii(0);
    ASSERT_TRUE(dii.LoadsFromStream(ssuBody(section), ssuBodyLength(section, false)));
    ASSERT_EQ(4u, dii.GetNumberOfModules());
    unsigned size, id, version, method, uncompressed, blockSize;
    bool compressed, processed;
    ASSERT_EQ(1u, dii.GetFirstModuleInfo()->GetModuleId());
    ASSERT_TRUE(dii.GetModuleAttributes(size, id, version, compressed, method, uncompressed, processed, blockSize));
    EXPECT_EQ(2u, id);
    EXPECT_TRUE(compressed);
    EXPECT_EQ(8u, method);
    EXPECT_EQ(5000u, uncompressed);
    EXPECT_EQ(4066u, blockSize);
    // Effective sizes 1000, 5000 (100 compressed), 0, 800 (500 uncompressed): a chosen module of
    // size 0 gives way to the next candidate.
    std::vector<unsigned> order;
    while (ModuleInfoSSU* m = dii.getSmallestUnprocessedModuleInfo()) {
        order.push_back(m->GetModuleId());
        m->setProcessed();
    }
    EXPECT_EQ((std::vector<unsigned>{4, 3, 1, 2}), order);
}

TEST(DownloadInfoIndicationSSU, ModuleInfoPastTheSectionIsRejected) {
    SsuBytes section = ssuCase("dii-overrun").at(0);
    DownloadInfoIndicationSSU dii(0);
    EXPECT_FALSE(dii.LoadsFromStream(ssuBody(section), ssuBodyLength(section, false)));
}

TEST(DownloadServerInitiateUK, KeepsTenStructuresAndFindsTheirUserInformation) {
    SsuBytes twelve = ssuCase("ukdsi-twelve").at(0);
    DownloadServerInitiateUK dsi;
    ASSERT_TRUE(dsi.LoadsFromStream(ssuBody(twelve), ssuBodyLength(twelve, true)));
    ASSERT_EQ(10u, dsi.GetNumberOfMisStructures());
    EXPECT_EQ(0x0209u, dsi.GetVersionId(9));
    EXPECT_EQ(0u, dsi.GetVersionId(10));
    EXPECT_EQ(nullptr, dsi.GetMisStructure(10));
    EXPECT_EQ(kSsuOui, dsi.GetManufacturerOUI(0));

    SsuBytes user = ssuCase("ukdsi-user-info").at(0);
    ASSERT_TRUE(dsi.LoadsFromStream(ssuBody(user), ssuBodyLength(user, true)));
    ASSERT_EQ(3u, dsi.GetNumberOfMisStructures());
    unsigned length = 0;
    const unsigned char* info = dsi.GetMISUserInformation(0, &length);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ("QUOLT-DVBT2-01", std::string(reinterpret_cast<const char*>(info), length));
    EXPECT_EQ(nullptr, dsi.GetMISUserInformation(1));  // a 0xF0 ends the list first
    EXPECT_EQ(0x0D0E0Fu, dsi.GetManufacturerOUI(2));
    EXPECT_EQ(9u, dsi.GetVersionId(2));

    SsuBytes overrun = ssuCase("ukdsi-overrun").at(0);
    EXPECT_FALSE(dsi.LoadsFromStream(ssuBody(overrun), ssuBodyLength(overrun, true)));
    EXPECT_EQ(0u, dsi.GetNumberOfMisStructures());
}

}  // namespace

namespace {

using namespace ssutest;

TEST(SsuCarouselWriter, CarouselsCarryTheDcfAndImageAsTheParsersAndAnIndependentReaderSeeThem) {
    std::string folder = quoltRootPath("/carousel");
    std::string image = folder + "/image.bin";
    std::string dcf = folder + "/dcf.txt";
    ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "' && head -c 20000 /dev/urandom > '" + image + "' && printf "
                              "'Target=/0009E5/quolt_box.dcf\\r\\nVersion=300\\r\\nEnd\\r\\n' > '" + dcf + "'").c_str()));
    std::string writer = "/usr/bin/python3 " + std::string(QUOLT_TEST_SUPPORT) + "/ssu_carousel.py carousel ";
    // A UK over-air download: the object carousel reader finds both modules whole.
    ASSERT_EQ(0, std::system((writer + "ukoad '" + folder + "/ukoad.sections' '" + dcf + "' '" + image + "'").c_str()));
    std::string reader = "/usr/bin/python3 " + std::string(QUOLT_TOOLS_DIR) + "/dsmcc-extract.py";
    ASSERT_EQ(0, std::system((reader + " --modules '" + folder + "/modules' '" + folder + "/ukoad.sections' 0x500 > /dev/null").c_str()));
    EXPECT_EQ(0, std::system(("cmp -s '" + folder + "/modules/1280-2.bin' '" + image + "'").c_str()));
    EXPECT_EQ(0, std::system(("cmp -s '" + folder + "/modules/1280-1.bin' '" + dcf + "'").c_str()));

    // A simple SSU carousel: its DSI is accepted for this receiver and its DII lists both modules.
    ASSERT_EQ(0, std::system((writer + "ssu '" + folder + "/ssu.sections' '" + dcf + "' '" + image + "'").c_str()));
    std::vector<SsuBytes> sections = ssuReadSections(folder + "/ssu.sections");
    ASSERT_GE(sections.size(), 2u + 5u);  // DSI, DII, one DCF block and five image blocks
    SsuTestHost host;
    DownloadServerInitiateSSU dsi(1, nullptr, &host);
    ASSERT_TRUE(dsi.LoadsFromStream(ssuBody(sections[0]), ssuBodyLength(sections[0], false)));
    EXPECT_EQ(0x80010002u, dsi.GetDiiTransactionId());
    DownloadInfoIndicationSSU dii(0);
    ASSERT_TRUE(dii.LoadsFromStream(ssuBody(sections[1]), ssuBodyLength(sections[1], false)));
    ASSERT_EQ(2u, dii.GetNumberOfModules());
    EXPECT_EQ(20000u, dii.moduleAt(1)->GetModuleSize());
    EXPECT_EQ(1u, dii.getSmallestUnprocessedModuleInfo()->GetModuleId());  // the DCF, the smaller
}

}  // namespace
