// The set-top root object in the test's own process: start-up with a supplied application, the
// objects it builds for one tuner, the plug-ins, and the tear-down by solvaneStop.
#include "ivra/AnySettopPlugin.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/SolvaneUser.h"
#include "ivra/StandardSettop.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "ivra/Startup.h"
#include "ivra/StartupLog.h"
#include "ivra/publishers/CommandPublisher.h"
#include "ivra/publishers/NetworkChangePublisher.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/DvbServiceStorageAdapter.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "profile/ProfileImageBuilder.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/NITHub.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/acquisition/SDTHub.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/core/TransportStreamAddress.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/slx/acquisition/HubTestSupport.h"
#include "tests/slx/servicelist/MemoryStreamStorage.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <set>
#include <string>

namespace {

struct UserRecord {
    int starts = 0;
    int exits = 0;
    bool deleted = false;
    IVRAControlInterface* control = nullptr;
    bool firstTime = true;
    PeskaSystemInitialiser* initialiser = reinterpret_cast<PeskaSystemInitialiser*>(1);
};

class RecordingUser : public SolvaneUser {
public:
    explicit RecordingUser(UserRecord& record) : m_record(record) {}
    ~RecordingUser() override { m_record.deleted = true; }
    void startApplication(IVRAControlInterface* control, bool firstTime, PeskaSystemInitialiser* initialiser) override {
        ++m_record.starts;
        m_record.control = control;
        m_record.firstTime = firstTime;
        m_record.initialiser = initialiser;
    }
    void exitApplication() override { ++m_record.exits; }
    AnyStandbyClient* standbyClient() override { return nullptr; }

private:
    UserRecord& m_record;
};

class RecordingPlugin : public AnySettopPlugin {
public:
    RecordingPlugin(std::vector<std::string>& log, const char* name, bool starts) : m_log(log), m_name(name), m_starts(starts) {}
    bool start(StandardSettop& setTop) override {
        m_log.push_back(std::string("start ") + m_name + (setTop.uiControlTask() != nullptr ? " with the control task" : ""));
        return m_starts;
    }
    void stop() override { m_log.push_back(std::string("stop ") + m_name); }

private:
    std::vector<std::string>& m_log;
    const char* m_name;
    bool m_starts;
};

std::set<std::string> threadNames() {
    std::set<std::string> names;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name)) names.insert(name);
    }
    closedir(dir);
    return names;
}

}  // namespace

TEST(StandardSettop, StartsWithASuppliedApplicationAndTearsDownInOrder) {
    TempRoot root;
    UserRecord record;
    StartupLog::clearTerminationSteps();
    ASSERT_EQ(0, solvaneStartLibraryMode(nullptr));
    ASSERT_EQ(1, solvaneStartLibraryMode(new RecordingUser(record)));
    StandardSettop* setTop = solvaneGetGlobalSetTop();
    ASSERT_NE(nullptr, setTop);
    // A second start finds the root object there.
    EXPECT_EQ(0, solvaneStart());

    // The supplied application is started with the facade; no UI factory is asked.
    EXPECT_EQ(1, record.starts);
    ASSERT_NE(nullptr, record.control);
    EXPECT_EQ(setTop->controlInterface(), record.control);
    EXPECT_EQ(setTop->uiControlTask(), &record.control->controlTask());
    EXPECT_FALSE(record.firstTime);
    EXPECT_EQ(nullptr, record.initialiser);
    EXPECT_FALSE(StartupLog::wasNamedAbsent("UI application"));

    // Without a hardware profile the box has one tuner: one filter bank and PMT hub.
    EXPECT_EQ(1u, setTop->numberOfTuners());
    EXPECT_NE(nullptr, setTop->filterBank(0));
    EXPECT_EQ(nullptr, setTop->filterBank(1));
    EXPECT_NE(nullptr, setTop->pmtHub(0));
    EXPECT_EQ(nullptr, setTop->pmtHub(1));
    EXPECT_EQ(nullptr, setTop->tuner(1));
    EXPECT_EQ(nullptr, setTop->stc(static_cast<DecoderSet>(1)));
    // The tuners, the clock, the file player and the hubs of tuner 0.
    EXPECT_NE(nullptr, setTop->tuner(0));
    EXPECT_NE(nullptr, setTop->stc(DECODER_SET_MAIN));
    EXPECT_NE(nullptr, setTop->tsFilePlayer());
    EXPECT_NE(nullptr, setTop->sdtHub());
    EXPECT_NE(nullptr, setTop->nitHub());
    EXPECT_NE(nullptr, setTop->rctHub(0));
    EXPECT_EQ(nullptr, setTop->rctHub(1));
    EXPECT_FALSE(StartupLog::wasNamedAbsent("TunerControllerProxy"));
    EXPECT_EQ(nullptr, setTop->subtitle(static_cast<DecoderSet>(1)));
    EXPECT_NE(nullptr, setTop->nonvolatile());
    // The service list saves services of every delivery system, so a satellite service finds its
    // storage adapter.
    ASSERT_NE(nullptr, setTop->serviceList());
    EXPECT_EQ(0x90000012u, setTop->serviceList()->version());
    EXPECT_FALSE(StartupLog::wasNamedAbsent("CommonServiceList"));
    {
        CommonServiceList* list = static_cast<CommonServiceList*>(setTop->serviceList());
        Service satellite(quolt::String("Sat One"), quolt::String("Provider"), 17, 0x10000011, 1, -1, 0x1000, 1, 2, 3,
                          Service::NO_PLP, -1, 13, 1, NETWORK_DVB_S2, 1);
        ASSERT_TRUE(list->addService(satellite));
        MemoryStreamStorage stored;
        EXPECT_TRUE(list->write(satellite.handle(), stored));
        ASSERT_EQ(1u + DvbServiceStorageAdapter::DATA_BYTES + 1 + 7 + 1 + 8, stored.bytes.size());
        EXPECT_EQ(NETWORK_DVB_S2, static_cast<unsigned char>(stored.bytes[0]));
    }
    EXPECT_NE(nullptr, setTop->pmtProvider());
    EXPECT_NE(nullptr, setTop->displaySettings());
    EXPECT_NE(nullptr, setTop->audioIF());
    MessageQueue queue;
    IVRADvrInterface* dvr = nullptr;
    EXPECT_EQ(nullptr, setTop->createDvrFactory(queue, dvr));
    EXPECT_EQ(nullptr, dvr);
    EXPECT_FALSE(setTop->initialiseDescramblerDevice(1));
    EXPECT_EQ(setTop->commandPublisher(), static_cast<void*>(setTop->uiControlTask()->getCommandPublisher()));
    EXPECT_EQ(setTop->networkChangePublisher(), setTop->uiControlTask()->getNetworkChangePublisher());
    // A thread takes its name as it starts running.
    // The guide's store and its intake (steps 18 and 19), over the time keeper.
    ASSERT_NE(nullptr, setTop->eitCache());
    EXPECT_EQ(setTop->eitCache(), &setTop->eitHub()->cache());
    EXPECT_NE(nullptr, setTop->timeKeeper());
    EXPECT_EQ(4718592u, static_cast<EITCache*>(setTop->eitCache())->memoryLimit());
    for (const char* name : {"IVRAControlTask", "ServicePreparer", "Timers_task", "AudioMonitor", "EITCache", "EITHub", "TimeKeeper",
                             "TunerController"}) {
        EXPECT_TRUE(eventually([&] { return threadNames().count(name) == 1; })) << name;
    }

    solvaneStop();
    EXPECT_EQ(nullptr, solvaneGetGlobalSetTop());
    EXPECT_EQ(1, record.exits);
    EXPECT_TRUE(record.deleted);
    EXPECT_EQ((std::vector<std::string>{"SolvaneUser", "IVRAControlInterface", "IVRAControlTask", "NullHomeMultiplexSeeker",
                                        "SITextEncodingHandler", "NITHub", "SDTHub", "PMTHub 0", "RCTHub 0", "EITHub", "EITCache",
                                        "NullChannelAccessFilter", "MultiTunerPmtProvider", "PMTHub of the file player",
                                        "NetworkChangePublisher", "TimeKeeper", "TunerControllerProxy 0", "TunerCollection",
                                        "TerrestrialTunerTraits", "TerrestrialTunerCache", "TSFilePlayer", "NVDSAdapter",
                                        "timer service", "MouseEventPublisher", "CommandPublisher", "DlnaPublisher",
                                        "SystemTimeClockIF", "AudioDrivers", "ApplicationDisplaySettings", "FilterBank 0",
                                        "FilterBank of the file player", "data store", "CommonServiceList",
                                        "IVRALegacyServiceListFactory"}),
              StartupLog::terminationSteps());
    std::set<std::string> threads = threadNames();
    EXPECT_EQ(0u, threads.count("IVRAControlTask"));
    EXPECT_EQ(0u, threads.count("ServicePreparer"));
    solvaneStop();
}

TEST(StandardSettop, PluginsStartInOrderAndTheFirstRefusalStopsStartUp) {
    TempRoot root;
    std::vector<std::string> log;
    RecordingPlugin first(log, "first", true), second(log, "second", true);
    {
        UserRecord record;
        StandardSettop setTop;
        setTop.registerPlugin(first);
        setTop.registerPlugin(second);
        ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
        EXPECT_EQ((std::vector<std::string>{"start first with the control task", "start second with the control task"}), log);
        log.clear();
    }
    EXPECT_EQ((std::vector<std::string>{"stop first", "stop second"}), log);

    log.clear();
    RecordingPlugin refusing(log, "refusing", false), third(log, "third", true);
    UserRecord record;
    {
        StandardSettop setTop;
        setTop.registerPlugin(refusing);
        setTop.registerPlugin(third);
        EXPECT_FALSE(setTop.initialise(new RecordingUser(record)));
        // Start-up stopped before the application started.
        EXPECT_EQ(0, record.starts);
    }
    EXPECT_EQ((std::vector<std::string>{"start refusing with the control task", "stop refusing", "stop third"}), log);
}

TEST(StandardSettop, NetworkChangeReportsPassToItsPublisher) {
    TempRoot root;
    UserRecord record;
    StandardSettop setTop;
    ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
    class Listener : public AnyNetworkChangeListener {
    public:
        void networkChangeNotification(int networkId, int, int, NetworkChangeType, bool, int, int) override { heard.push_back(networkId); }
        void findTransportStream(bool, int originalNetworkId, int, bool) override { heard.push_back(originalNetworkId); }
        void newNetworkMessage(int, int, int messageId, const UString&, NetworkChangeType, const DateTime&, const DateTime&) override {
            heard.push_back(messageId);
        }
        void cancelNetworkMessage(int, int, int messageId) override { heard.push_back(-messageId); }
        std::vector<int> heard;
    } listener;
    ASSERT_TRUE(setTop.networkChangePublisher()->registerListener(&listener));
    setTop.networkChangeNotification(1, 2, 3, static_cast<NetworkChangeType>(8), true, 4, 5);
    setTop.findTransportStream(true, 6, 7, false);
    setTop.newNetworkMessage(1, 2, 9, UString("closing"), static_cast<NetworkChangeType>(0), DateTime(1u), DateTime(2u));
    setTop.cancelNetworkMessage(1, 2, 9);
    EXPECT_EQ((std::vector<int>{1, 6, 9, -9}), listener.heard);
    setTop.networkChangePublisher()->deregisterListener(&listener);
}

// The tuner that start-up built tunes the simulated broadcast, and tuner 0's hubs, which start-up
// attached to it, read the multiplex it locked on.
TEST(StandardSettop, ItsTunerFeedsTheHubsAttachedToIt) {
    TempRoot root;
    root.makeFolder("/broadcast");
    ASSERT_TRUE(hubtest::writeFile(root.at("/broadcast/a.ts"), hubtest::multiplex(0x1001, 0, hubtest::programmes(1, 2))));
    std::ofstream(root.at("/broadcast/headend.txt")) << "lock-delay-ms 0\nT 474000 bandwidth=8 bitrate=1000000 file=a.ts\n";
    ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(root.at("/broadcast/headend.txt"))) << SimulatedBroadcast::instance().lastError();
    // A box with one terrestrial tuner.
    AttachedProfiles profiles;
    ProfileImageBuilder hardware("hwprofile");
    hardware.setText("Tuner", "TunerName", "DVBT2_SonyMaxlinear");
    hardware.setNumber("Tuner/DVBT2_SonyMaxlinear", "NumberOfTuners", 1);
    ASSERT_TRUE(profiles.attach(hardware.build()));
    UserRecord record;
    {
        StandardSettop setTop;
        ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
        AnyTuner* tuner = setTop.tuner(0);
        ASSERT_NE(nullptr, tuner);
        // Channel 21 of the default plan is 474 MHz.
        ASSERT_TRUE(tuner->setCurrentTunerChannel(TransportStreamAddress(21), false));
        EXPECT_TRUE(eventually([&] { return setTop.pmtHub(0)->getTransportStreamId() == 0x1001; }));
    }
    SimulatedBroadcast::instance().reset();
}
