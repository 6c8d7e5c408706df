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
