// Time, power and system control through the control API: the application's persistent blocks
// on the real data store, the time keeper's offset override, the removable device reports, the
// facade's reports of these operations, and the operations that answer by themselves.
#include "ivra/IPParams.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/StartupLog.h"
#include "ivra/diru/DiruNvm.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/support/TestRootFolder.h"
#include "slx/acquisition/TimeKeeper.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/slx/acquisition/StorageTestSupport.h"
#include "utilities/AppNotify.h"
#include "utilities/DateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace systemcontroltest {

namespace {

// A root whose time keeper is a real one over an idle filter bank and the test's data store.
class TimeSetTop : public TestSetTop {
public:
    TimeSetTop(std::vector<AnyTuner*> tuners, TimeKeeper& keeper) : TestSetTop(tuners), m_keeper(keeper) {}
    TimeKeeper* timeKeeper() override { return &m_keeper; }

private:
    TimeKeeper& m_keeper;
};

class SystemControl : public ::testing::Test {
protected:
    SystemControl() {
        ControlTaskCollaborators collaborators;
        collaborators.storage = &store.storage();
        collaborators.timeKeeper = &keeper;
        task.reset(new IVRAControlTask(setTop, collaborators));
        facade.reset(new IVRAControlInterface(*task));
    }
    void SetUp() override { ASSERT_TRUE(keeper.initialise()); }

    storagetest::DataStore store;
    IdleFilterBank bank;
    TimeKeeper keeper{bank, store.storage()};
    TestTuner tuner{0};
    TimeSetTop setTop{{&tuner}, keeper};
    std::unique_ptr<IVRAControlTask> task;
    std::unique_ptr<IVRAControlInterface> facade;
};

std::string readText(IVRAControlInterface& api, int block, unsigned long key, unsigned long size) {
    std::string text(size, '\0');
    if (!api.readFromPersistentStorage(block, key, 0, size, &text[0])) return "(none)";
    return text;
}

class DeviceLog : public AnyRemovableDeviceStateListener {
public:
    void deviceConnectedReadOnly(const char* name, unsigned drive, RemovableDeviceType type, FileSystemFormatType format) override {
        add("read-only", name, drive, type, static_cast<int>(format));
    }
    void deviceConnectedReadWrite(const char* name, unsigned drive, RemovableDeviceType type, FileSystemFormatType format) override {
        add("read-write", name, drive, type, static_cast<int>(format));
    }
    void deviceDisconnected(const char* name, unsigned drive, RemovableDeviceType type) override {
        add("disconnected", name, drive, type, -1);
    }
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(m_heard);
        return taken;
    }

private:
    void add(const char* what, const char* name, unsigned drive, RemovableDeviceType type, int format) {
        std::string line = std::string(what) + " " + name + " drive " + std::to_string(drive) + " kind " +
                           std::to_string(static_cast<int>(type));
        if (format >= 0) line += " fs " + std::to_string(format);
        m_heard.push_back(line);
    }
    std::vector<std::string> m_heard;
};

std::vector<std::string> s_reports;

void recordReport(const char* name) { s_reports.push_back(name); }

}  // namespace

// Blocks 100 to 65535 are the application's: anything else is refused and touches nothing (65536
// would otherwise land on table 0, the service list's).
TEST_F(SystemControl, OnlyTheApplicationsBlocksAreReachable) {
    ASSERT_TRUE(store.started());
    const char text[] = "preferences";
    char back[sizeof text] = {};
    struct Refused {
        int block;
        uint16_t table;  // where the block would land as a 16-bit table number
    };
    for (Refused row : {Refused{99, 99}, Refused{65536, 0}, Refused{0, 0}, Refused{-1, 65535}, Refused{-100, 65436}}) {
        EXPECT_FALSE(facade->writeToPersistentStorage(row.block, 7, 0, sizeof text, text)) << row.block;
        EXPECT_FALSE(store.storage().exists(row.table, 7)) << "block " << row.block << " wrote table " << row.table;
        EXPECT_FALSE(facade->readFromPersistentStorage(row.block, 7, 0, sizeof text, back)) << row.block;
        EXPECT_FALSE(facade->removeFromPersistentStorage(row.block)) << row.block;
    }
    for (int block : {100, 65535}) {
        EXPECT_TRUE(facade->writeToPersistentStorage(block, 7, 0, sizeof text, text)) << block;
        EXPECT_TRUE(facade->writeToPersistentStorage(block, 7, 4, 3, "ORE")) << block;
        std::fill(back, back + sizeof back, 0);
        EXPECT_TRUE(facade->readFromPersistentStorage(block, 7, 2, 6, back)) << block;
        EXPECT_STREQ("efOREn", back);
    }
}

// Removing a block removes every key of it and nothing of another block; the values outlive a
// restart of the store; a reset clears the whole storage, empties the MHEG "pst://" folder and
// tells the engine.
TEST_F(SystemControl, BlocksAreRemovedWholeKeptAcrossRestartsAndReset) {
    ASSERT_TRUE(store.started());
    ASSERT_TRUE(facade->writeToPersistentStorage(100, 1, 0, 5, "alpha"));
    ASSERT_TRUE(facade->writeToPersistentStorage(100, 2, 0, 4, "beta"));
    ASSERT_TRUE(facade->writeToPersistentStorage(101, 1, 0, 5, "gamma"));
    ASSERT_TRUE(store.restart());
    EXPECT_EQ("alpha", readText(*facade, 100, 1, 5));
    EXPECT_EQ("gamma", readText(*facade, 101, 1, 5));

    ASSERT_TRUE(facade->removeFromPersistentStorage(100));
    EXPECT_EQ("(none)", readText(*facade, 100, 1, 5));
    EXPECT_EQ("(none)", readText(*facade, 100, 2, 4));
    EXPECT_EQ("gamma", readText(*facade, 101, 1, 5));

    std::string storage = testRootFolder() + "/STORAGE";
    std::filesystem::create_directories(storage + "/ps");
    std::ofstream(storage + "/ps/abc") << "header and data";
    DIRU_NvmSetStorageFolder(storage);
    bool wasInitialised = ZAZ_FsIsInitialised();
    zaz_fs_set_initialised(true);
    static std::atomic<int> s_resets{0};
    DIRU_NvmSetStoreResetNotifier([] { ++s_resets; });
    EXPECT_TRUE(facade->resetPersistentStorage());
    EXPECT_EQ("(none)", readText(*facade, 101, 1, 5));
    EXPECT_TRUE(std::filesystem::is_empty(storage + "/ps"));
    EXPECT_EQ(1, s_resets.load());
    EXPECT_FALSE(StartupLog::wasNamedAbsent("clearMhegPersistentStorage"));
    DIRU_NvmSetStoreResetNotifier(nullptr);
    DIRU_NvmSetStorageFolder("");
    zaz_fs_set_initialised(wasInitialised);
}

// An offset in seconds overrides the broadcast's: local time is UTC moved by exactly that many
// seconds, also for offsets with minutes (half hours) and of ten hours or more.
TEST_F(SystemControl, AnOverriddenOffsetMovesLocalTimeByItsSeconds) {
    const DateTime utc(1700000000u);  // 14 November 2023 22:13:20
    for (int seconds : {-5400, -3600, 0, 1800, 19800, 36000, 45900, -34200}) {
        facade->setOverrideTimezoneOffsetValue(seconds);
        DateTime local = facade->localDateTime(utc, nullptr);
        EXPECT_EQ(static_cast<long long>(utc.cTime32()) + seconds, static_cast<long long>(local.cTime32())) << seconds;
        TimeConversionStatus status = CONVERSION_NONEXISTENT;
        DateTime back = facade->utcDateTime(local, &status, AMBIGUITY_NONE);
        EXPECT_EQ(utc.cTime32(), back.cTime32()) << seconds;
    }
}

TEST_F(SystemControl, RemovableDeviceStatusesReachTheirEvents) {
    DeviceLog log;
    task->getRemovableDeviceStatePublisher()->registerListener(&log);
    struct Row {
        int status;
        int type;
        const char* heard;
    };
    const Row rows[] = {
        {0, 0, "read-only usb0 drive 3 kind 0 fs 2"},
        {1, 0, "read-write usb0 drive 3 kind 0 fs 2"},
        {2, 0, "disconnected usb0 drive 3 kind 0"},
        {0, 1, "read-only usb0 drive 3 kind 2 fs 2"},
        {1, 5, "read-write usb0 drive 3 kind 2 fs 2"},
        {2, 1, "disconnected usb0 drive 3 kind 2"},
        {3, 0, nullptr},
        {-1, 0, nullptr},
    };
    for (const Row& row : rows) {
        task->notifyRemovableDeviceStateChange(static_cast<ZAZ_RemovableDeviceStatus>(row.status), "usb0",
                                               static_cast<ZAZ_RemovableDeviceType>(row.type), 3, FS_EXT3);
        std::vector<std::string> expected;
        if (row.heard != nullptr) expected.push_back(row.heard);
        EXPECT_EQ(expected, log.take()) << row.status << " " << row.type;
    }
    task->getRemovableDeviceStatePublisher()->deregisterListener(&log);
}

// The facade's operations of this family report their names unless they are silent ones.
TEST_F(SystemControl, FacadeOperationsReportTheirNamesUnlessSilent) {
    unsigned count = 0;
    const char* const* silentList = IVRAControlInterface::silentOperations(count);
    std::set<std::string> silent(silentList, silentList + count);
    IVRAControlInterface& f = *facade;
    UString text("log");
    unsigned short date = 0, next = 0, offset = 0;
    unsigned time = 0;
    int polarity = 0, version = 0;
    LanguageCode language;
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"getCurrentDateTime", [&] { f.getCurrentDateTime(); }},
        {"getStoredDateTime", [&] { f.getStoredDateTime(); }},
        {"isBroadcastTimeKnown", [&] { f.isBroadcastTimeKnown(); }},
        {"isLocalTimeOffsetKnown", [&] { f.isLocalTimeOffsetKnown(); }},
        {"overrideTimezoneOffset", [&] { f.overrideTimezoneOffset(false); }},
        {"getCachedLocalTimeOffsetDetails", [&] { f.getCachedLocalTimeOffsetDetails(date, time, next, offset, polarity); }},
        {"enableCurrentDateTimeAutoUpdate", [&] { f.enableCurrentDateTimeAutoUpdate(true); }},
        {"isCurrentDateTimeAutoUpdateEnabled", [&] { f.isCurrentDateTimeAutoUpdateEnabled(); }},
        {"powerUpReason", [&] { f.powerUpReason(); }},
        {"queryLowPowerModeVersion", [&] { f.queryLowPowerModeVersion(); }},
        {"dropPrivileges", [&] { f.dropPrivileges(true); }},
        {"setLowPowerState", [&] { f.setLowPowerState(true); }},
        {"getBrowserUserAgent", [&] { f.getBrowserUserAgent(nullptr); }},
        {"isKeyRepeatOn", [&] { f.isKeyRepeatOn(ZAZ_KEY_NONE); }},
        {"removeFromPersistentStorage", [&] { f.removeFromPersistentStorage(99); }},
        {"setIsFtiCompleted", [&] { f.setIsFtiCompleted(true, false); }},
        {"setHttpProxySettings", [&] { f.setHttpProxySettings(IPProxyParams()); }},
        {"sendSocket", [&] { f.sendSocket(4660, text); }},
        {"isRetentionLimitEnable", [&] { f.isRetentionLimitEnable(); }},
        {"getRetentionLimit", [&] { f.getRetentionLimit(); }},
        {"postConnectivityLog", [&] { f.postConnectivityLog(text); }},
        {"postChannelInfoLog", [&] { f.postChannelInfoLog(text); }},
        {"postPortalUrlLog", [&] { f.postPortalUrlLog(text); }},
        {"postExtendedTvLog", [&] { f.postExtendedTvLog(text); }},
        {"sendReplyToKalvixer", [&] { f.sendReplyToKalvixer(text); }},
        {"reReadHWConfiguration", [&] { f.reReadHWConfiguration(); }},
        {"setParentalRating", [&] { f.setParentalRating(12); }},
        {"getParentalRating", [&] { f.getParentalRating(); }},
        {"suspendDsmccFilters", [&] { f.suspendDsmccFilters(0); }},
        {"getUpdateDescriptionCount", [&] { f.getUpdateDescriptionCount(); }},
        {"getUpdateSoftwareVersion", [&] { f.getUpdateSoftwareVersion(version); }},
        {"getUpdateDescription", [&] { f.getUpdateDescription(0, language, text); }},
        {"isOadScanInProgress", [&] { f.isOadScanInProgress(0); }},
        {"getDCFName", [&] { f.getDCFName(text); }},
        {"isWebAutoUpdateSuccess", [&] { f.isWebAutoUpdateSuccess(); }},
        {"cancelUpgradeSoftwareOperation", [&] { f.cancelUpgradeSoftwareOperation(); }},
    };
    quolt::app_notify.setNotifyFunction(recordReport);
    for (const auto& operation : operations) {
        s_reports.clear();
        operation.second();
        std::vector<std::string> expected;
        if (silent.count(operation.first) == 0) expected.push_back(operation.first);
        EXPECT_EQ(expected, s_reports) << operation.first;
    }
    // The task reports this one itself too.
    s_reports.clear();
    f.clearWebAutoUpdateSuccessFlag();
    EXPECT_EQ((std::vector<std::string>{"clearWebAutoUpdateSuccessFlag", "clearWebAutoUpdateSuccessFlag"}), s_reports);
    quolt::app_notify.setNotifyFunction(nullptr);
}

// What the task keeps or answers by itself, and the services it lacks here.
TEST_F(SystemControl, OperationsWithoutAServiceBehind) {
    EXPECT_EQ(0u, facade->getParentalRating());
    facade->setParentalRating(15);
    EXPECT_EQ(15u, facade->getParentalRating());
    EXPECT_EQ(-1, facade->getRetentionLimit());
    EXPECT_FALSE(facade->isRetentionLimitEnable()) << "no main supervisor";
    EXPECT_FALSE(facade->sendSocket(4660, UString("text"))) << "no socket manager";
    EXPECT_FALSE(facade->setLowPowerState(true));
    char agent[8] = "x";
    EXPECT_FALSE(facade->getBrowserUserAgent(agent));
    EXPECT_TRUE(facade->dropPrivileges(true));
    UString log("connectivity");
    facade->postConnectivityLog(log);
    EXPECT_TRUE(StartupLog::wasNamedAbsent("postConnectivityLog"));
    EXPECT_FALSE(facade->setDefaultSITextTable(-1));
    EXPECT_FALSE(facade->setDefaultSITextTable(12));
    EXPECT_TRUE(facade->setDefaultSITextTable(0));
}

}  // namespace systemcontroltest
