// The set-top root object in the test's own process: start-up with a supplied application, the
// objects it builds for one tuner, the plug-ins, and the tear-down by solvaneStop.
#include "ivra/ControlTaskDvrFaces.h"
#include "ivra/MouseController.h"
#include "ivra/SocketManager.h"
#include "ivra/AnySettopPlugin.h"
#include "ivra/AnyTestTool.h"
#include "ivra/AnyStandbyClient.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "ivra/SolvaneUser.h"
#include "ivra/StandardSettop.h"
#include "ivra/diru/AnyDiruSetTop.h"
#include "slx/acquisition/TimeKeeper.h"
#include "slx/av/SubtitlePreference.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/UIAppClient.h"
#include "slx/guide/IVRAReminderManager.h"
#include "ivra/FTAContentManagement.h"
#include "ivra/FreeviewHDContentManagementProcessor.h"
#include "slx/av/VideoDrivers.h"
#include "slx/scan/ServiceFinder.h"
#include "slx/scan/ServiceFinderProxy.h"
#include "slx/acquisition/SDTVersionKeeper.h"
#include "slx/scan/AlternativeFrequencyStorage.h"
#include "slx/scan/MultiNetworkTunerTraits.h"
#include "slx/scan/NITVersionKeeper.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "ivra/Startup.h"
#include "ivra/StartupLog.h"
#include "ivra/publishers/CommandPublisher.h"
#include "ivra/publishers/NetworkChangePublisher.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/DvbServiceStorageAdapter.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/IrInput.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/system/zaz_power.h"
#include "porting/tuners/zaz_tuner.h"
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
#include "tests/support/MediaStreams.h"
#include "tests/support/TempRoot.h"
#include "tests/support/WaitFor.h"
#include "ivra/publishers/AnyAudioFilePlaybackListener.h"
#include "ivra/publishers/AnyAudioFilePlaybackPublisher.h"
#include "ivra/publishers/TeletextNotificationPublisher.h"
#include "ivra/publishers/TeletextSubtitleNotificationPublisher.h"
#include "slx/av/AnyTeletextSubtitleClient.h"
#include "slx/av/SubtitleClient.h"
#include "slx/av/SubtitleIF.h"
#include "slx/av/TeletextIF.h"
#include "profile/nvds/AnyPersistentStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <mutex>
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
    AnyStandbyClient* standby = nullptr;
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
    AnyStandbyClient* standbyClient() override { return m_record.standby; }

private:
    UserRecord& m_record;
};

// The application's standby client: what it was told, in order.
class StandbyRecorder : public AnyStandbyClient {
public:
    void standbyStatus(Status status) override { heard.push_back(status); }
    std::vector<int> heard;
};

// A hardware profile with `count` terrestrial tuners. The tuner manager chooses its drivers once
// per process, as the box does at power-on, so it chooses again for this profile (tests before
// may have started boxes without a hardware profile: the satellite fallback).
bool attachTerrestrialTuners(AttachedProfiles& profiles, int count) {
    ProfileImageBuilder hardware("hwprofile");
    hardware.setText("Tuner", "TunerName", "DVBT2_SonyMaxlinear");
    hardware.setNumber("Tuner/DVBT2_SonyMaxlinear", "NumberOfTuners", count);
    if (!profiles.attach(hardware.build())) return false;
    zaz_tuner_manager_reset_for_test();
    return true;
}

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
    // Other tests of this program may have started parts of the box before: only this start counts.
    StartupLog::forgetAbsentNames();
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
    // A fresh box has no tuner settings yet: a first-time start.
    EXPECT_TRUE(record.firstTime);
    EXPECT_EQ(nullptr, record.initialiser);
    EXPECT_FALSE(StartupLog::wasNamedAbsent("UI application"));
    // The reminder manager (step 40), handed out by the facade; a reminder added now is saved
    // when the manager goes and restored at the next start.
    IVRAReminderManager* reminders = nullptr;
    ASSERT_TRUE(record.control->reminderManager(reminders));
    ASSERT_NE(nullptr, reminders);
    EXPECT_EQ(setTop->reminderManager(), reminders);
    EXPECT_FALSE(StartupLog::wasNamedAbsent("IVRAReminderManager"));
    IVRAReminder reminder(7, DateTime(1924992000u), DateTime(1924995600u), IVRAReminder::DAILY, IVRAReminder::STYLE_EXACT, Guidance());
    ASSERT_TRUE(reminders->add(reminder));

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
    // The tuners hold the combined traits, in front of the terrestrial ones; the service finder
    // has its version keepers and alternative frequency store.
    ASSERT_NE(nullptr, setTop->tunerTraits());
    ASSERT_NE(nullptr, setTop->terrestrialTunerCache());
    EXPECT_EQ(setTop->terrestrialTunerCache(), setTop->tunerTraits()->getTunerCache(NETWORK_TERRESTRIAL));
    EXPECT_NE(nullptr, setTop->sdtVersionKeeper());
    EXPECT_NE(nullptr, setTop->nitVersionKeeper());
    EXPECT_NE(nullptr, setTop->alternativeFrequencyStorage());
    EXPECT_FALSE(StartupLog::wasNamedAbsent("MultiNetworkTunerTraits and TerrestrialTunerCacheSerialiser"));
    EXPECT_FALSE(StartupLog::wasNamedAbsent("NITVersionKeeper and AlternativeFrequencyStorage"));
    EXPECT_EQ(nullptr, setTop->subtitle(static_cast<DecoderSet>(1)));
    EXPECT_NE(nullptr, setTop->subtitle(DECODER_SET_MAIN));
    EXPECT_NE(nullptr, setTop->subtitleClient());
    EXPECT_FALSE(StartupLog::wasNamedAbsent("SolvaneDVBSubtitler, SubtitleIF and SubtitleClient"));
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
    // Input: the remote control runs; the socket manager waits for the network, which the IP
    // settings publisher reports once a device is started (none is here); the mouse controller
    // holds the control task as observer but, without the porting layer's hot-plug service, does
    // not initialise.
    EXPECT_NE(nullptr, setTop->getRemoteControl());
    ASSERT_NE(nullptr, setTop->getSocketManager());
    EXPECT_FALSE(setTop->getSocketManager()->isUdpThreadRunning());
    ASSERT_NE(nullptr, setTop->mouseController());
    EXPECT_FALSE(setTop->mouseController()->isInitialised());
    // The networking glue's monitors are made and handed out by the control task.
    for (const char* wired : {"IPSettingsMonitor and InternetMonitor", "IPSettingsPublisher (the network remote socket manager stays idle)",
                              "internet monitor events", "IVRAInternetMonitorInterface", "IVRAIPSettingsChangerInterface"}) {
        EXPECT_FALSE(StartupLog::wasNamedAbsent(wired)) << wired;
    }
    ASSERT_NE(nullptr, setTop->uiControlTask());
    EXPECT_NE(nullptr, setTop->uiControlTask()->getIPSettingsPublisher());
    ASSERT_NE(nullptr, setTop->uiControlTask()->getIPSettingsChanger());
    EXPECT_EQ(1, setTop->uiControlTask()->getIPSettingsChanger()->getNumberOfDevices());
    EXPECT_NE(nullptr, setTop->uiControlTask()->getInternetMonitorInterface());
    EXPECT_FALSE(StartupLog::wasNamedAbsent("RemoteControl"));
    EXPECT_NE(nullptr, setTop->displaySettings());
    EXPECT_NE(nullptr, setTop->audioIF());
    MessageQueue queue;
    IVRADvrInterface* dvr = nullptr;
    EXPECT_EQ(nullptr, setTop->createDvrFactory(queue, dvr));
    EXPECT_EQ(nullptr, dvr);
    // The MHEG client prepared the descrambler device at start-up; later requests succeed at once.
    EXPECT_TRUE(setTop->initialiseDescramblerDevice(1));
    EXPECT_EQ(setTop->commandPublisher(), static_cast<void*>(setTop->uiControlTask()->getCommandPublisher()));
    EXPECT_EQ(setTop->networkChangePublisher(), setTop->uiControlTask()->getNetworkChangePublisher());
    // A thread takes its name as it starts running.
    // The guide's store and its intake (steps 18 and 19), over the time keeper.
    ASSERT_NE(nullptr, setTop->eitCache());
    EXPECT_EQ(setTop->eitCache(), &setTop->eitHub()->cache());
    EXPECT_NE(nullptr, setTop->timeKeeper());
    EXPECT_EQ(4718592u, static_cast<EITCache*>(setTop->eitCache())->memoryLimit());
    // The video path and the content protection (one processor per tuner).
    ASSERT_NE(nullptr, setTop->video());
    EXPECT_NE(nullptr, setTop->video()->client());
    EXPECT_EQ(nullptr, setTop->video()->primerManager());  // the PC's profile asks for no primers
    ASSERT_NE(nullptr, setTop->contentManagement());
    EXPECT_EQ(static_cast<AnyContentManagementProcessor*>(setTop->contentManagement()->contentManagementProcessor(0)),
              setTop->contentManagementProcessor());
    EXPECT_NE(nullptr, setTop->contentManagementProcessor());
    EXPECT_FALSE(StartupLog::wasNamedAbsent("FTAContentManagementCache"));
    // The player of MHEG applications' memory streams, with its monitor's thread.
    EXPECT_NE(nullptr, setTop->tsPlayerController());
    EXPECT_FALSE(StartupLog::wasNamedAbsent("ZazTSPlayerIF and TSPlayerController"));
    // The control task's selection: one supervisor per tuner, with its thread ("ServiceSupervisor0",
    // which the system shortens to 15 characters).
    EXPECT_NE(nullptr, setTop->uiControlTask()->getServiceSupervisor(0));
    EXPECT_EQ(nullptr, setTop->uiControlTask()->getServiceSupervisor(1));
    EXPECT_EQ(setTop->uiControlTask()->getServiceSupervisor(0), setTop->uiControlTask()->mainServiceSupervisor());
    EXPECT_NE(nullptr, setTop->uiControlTask()->pidRemapper());
    for (const char* name : {"IVRAControlTask", "ServicePreparer", "ServiceSupervis", "Timers_task", "AudioMonitor", "VideoMonitor",
                             "EITCache", "EITHub", "TimeKeeper", "TunerController", "ServiceFinder", "remote", "TSPlayerMonitor"}) {
        EXPECT_TRUE(eventually([&] { return threadNames().count(name) == 1; })) << name;
    }
    // The MHEG host functions find the middleware while it runs: the main supervisor's current
    // service (none selected yet) and the control task's MHEG state (no MHEG client: disabled,
    // so a tune is refused).
    ASSERT_NE(nullptr, DIRU_SetTop());
    EXPECT_EQ(static_cast<AnySetTop*>(setTop), &DIRU_SetTop()->setTop());
    int current = -1;
    EXPECT_TRUE(DIRU_SIGetDefaultServiceIndex(&current));
    EXPECT_EQ(0, current);
    DIRU_ServiceSelectionParameters words{0, 0, 0, 0};
    EXPECT_FALSE(DIRU_SITuneToService(0x10044352, &words));
    // The language is the viewer's first subtitle language.
    SubtitlePreference subtitles;
    subtitles.languages[0].language = LanguageCode("gla");
    subtitles.languages[0].weight = 10;
    setTop->uiControlTask()->setSubtitlePreference(subtitles);
    char language[4] = {};
    DIRU_GetLanguagePreference(language);
    EXPECT_STREQ("gla", language);
    // The date and time of the time keeper's clock.
    unsigned mjd = 0, seconds = 0;
    DIRU_GetCurrentUTCDateAndTime(&mjd, &seconds);
    DateTime utc = setTop->timeKeeper()->getUTC(false);
    EXPECT_NEAR(double(40587ull * 86400 + utc.cTime32()), double(mjd * 86400ull + seconds), 5.0);
    EXPECT_LT(seconds, 86400u);

    solvaneStop();
    EXPECT_EQ(nullptr, solvaneGetGlobalSetTop());
    EXPECT_EQ(nullptr, DIRU_SetTop());
    EXPECT_FALSE(DIRU_SIGetDefaultServiceIndex(&current));
    EXPECT_EQ(1, record.exits);
    EXPECT_TRUE(record.deleted);
    EXPECT_EQ((std::vector<std::string>{"removable device detection", "RemoteControl", "SolvaneUser", "DSM-CC engine",
                                        "DiruSetTopLink", "DiruHost", "MhegPostRecorder", "DiruPmtClient", "IVRAControlInterface", "FTAContentManagement",
                                        "Solvane::SocketManager", "IVRAControlTask", "ScheduleCache", "NowNextCache",
                                        "ExternalVideoStatusController", "MainServicePresentation", "UIAppClient", "IVRAReminderManager",
                                        "TSPlayerController", "TSPlayerMonitor", "ZazTSPlayerIF", "MHEGClient", "MhegClientMonitor",
                                        "SubtitleClient", "SubtitleIF", "SolvaneDVBSubtitler",
                                        "OSDResourceManager 0", "OSDResourceManager 1", "OSDResourceManager 2", "OSDResourceManager 3",
                                        "TopOsdClientGlue 0", "TopOsdClientGlue 1", "TopOsdClientGlue 2", "AudioResourceManager",
                                        "ResourceAccess", "KeypressManager", "AccessDlnaStack", "InternetMonitorInterface", "InternetMonitor", "ZazInternetAdapter",
                                        "ZazIPInfoAdapter", "IPSettingsMonitor", "IPSettingsPublisher", "IPMonitor",
                                        "NullHomeMultiplexSeeker",
                                        "SITextEncodingHandler", "ServiceFinder", "ServiceFinderProxy", "AlternativeFrequencyStorage",
                                        "NITVersionKeeper", "SDTVersionKeeper", "NITHub", "SDTHub", "PMTHub 0", "RCTHub 0", "EITHub", "EITCache",
                                        "NullChannelAccessFilter", "MultiTunerPmtProvider", "PMTHub of the file player",
                                        "NetworkChangePublisher", "TimeKeeper", "TunerControllerProxy 0", "TunerCollection",
                                        "TerrestrialTunerTraits", "TerrestrialTunerCacheSerialiser", "TerrestrialTunerCache",
                                        "MultiNetworkTunerTraits", "TSFilePlayer", "NVDSAdapter",
                                        "timer service", "MouseController", "MouseMonitor", "ZazMouseIF",
                                        "MouseEventPublisher", "CommandPublisher", "DlnaPublisher",
                                        "SystemTimeClockIF", "VideoDrivers", "VideoResourceManager", "ResourceArbitrator", "AudioDrivers", "ApplicationDisplaySettings", "FilterBank 0",
                                        "FilterBank of the file player", "data store", "CommonServiceList",
                                        "IVRALegacyServiceListFactory", "zaze::Factory", "ZazOsd"}),
              StartupLog::terminationSteps());
    std::set<std::string> threads = threadNames();
    EXPECT_EQ(0u, threads.count("IVRAControlTask"));
    EXPECT_EQ(0u, threads.count("ServicePreparer"));
    EXPECT_EQ(0u, threads.count("ServiceSupervis"));
    EXPECT_EQ(0u, threads.count("remote"));
    solvaneStop();

    UserRecord again;
    ASSERT_EQ(1, solvaneStartLibraryMode(new RecordingUser(again)));
    ASSERT_TRUE(again.control->reminderManager(reminders));
    IVRAReminder restored;
    ASSERT_TRUE(reminders->getReminderByIndex(0, restored));
    EXPECT_EQ(reminder.reminderId(), restored.reminderId());
    EXPECT_EQ(IVRAReminder::DAILY, restored.m_repeatFrequency);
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
    ASSERT_TRUE(attachTerrestrialTuners(profiles, 1));
    UserRecord record;
    {
        StandardSettop setTop;
        ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
        AnyTuner* tuner = setTop.tuner(0);
        ASSERT_NE(nullptr, tuner);
        // The service finder serves every network type behind its proxy.
        ASSERT_NE(nullptr, setTop.serviceFinderProxy());
        std::vector<ServiceFinderProxy::ServiceFinderEntry> finders = setTop.serviceFinderProxy()->entries();
        ASSERT_EQ(1u, finders.size());
        EXPECT_EQ(127, finders[0].mask);
        EXPECT_EQ(static_cast<AnyServiceFinder*>(setTop.serviceFinder()), finders[0].finder);
        // Channel 21 of the default plan is 474 MHz.
        ASSERT_TRUE(tuner->setCurrentTunerChannel(TransportStreamAddress(21), false));
        EXPECT_TRUE(eventually([&] { return setTop.pmtHub(0)->getTransportStreamId() == 0x1001; }));
    }
    SimulatedBroadcast::instance().reset();
}

// Passive standby tells the application's standby client before and after, and returns once the
// box wakes (here at the end of its second).
TEST(StandardSettop, StandbyTellsTheStandbyClientAndReturnsWhenTheBoxWakes) {
    TempRoot root;
    StandbyRecorder client;
    UserRecord record;
    record.standby = &client;
    StandardSettop setTop;
    ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
    EXPECT_TRUE(setTop.enterStandby(1));
    EXPECT_EQ((std::vector<int>{AnyStandbyClient::ENTERING_STANDBY, AnyStandbyClient::LEFT_STANDBY}), client.heard);
    EXPECT_EQ(1, ZAZ_GetPowerMode());
}

// What one run keeps for the next in the same root: the tuner settings (tuner cache and RF plan)
// that standby writes through the combined traits, and the SDT and NIT versions the service
// finder has seen. A box without tuner settings starts as a first-time installation; the next
// start reads them back and is not one.
TEST(StandardSettop, TheNextStartReadsBackWhatThisRunStored) {
    TempRoot root;
    ZAZ_TuneToParams tuning = {};
    tuning.frequency = 474000;
    tuning.networkType = ZAZ_NETWORK_DVBT;
    tuning.bandwidth = ZAZ_BANDWIDTH_8MHZ;
    {
        UserRecord record;
        StandardSettop setTop;
        ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
        EXPECT_TRUE(record.firstTime);
        // The United Kingdom's plan (the cache is emptied when the plan changes).
        record.control->setCountry(13);
        setTop.terrestrialTunerCache()->insert(TransportStreamAddress(21), tuning, ZAZ_SignalParams{81, 92});
        setTop.nitVersionKeeper()->processNitVersion(0x3001, 5, NETWORK_TERRESTRIAL);
        EXPECT_TRUE(record.control->setSDTVersion(0x1001, 0x233A, 7));
        setTop.enterStandby(0);
    }
    UserRecord record;
    StandardSettop setTop;
    ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
    EXPECT_FALSE(record.firstTime);
    ZAZ_SignalParams signal = {};
    ASSERT_TRUE(setTop.terrestrialTunerCache()->lookup(TransportStreamAddress(21), signal));
    EXPECT_EQ(81u, signal.quality);
    EXPECT_EQ(92u, signal.strength);
    // The plan came back too: the same country again changes nothing and keeps the cache.
    record.control->setCountry(13);
    EXPECT_EQ(1, setTop.terrestrialTunerCache()->size());
    // Another country's plan numbers the channels otherwise: what was tuned by the old is gone.
    record.control->setCountry(4);
    EXPECT_EQ(0, setTop.terrestrialTunerCache()->size());
    ASSERT_EQ(1u, setTop.nitVersionKeeper()->records().size());
    EXPECT_EQ(0x3001u, setTop.nitVersionKeeper()->records()[0].networkId);
    EXPECT_EQ(5u, setTop.nitVersionKeeper()->records()[0].version);
    ASSERT_EQ(1u, setTop.sdtVersionKeeper()->records().size());
    EXPECT_EQ(0x1001u, setTop.sdtVersionKeeper()->records()[0].transportStreamId);
    EXPECT_EQ(7u, setTop.sdtVersionKeeper()->records()[0].version);
    // Alternative frequencies are learnt afresh at every start.
    EXPECT_TRUE(setTop.alternativeFrequencyStorage()->pairs().empty());
}

// The control API's standby: the caller waits in passive standby until the box wakes, by a
// wake-up key of the remote or at the end of its time, and the box is powered up again.
TEST(StandardSettop, StandbyModeThroughTheControlApiEndsByKeyOrTime) {
    TempRoot root;
    // The PC product's hardware profile, whose remote control maps IR command 5 to the digit 5.
    std::ifstream file(std::string(QUOLT_PC_PROFILE_IMAGES) + "/hwprofile.bin", std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    AttachedProfiles profiles;
    ASSERT_TRUE(profiles.attach(image));
    StandbyRecorder client;
    UserRecord record;
    record.standby = &client;
    StandardSettop setTop;
    ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
    IVRAControlInterface* api = setTop.controlInterface();
    ASSERT_NE(nullptr, api);

    std::atomic<int> woke(-1);
    std::thread standby([&] { woke.store(api->enterStandbyMode(60) ? 1 : 0); });
    ASSERT_TRUE(eventually([] { return ZAZ_GetPowerMode() == 0; }));
    EXPECT_EQ(-1, woke.load());
    IrInput::instance().press(5);  // the digit 5
    standby.join();
    EXPECT_EQ(1, woke.load());
    EXPECT_EQ(1, ZAZ_GetPowerMode());
    // The root's standby, which writes the tuner traits before the box sleeps.
    EXPECT_EQ((std::vector<int>{AnyStandbyClient::ENTERING_STANDBY, AnyStandbyClient::LEFT_STANDBY}), client.heard);

    EXPECT_TRUE(api->enterStandbyMode(1));
    EXPECT_EQ(1, ZAZ_GetPowerMode());
}

namespace {

// Records what start-up asks of the test tool, and when.
class RecordingTestTool : public AnyTestTool {
public:
    RecordingTestTool(std::vector<std::string>& log, UserRecord& record, bool starts) : m_log(log), m_record(record), m_starts(starts) {}
    void installProductionHooks(AnyPersistentStorage& storage) override {
        bool ours = setTop != nullptr && setTop->nonvolatile() == &storage;
        m_log.push_back(std::string("production hooks") + (ours ? " with the set-top's storage" : ""));
    }
    void removeProductionHooks() override { m_log.push_back("no production hooks"); }
    void setSubtitleClient(SubtitleClient* client) override {
        if (client == nullptr) {
            m_log.push_back("no subtitle client");
        } else {
            m_log.push_back(setTop != nullptr && setTop->subtitleClient() == client ? "the set-top's subtitle client" : "another subtitle client");
        }
    }
    bool registerCommands() override {
        m_log.push_back(m_record.starts == 1 ? "commands after the application" : "commands before the application");
        return false;  // changes nothing
    }
    bool startQueries(IVRAControlInterface& facade, AnyVideoIF* video, AudioIF* audio, SubtitleIF*) override {
        bool ours = setTop != nullptr && setTop->controlInterface() == &facade;
        m_log.push_back(std::string("queries") + (ours ? " over the facade" : "") + (video != nullptr ? " with video" : "") +
                        (audio != nullptr ? " with audio" : ""));
        return m_starts;
    }
    void stopQueries() override { m_log.push_back("stop queries"); }

    StandardSettop* setTop = nullptr;

private:
    std::vector<std::string>& m_log;
    UserRecord& m_record;
    bool m_starts;
};

}  // namespace

// The test tool gets the subtitle client with the subtitles, registers its commands after the
// application, and gives the client back before it goes.
TEST(StandardSettop, TheTestToolRegistersAfterTheApplicationAndARefusedQueryStartStopsStartUp) {
    TempRoot root;
    for (bool starts : {true, false}) {
        std::vector<std::string> log;
        UserRecord record;
        {
            RecordingTestTool tool(log, record, starts);
            StandardSettop setTop;
            tool.setTop = &setTop;
            setTop.setTestTool(&tool);
            EXPECT_EQ(starts, setTop.initialise(new RecordingUser(record)));
        }
        EXPECT_EQ((std::vector<std::string>{"the set-top's subtitle client", "production hooks with the set-top's storage",
                                            "commands after the application", "queries over the facade with video with audio",
                                            "stop queries", "no production hooks", "no subtitle client"}),
                  log);
    }
    // Without a test tool start-up names both steps absent and goes on.
    UserRecord record;
    StandardSettop setTop;
    ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
    for (const char* step : {"registerSolvaneTestToolCommands", "KalvixerProtocol and KalvixerInterface"}) {
        EXPECT_TRUE(StartupLog::wasNamedAbsent(step)) << step;
    }
}

namespace {

class ClipEnd : public AnyAudioFilePlaybackListener {
public:
    void playbackComplete() override { ++completed; }
    std::atomic<int> completed{0};
};

}  // namespace

// The control task observes the audio interface's clip player: the end of an audio clip played
// through the control API reaches the audio file playback listeners.
TEST(StandardSettop, TheEndOfAnAudioClipReachesItsListeners) {
    TempRoot root;
    std::vector<uint8_t> clip = mediatest::readFile(mediatest::streamPath("clip.mp2"));
    ASSERT_FALSE(clip.empty());
    UserRecord record;
    StandardSettop setTop;
    ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
    IVRAControlInterface& api = *record.control;
    ClipEnd listener;
    ASSERT_TRUE(api.getAudioFilePlaybackPublisher()->registerListener(&listener));
    ASSERT_TRUE(api.audioFileLoad(clip.data(), static_cast<long>(clip.size())));
    ASSERT_TRUE(api.audioFilePlay(1));
    EXPECT_TRUE(testsupport::waitFor([&] { return listener.completed.load() > 0; }, 30000));
    api.getAudioFilePlaybackPublisher()->deregisterListener(&listener);
}

// Tuner settings that cannot be read (this board's store keeps no backup to restore them from) are
// lost: the start is a first-time one, and the application's blocks and the rest of the store
// stay.
TEST(StandardSettop, UnreadableTunerSettingsMakeAFirstTimeStartAndKeepTheRest) {
    TempRoot root;
    const uint32_t preferences = 0x6AC00223;
    {
        UserRecord record;
        StandardSettop setTop;
        ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
        AnyPersistentStorage& storage = *setTop.nonvolatile();
        const uint32_t damaged = 1;  // not the tuner cache's version
        ASSERT_TRUE(storage.write(2, 0xFFFFFFFFu, 0, 4, &damaged));
        ASSERT_TRUE(storage.write(100, 0, 0, 4, &preferences));
        EXPECT_FALSE(storage.backup());
    }
    UserRecord record;
    StandardSettop setTop;
    ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
    EXPECT_TRUE(record.firstTime);
    uint32_t kept = 0;
    EXPECT_TRUE(setTop.nonvolatile()->read(100, 0, 0, 4, &kept));
    EXPECT_EQ(preferences, kept);
}

namespace {

// What the control task's teletext listeners hear: a page shown or started, -1 hidden or stopped.
class TeletextPagesHeard : public AnyTeletextSubtitleNotificationListener, public AnyTeletextNotificationListener {
public:
    void teletextSubtitleNotification(bool shown, unsigned page) override { record(subtitlePages, shown, page); }
    void teletextNotification(bool started, unsigned page) override { record(teletextPages, started, page); }
    void teletextAciNotification(TeletextAciState) override {}
    void teletextAciMenu(const VectorOfUString&, unsigned) override {}
    void teletextAciServices(const VectorOfIVRATeletextAciService&) override {}
    std::vector<int> subtitles() {
        std::lock_guard<std::mutex> hold(m_lock);
        return subtitlePages;
    }
    std::vector<int> teletext() {
        std::lock_guard<std::mutex> hold(m_lock);
        return teletextPages;
    }

private:
    void record(std::vector<int>& pages, bool on, unsigned page) {
        std::lock_guard<std::mutex> hold(m_lock);
        pages.push_back(on ? int(page) : -1);
    }
    std::mutex m_lock;
    std::vector<int> subtitlePages;
    std::vector<int> teletextPages;
};

// A teletext client that shows subtitle pages nowhere: the receiver makes none of its own.
class SettopTeletextPages : public AnyTeletextSubtitleClient {
public:
    void showSubtitlePage(EightBitOsdInterface*, unsigned, unsigned char, unsigned char) override {}
    void cancelSubtitlePage() override {}
    bool setTransportStreamSource(ZAZ_DeviceSource) override { return true; }
    void flush(bool) override {}
};

}  // namespace

// The running receiver's subtitle interface tells the control task's publisher of the teletext
// subtitle pages it shows and hides: a listener registered through the control API hears the page
// (magazine 8, page 01) and its end. The receiver makes no teletext interface at start-up; one
// made later tells the other publisher the control API hands out, as its notifier, when teletext
// starts and stops.
TEST(StandardSettop, TeletextNotificationsReachTheControlTasksListeners) {
    TempRoot root;
    UserRecord record;
    StandardSettop setTop;
    ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
    IVRAControlInterface& api = *record.control;
    TeletextPagesHeard heard;
    ASSERT_TRUE(api.getTeletextSubtitleNotificationPublisher()->registerListener(&heard));
    ASSERT_TRUE(api.getTeletextNotificationPublisher()->registerListener(&heard));

    SubtitleIF& subtitles = *setTop.subtitle(DECODER_SET_MAIN);
    SubtitleClient& client = *setTop.subtitleClient();
    SettopTeletextPages teletextPages;
    subtitles.setTeletextClient(&teletextPages);
    subtitles.updateAvailableVBILanguages(0x90C, LanguageCode("eng"), 8, 1, 2);
    client.enable(true, nullptr);
    client.show();
    EXPECT_EQ((std::vector<int>{0x801}), heard.subtitles());
    client.hide();
    EXPECT_EQ((std::vector<int>{0x801, -1}), heard.subtitles());
    client.disable();
    subtitles.setTeletextClient(nullptr);

    TeletextIF teletext;
    ASSERT_TRUE(teletext.initialise(nullptr));
    teletext.setNotifier(api.getTeletextNotificationPublisher());
    teletext.updateTeletextStreamRecords(0x90C, LanguageCode("eng"), 8, 0x01, 1);
    EXPECT_TRUE(teletext.teletextStart());
    teletext.teletextStop();
    EXPECT_EQ((std::vector<int>{0x801, -1}), heard.teletext());
    teletext.setNotifier(nullptr);

    EXPECT_TRUE(api.getTeletextSubtitleNotificationPublisher()->deregisterListener(&heard));
    EXPECT_TRUE(api.getTeletextNotificationPublisher()->deregisterListener(&heard));
}

// A recording chooses its subtitles as the viewer would: the stream selection context the DVR
// gets reads the hard-of-hearing wish from the running receiver's subtitle interface.
TEST(StandardSettop, TheRecordingsSelectionContextFollowsTheSubtitleInterfacesHardOfHearingWish) {
    TempRoot root;
    UserRecord record;
    StandardSettop setTop;
    ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
    SubtitleIF& subtitles = *setTop.subtitle(DECODER_SET_MAIN);
    ControlTaskDvrFaces faces(*setTop.uiControlTask(), nullptr, &subtitles);
    ControlTaskDvrFaces withoutSubtitles(*setTop.uiControlTask(), nullptr, nullptr);
    SubtitlePreference preference;
    subtitles.getPreference(preference);
    preference.hardOfHearingContent = 0;
    subtitles.setPreference(preference);
    EXPECT_FALSE(faces.hardOfHearingSubtitles());
    preference.hardOfHearingContent = 32;
    subtitles.setPreference(preference);
    EXPECT_TRUE(faces.hardOfHearingSubtitles());
    EXPECT_FALSE(withoutSubtitles.hardOfHearingSubtitles());
}

// A box with two tuners and the porting layer's two video devices has the second decoder set:
// the control task takes it, the UI application's client has its display settings, and the take-down
// removes its video path (which shares the main path's monitor) before the main one.
TEST(StandardSettop, TwoTunersAndTwoVideoDevicesMakeTheSecondDecoderSet) {
    TempRoot root;
    AttachedProfiles profiles;
    ASSERT_TRUE(attachTerrestrialTuners(profiles, 2));
    StartupLog::clearTerminationSteps();
    UserRecord record;
    {
        StandardSettop setTop;
        ASSERT_TRUE(setTop.initialise(new RecordingUser(record)));
        ASSERT_NE(nullptr, setTop.tuner(1));
        IVRAControlTask* task = setTop.uiControlTask();
        ASSERT_NE(nullptr, task);
        EXPECT_TRUE(task->hasSecondaryDecoderSet());
        EXPECT_TRUE(task->selectVideoDecoder(DECODER_SET_SECOND));
        EXPECT_TRUE(task->selectVideoDecoder(DECODER_SET_MAIN));
        // The second path opened the chip's second decoder; the UI application's client has the
        // second set's display settings.
        EXPECT_NE(nullptr, ChipPlatform::instance().videoDecoderIfOpen(1));
        ASSERT_NE(nullptr, task->getUIAppClient());
        IVRARect input, output;
        EXPECT_TRUE(task->getUIAppClient()->getVideoPosition(DECODER_SET_SECOND, input, output));
    }
    std::vector<std::string> steps = StartupLog::terminationSteps();
    auto at = [&](const std::string& step) { return std::find(steps.begin(), steps.end(), step) - steps.begin(); };
    ASSERT_LT(at("VideoDrivers of the second decoder set"), static_cast<std::ptrdiff_t>(steps.size()));
    EXPECT_LT(at("VideoDrivers of the second decoder set"), at("VideoDrivers"));
    EXPECT_LT(at("ApplicationDisplaySettings of the second decoder set"), at("ApplicationDisplaySettings"));
}
