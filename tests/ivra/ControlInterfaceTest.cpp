// The control API facade: what each operation reports to the notify hook, and that it hands on
// exactly what the control task answers.
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "utilities/AppNotify.h"
#include "utilities/BasicArrays.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace controlinterfacetest {

namespace {

std::mutex s_reportsLock;
std::vector<std::string> s_reports;
std::vector<std::string> s_otherReports;

void recordReport(const char* name) {
    std::lock_guard<std::mutex> guard(s_reportsLock);
    s_reports.push_back(name);
}

void recordOtherReport(const char* name) {
    std::lock_guard<std::mutex> guard(s_reportsLock);
    s_otherReports.push_back(name);
}

std::vector<std::string> takeReports() {
    std::lock_guard<std::mutex> guard(s_reportsLock);
    std::vector<std::string> taken;
    taken.swap(s_reports);
    return taken;
}

class ControlInterface : public ::testing::Test {
protected:
    void SetUp() override {
        quolt::app_notify.setNotifyFunction(recordReport);
        takeReports();
    }
    void TearDown() override { quolt::app_notify.setNotifyFunction(nullptr); }

    TestTuner tuner{0};
    TestSetTop setTop{{&tuner}};
    IVRAControlTask task{setTop, ControlTaskCollaborators()};
    IVRAControlInterface facade{task};
    alignas(8) unsigned char detailsStorage[64] = {};
    RFChannelDetails& details = *reinterpret_cast<RFChannelDetails*>(detailsStorage);
};

}  // namespace

TEST(ControlInterfaceNames, TheSilentOperationsAreTheNamesOfTheList) {
    std::ifstream file(std::string(QUOLT_FIXTURES_DIR) + "/ivra/silent-operations.txt");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    std::string all = text.str();
    std::vector<std::string> listed;
    std::regex name("`([A-Za-z_]+)`");
    for (std::sregex_iterator i(all.begin(), all.end(), name), end; i != end; ++i) listed.push_back((*i)[1]);
    unsigned count = 0;
    const char* const* silent = IVRAControlInterface::silentOperations(count);
    ASSERT_EQ(109u, count);
    ASSERT_EQ(listed.size(), count);
    for (unsigned i = 0; i < count; ++i) EXPECT_EQ(listed[i], silent[i]) << i;
    EXPECT_EQ(109u, std::set<std::string>(silent, silent + count).size());
}

TEST(ControlInterfaceLife, ConstructionAndDestructionReport) {
    TestTuner tuner(0);
    TestSetTop setTop({&tuner});
    IVRAControlTask task(setTop, ControlTaskCollaborators());
    quolt::app_notify.setNotifyFunction(recordReport);
    takeReports();
    {
        IVRAControlInterface facade(task);
        EXPECT_EQ(&task, &facade.controlTask());
    }
    quolt::app_notify.setNotifyFunction(nullptr);
    EXPECT_EQ((std::vector<std::string>{"IVRAControlInterface", "controlTask", "~IVRAControlInterface"}), takeReports());
}

// Every operation the facade carries reports its own name exactly once, unless it is one of the
// silent operations, which report nothing.
TEST_F(ControlInterface, EachOperationReportsItsNameUnlessItIsSilent) {
    unsigned count = 0;
    const char* const* silentList = IVRAControlInterface::silentOperations(count);
    std::set<std::string> silent(silentList, silentList + count);
    IVRAConditionalAccessInterface* access = nullptr;
    ArrayOfInt frequencies;
    int frequencyCount = 0;
    unsigned percent = 0;
    IVRAControlInterface& f = facade;
    const std::vector<std::pair<std::string, std::function<void()>>> operations = {
        {"getScanPublisher", [&] { f.getScanPublisher(); }},
        {"getTuningUpdatePublisher", [&] { f.getTuningUpdatePublisher(); }},
        {"getServiceStatusPublisher", [&] { f.getServiceStatusPublisher(); }},
        {"getNowNextUpdatePublisher", [&] { f.getNowNextUpdatePublisher(); }},
        {"getScheduleUpdatePublisher", [&] { f.getScheduleUpdatePublisher(); }},
        {"getSocketPublisher", [&] { f.getSocketPublisher(); }},
        {"getMHEGAvailabilityPublisher", [&] { f.getMHEGAvailabilityPublisher(); }},
        {"getMHEGInterruptionStatusPublisher", [&] { f.getMHEGInterruptionStatusPublisher(); }},
        {"getUpdateFinderPublisher", [&] { f.getUpdateFinderPublisher(); }},
        {"getUpdateMonitorPublisher", [&] { f.getUpdateMonitorPublisher(); }},
        {"getVideoEventPublisher", [&] { f.getVideoEventPublisher(); }},
        {"getServiceChangedMessagePublisher", [&] { f.getServiceChangedMessagePublisher(); }},
        {"getExternalVideoStatusChangedPublisher", [&] { f.getExternalVideoStatusChangedPublisher(); }},
        {"getTeletextSubtitleNotificationPublisher", [&] { f.getTeletextSubtitleNotificationPublisher(); }},
        {"getTeletextNotificationPublisher", [&] { f.getTeletextNotificationPublisher(); }},
        {"getAudioFilePlaybackPublisher", [&] { f.getAudioFilePlaybackPublisher(); }},
        {"getImageDecodedNotificationPublisher", [&] { f.getImageDecodedNotificationPublisher(); }},
        {"getRemovableDeviceStatePublisher", [&] { f.getRemovableDeviceStatePublisher(); }},
        {"getMediaPlayerPublisher", [&] { f.getMediaPlayerPublisher(); }},
        {"getReminderPublisher", [&] { f.getReminderPublisher(); }},
        {"reminderManager", [&] {
             IVRAReminderManager* none = nullptr;
             EXPECT_FALSE(f.reminderManager(none)) << "no manager is set in this test";
         }},
        {"getDvrPublisher", [&] { f.getDvrPublisher(); }},
        {"getCAPublisher", [&] { f.getCAPublisher(); }},
        {"getExternalAVSourceStatePublisher", [&] { f.getExternalAVSourceStatePublisher(); }},
        {"getNetworkChangePublisher", [&] { f.getNetworkChangePublisher(); }},
        {"getCommandPublisher", [&] { f.getCommandPublisher(); }},
        {"getCECMessagePublisher", [&] { f.getCECMessagePublisher(); }},
        {"getIPSettingsPublisher", [&] { f.getIPSettingsPublisher(); }},
        {"getRCTSectionPublisher", [&] { f.getRCTSectionPublisher(); }},
        {"getTunerStatusPublisher", [&] { f.getTunerStatusPublisher(); }},
        {"getChannelListChangePublisher", [&] { f.getChannelListChangePublisher(); }},
        {"getServiceListChangePublisher", [&] { f.getServiceListChangePublisher(); }},
        {"getTimeChangePublisher", [&] { f.getTimeChangePublisher(); }},
        {"getGuidancePublisher", [&] { f.getGuidancePublisher(); }},
        {"getTransportStreamMessagePublisher", [&] { f.getTransportStreamMessagePublisher(); }},
        {"getIPTunerEventPublisher", [&] { f.getIPTunerEventPublisher(); }},
        {"getWebUpdateFinderPublisher", [&] { f.getWebUpdateFinderPublisher(); }},
        {"getWebUpdateMonitorPublisher", [&] { f.getWebUpdateMonitorPublisher(); }},
        {"getMouseEventPublisher", [&] { f.getMouseEventPublisher(); }},
        {"getResourceManagerInterface", [&] { f.getResourceManagerInterface(); }},
        {"conditionalAccess", [&] { f.conditionalAccess(access); }},
        {"isDvrEnabled", [&] { f.isDvrEnabled(); }},
        {"dvr", [&] { f.dvr(); }},
        {"getUIAppClient", [&] { f.getUIAppClient(); }},
        {"getRemoteKeyPressPublisher", [&] { f.getRemoteKeyPressPublisher(); }},
        {"getNumberOfTuners", [&] { f.getNumberOfTuners(); }},
        {"getDlnaInterface", [&] { f.getDlnaInterface(); }},
        {"getNumberOfTunerChannels", [&] { f.getNumberOfTunerChannels(); }},
        {"getFirstVhfChannel", [&] { f.getFirstVhfChannel(details); }},
        {"getLastVhfChannel", [&] { f.getLastVhfChannel(details); }},
        {"getFirstUhfChannel", [&] { f.getFirstUhfChannel(details); }},
        {"getLastUhfChannel", [&] { f.getLastUhfChannel(details); }},
        {"getFirstFullBandChannel", [&] { f.getFirstFullBandChannel(details); }},
        {"getLastFullBandChannel", [&] { f.getLastFullBandChannel(details); }},
        {"setAudioDelay", [&] { f.setAudioDelay(40); }},
        {"getAudioDelay", [&] { f.getAudioDelay(); }},
        {"conditionalAccessEnterActiveStandby", [&] { f.conditionalAccessEnterActiveStandby(); }},
        {"conditionalAccessCancelActiveStandby", [&] { f.conditionalAccessCancelActiveStandby(); }},
        {"sendIpcMessage", [&] { f.sendIpcMessage(UString("ipc")); }},
        {"storeEITCache", [&] { f.storeEITCache(); }},
        {"loadEITCache", [&] { f.loadEITCache(); }},
        {"requestDivxDrmInterface", [&] { f.requestDivxDrmInterface(); }},
        {"releaseDivxDrmInterface", [&] { f.releaseDivxDrmInterface(nullptr); }},
        {"upgradeSoftware", [&] { f.upgradeSoftware(&percent); }},
        {"getAlternativesForFrequency", [&] { f.getAlternativesForFrequency(frequencies, frequencyCount); }},
        {"backUpFileExists", [&] { f.backUpFileExists(); }},
        {"attach", [&] { f.attach(nullptr); }},
        {"detach", [&] { f.detach(nullptr); }},
        {"getCountry", [&] { f.getCountry(); }},
        {"setTuning", [&] { f.setTuning(true, false, false); }},
        {"stopRFChannelScan", [&] { f.stopRFChannelScan(true); }},
        {"queryNetworkScanAvailability", [&] { f.queryNetworkScanAvailability(); }},
        {"getNumberOfTranspondersInNIT", [&] { f.getNumberOfTranspondersInNIT(); }},
        {"isAutoSearchTestWaitEnabled", [&] { f.isAutoSearchTestWaitEnabled(); }},
        {"getServiceListUpdatePublisher", [&] { f.getServiceListUpdatePublisher(); }},
        {"clearServiceListUpdateRequiredFlags", [&] { f.clearServiceListUpdateRequiredFlags(); }},
        {"clearTunerCache", [&] { f.clearTunerCache(); }},
        {"updateTunerCache", [&] { f.updateTunerCache(); }},
        {"isNITServiceUpdateRequired", [&] { f.isNITServiceUpdateRequired(); }},
        {"uiServiceList", [&] { f.uiServiceList(); }},
        {"createIPChannel", [&] { f.createIPChannel("END OF CHANNEL LIST", nullptr); }},
        {"queryServiceName", [&] { UString name; f.queryServiceName(-1, name); }},
        {"queryServiceLogicalChannelNumber", [&] { int lcn = 0; f.queryServiceLogicalChannelNumber(-1, lcn); }},
        {"getVhfUhfRange", [&] { f.getVhfUhfRange(); }},
        {"setTunerAntennaVoltage", [&] { f.setTunerAntennaVoltage(5); }},
        {"getTunerErrorStatus", [&] { ZAZ_TunerError error{}; f.getTunerErrorStatus(error, 0); }},
        {"getCachedChannelDetails", [&] { f.getCachedChannelDetails(21, details); }},
        {"setSDTVersion", [&] { f.setSDTVersion(1, 2, 3); }},
        {"sdtRefresh", [&] { f.sdtRefresh(); }},
        {"getCurrentSatellitePosition", [&] { int position = 0; bool east = false; f.getCurrentSatellitePosition(position, east); }},
        {"getCurrentNetworkName", [&] { UString name; f.getCurrentNetworkName(name); }},
        {"setLNBConfiguration", [&] { f.setLNBConfiguration(0, LNBConfiguration()); }},
        {"clearLNBConfigurations", [&] { f.clearLNBConfigurations(); }},
        {"startNetworkServiceScan", [&] { f.startNetworkServiceScan(NETWORK_IP); }},
        {"stopNetworkServiceScan", [&] { f.stopNetworkServiceScan(NETWORK_IP); }},
        {"forceUpdateByFakeVersion", [&] { f.forceUpdateByFakeVersion(); }},
    };
    for (const auto& operation : operations) {
        takeReports();
        operation.second();
        std::vector<std::string> expected;
        if (silent.count(operation.first) == 0) expected.push_back(operation.first);
        EXPECT_EQ(expected, takeReports()) << operation.first;
    }
}

TEST_F(ControlInterface, OperationsHandOnWhatTheControlTaskAnswers) {
    EXPECT_EQ(task.getScanPublisher(), facade.getScanPublisher());
    EXPECT_EQ(task.getTunerStatusPublisher(), facade.getTunerStatusPublisher());
    EXPECT_EQ(task.getMousePublisher(), facade.getMouseEventPublisher());
    EXPECT_EQ(IVRAControlTask::getTeletextNotificationPublisher(), facade.getTeletextNotificationPublisher());
    EXPECT_EQ(facade.getTeletextNotificationPublisher(), facade.getTeletextNotificationPublisher());
    EXPECT_EQ(facade.getTeletextSubtitleNotificationPublisher(), facade.getTeletextSubtitleNotificationPublisher());
    EXPECT_EQ(nullptr, facade.getExternalAVSourceStatePublisher());
    EXPECT_EQ(nullptr, facade.getCECMessagePublisher());
    EXPECT_EQ(1u, facade.getNumberOfTuners());
    IVRAConditionalAccessInterface* access = reinterpret_cast<IVRAConditionalAccessInterface*>(&access);
    EXPECT_FALSE(facade.conditionalAccess(access));
    EXPECT_EQ(reinterpret_cast<IVRAConditionalAccessInterface*>(&access), access);
    ArrayOfInt frequencies;
    int count = 17;
    EXPECT_FALSE(facade.getAlternativesForFrequency(frequencies, count));
    EXPECT_EQ(17, count);
}

// The scan family's answers of a task without a finder, hubs or service-list file manager: the
// SDT version is taken (true) with nowhere to keep it; no network name or satellite position is
// known; the IP channel list's start is a no-op success, its stop and re-read fail; the channel
// details of an index are the task's; a tuner the box lacks has no error status.
TEST_F(ControlInterface, ScanFamilyOperationsHandOnTheTaskAnswers) {
    EXPECT_TRUE(facade.setSDTVersion(0x1001, 0x233A, 3));
    UString name("unchanged");
    EXPECT_FALSE(facade.getCurrentNetworkName(name));
    int position = -1;
    bool east = false;
    EXPECT_FALSE(facade.getCurrentSatellitePosition(position, east));
    EXPECT_EQ(-1, position);
    struct Case {
        NetworkType type;
        bool start, stop;
    } cases[] = {{NETWORK_IP, true, false}, {NETWORK_TERRESTRIAL, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.start, facade.startNetworkServiceScan(c.type)) << c.type;
        EXPECT_EQ(c.stop, facade.stopNetworkServiceScan(c.type)) << c.type;
    }
    EXPECT_FALSE(facade.forceUpdateByFakeVersion());
    RFChannelDetails other;
    EXPECT_EQ(task.getRFChannelDetails(21, other), facade.getCachedChannelDetails(21, details));
    ZAZ_TunerError error{};
    EXPECT_FALSE(facade.getTunerErrorStatus(error, 1));
    EXPECT_EQ(task.getVhfUhfRange().firstValidChannel(), facade.getVhfUhfRange().firstValidChannel());
    facade.setLNBConfiguration(1, LNBConfiguration());
    facade.clearLNBConfigurations();
}

TEST_F(ControlInterface, FirstTunerChannelReportsTheHelpersItCalls) {
    // The task has no network helper to give channel details: both helpers are asked, and nothing
    // is found, though the plan of the country counts its channels.
    EXPECT_FALSE(facade.getFirstTunerChannel(details));
    EXPECT_EQ((std::vector<std::string>{"getFirstTunerChannel", "getFirstVhfChannel", "getFirstUhfChannel"}), takeReports());
    EXPECT_FALSE(facade.getLastTunerChannel(details));
    EXPECT_EQ((std::vector<std::string>{"getLastTunerChannel", "getLastUhfChannel", "getLastVhfChannel"}), takeReports());
    EXPECT_GT(facade.getNumberOfTunerChannels(), 0);
    EXPECT_FALSE(facade.getFirstVhfChannel(details));
}

TEST_F(ControlInterface, ANewHookHearsOnlyFromTheNextCallOn) {
    facade.setNotifyFunction(recordOtherReport);
    EXPECT_EQ((std::vector<std::string>{"setNotifyFunction"}), takeReports());
    facade.isDvrEnabled();
    char text[] = "from the client";
    facade.callNotifyFunction(text);
    {
        std::lock_guard<std::mutex> guard(s_reportsLock);
        EXPECT_EQ((std::vector<std::string>{"isDvrEnabled", "callNotifyFunction", "from the client"}), s_otherReports);
        s_otherReports.clear();
    }
    EXPECT_TRUE(takeReports().empty());
}

TEST_F(ControlInterface, OperationsWithTheirOwnResult) {
    EXPECT_FALSE(facade.setAudioDelay(100));
    EXPECT_EQ(0u, facade.getAudioDelay());
    EXPECT_EQ(nullptr, facade.requestDivxDrmInterface());
    EXPECT_FALSE(facade.sendIpcMessage(UString("x")));
    EXPECT_FALSE(facade.storeEITCache());
    EXPECT_FALSE(facade.loadEITCache());
    unsigned percent = 0;
    EXPECT_FALSE(facade.upgradeSoftware(&percent));
}

TEST_F(ControlInterface, WithoutAHookOperationsBehaveAlike) {
    quolt::app_notify.setNotifyFunction(nullptr);
    EXPECT_EQ(task.getServiceStatusPublisher(), facade.getServiceStatusPublisher());
    EXPECT_EQ(task.isDvrEnabled(), facade.isDvrEnabled());
    EXPECT_EQ(task.backUpFileExists(), facade.backUpFileExists());
    EXPECT_TRUE(takeReports().empty());
}

// The web browser listener: the first one attached stays until it is detached.
TEST_F(ControlInterface, WebBrowserListenerAttachKeepsTheFirst) {
    AnyWebBrowserListener* first = reinterpret_cast<AnyWebBrowserListener*>(detailsStorage);
    AnyWebBrowserListener* second = reinterpret_cast<AnyWebBrowserListener*>(detailsStorage + 8);
    EXPECT_EQ(nullptr, facade.attach(first));
    EXPECT_EQ(first, facade.attach(second));
    EXPECT_EQ(first, facade.detach(second));
    EXPECT_EQ(first, facade.detach(first));
    EXPECT_EQ(nullptr, facade.attach(second));
}

}  // namespace controlinterfacetest
