#include "ivra/AnyImageClient.h"
#include "ivra/AnyMediaObjectFactory.h"
#include "ivra/ExternalVideoStatusController.h"
#include "ivra/FTAContentManagement.h"
#include "ivra/FreeviewHDContentManagementProcessor.h"
#include "ivra/StandardSettop.h"

#include "ivra/AnySettopPlugin.h"
#include "ivra/AnyTestTool.h"
#include "ivra/ControlTaskCollaborators.h"
#include "ivra/DescramblerDevice.h"
#include "ivra/DvrSupport.h"
#include "ivra/IVRAConfiguration.h"
#include "ivra/ControlTaskReminderFaces.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/MouseController.h"
#include "ivra/RemoteControl.h"
#include "ivra/SocketManager.h"
#include "network/IPSettingsMonitor.h"
#include "network/IPSettingsPublisher.h"
#include "network/InternetMonitor.h"
#include "network/InternetMonitorInterface.h"
#include "network/ZazIPInfoAdapter.h"
#include "network/ZazInternetAdapter.h"
#include "ivra/ZazMouseIF.h"
#include "ivra/SolvaneUser.h"
#include "ivra/Startup.h"
#include "ivra/StartupLog.h"
#include "ivra/OsdCapability.h"
#include "ivra/TunerSettingsRestore.h"
#include "ivra/UIFactory.h"
#include "ivra/publishers/CommandPublisher.h"
#include "ivra/publishers/DlnaPublisher.h"
#include "dlna/AccessDlnaStack.h"
#include "ivra/publishers/MouseEventPublisher.h"
#include "ivra/publishers/NetworkChangePublisher.h"
#include "ivra/DiruSetTopLink.h"
#include "ivra/diru/DiruHost.h"
#include "ivra/diru/DiruMhegAccess.h"
#include "ivra/diru/DiruPmtClient.h"
#include "ivra/diru/DiruServiceIndex.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/diru/TSPlayerController.h"
#include "ivra/diru/ZazTSPlayerIF.h"
#include "ivra/diru/MHEGClient.h"
#include "porting/media/dorevo.h"
#include "porting/media/zaz_descrambler.h"
#include "porting/media/zaz_video.h"
#include "porting/system/zaz_debug.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_hardware_state.h"
#include "ivra/AnyStandbyClient.h"
#include "porting/system/zaz_power.h"
#include "porting/system/zaz_removable.h"
#include "porting/tuners/zaz_tuner.h"
#include "profile/ProfileAccessors.h"
#include "profile/nvds/NVDSAdapter.h"
#include "hal/zaze/Factory.h"
#include "ivra/MainServicePresentation.h"
#include "ivra/publishers/RemoteKeyPressPublisher.h"
#include "ivra/publishers/TeletextSubtitleNotificationPublisher.h"
#include "ivra/SolvaneSystemMonitor.h"
#include "ivra/UIAppClient.h"
#include "slx/av/AudioResourceManager.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/SolvaneClient.h"
#include "slx/av/SubtitleClient.h"
#include "slx/av/SubtitleIF.h"
#include "slx/av/subtitle/SolvaneDVBSubtitler.h"
#include "slx/av/TopOsdClientGlue.h"
#include "slx/av/VideoResourceManager.h"
#include "ivra/TestToolClient.h"
#include "slx/av/ZazOsd.h"
#include "slx/av/OutputResolutionMonitor.h"
#include "slx/av/MHEGScalingHelper.h"
#include "slx/av/VideoDrivers.h"
#include "slx/av/VideoIF.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/DummyRCTHub.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/MultiTunerPmtProvider.h"
#include "slx/acquisition/NITHub.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/acquisition/RCTHub.h"
#include "slx/acquisition/SDTHub.h"
#include "slx/acquisition/SDTVersionKeeper.h"
#include "slx/dsmcc/DiruEntryPoints.h"
#include "slx/dsmcc/MhegHostMaker.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/dsmcc/MhegPostRecorder.h"
#include "update/ZephrinOadFactory.h"
#include "slx/scan/AlternativeFrequencyStorage.h"
#include "slx/scan/MultiNetworkTunerTraits.h"
#include "slx/scan/NITVersionKeeper.h"
#include "slx/scan/TerrestrialTunerCacheSerialiser.h"
#include "slx/scan/ServiceFinder.h"
#include "slx/scan/ServiceFinderProxy.h"
#include "slx/acquisition/TimeKeeper.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/NullHomeMultiplexSeeker.h"
#include "slx/guide/NowNextCache.h"
#include "slx/guide/ScheduleCache.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/selection/TSFilePlayer.h"
#include "slx/scan/IPHelper.h"
#include "slx/scan/MultiNetworkHelper.h"
#include "slx/selection/TerrestrialHelper.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "slx/selection/TerrestrialTunerTraits.h"
#include "slx/selection/TunerCollection.h"
#include "slx/selection/TunerControllerProxy.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "porting/system/zaz_settings.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/AudioDrivers.h"
#include "slx/av/AudioIF.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/core/SIText.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/DvbServiceStorageAdapter.h"
#include "slx/servicelist/IVRALegacyServiceListFactory.h"
#include "string_compression/SITextEncodingHandler.h"
#include "utilities/CallbackMonitor.h"
#include "utilities/CountedPointerHelper.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace {

const char kModule[] = "slx/standardsettop";
QuoltTracer s_tracer(kModule, false);

void absent(const char* what, const char* subsystem) { StartupLog::absent(kModule, what, subsystem); }

bool stop(const char* reason) {
    StartupLog::stop(kModule, reason);
    return false;
}

void taken(const std::string& what) { StartupLog::terminated(what.c_str()); }

// Deletes an object that start-up made, if it did, and records it.
template <class T>
void takeDown(std::unique_ptr<T>& object, const std::string& what) {
    if (object == nullptr) return;
    object.reset();
    taken(what);
}

// An allocation marked never-fail could not be satisfied: the box stops in the debugger, or
// resets when the break returns.
void neverFailHandler(unsigned) {
    ZIDAD_DebugBreak();
    ZAZ_HardwareReset();
}

// The way of the porting layer's removable device events to the control task. The porting layer
// keeps the callback and its data for the rest of the process, so the route outlives every root
// object; termination clears the task under the lock, so that no event reaches a task that is
// going.
struct RemovableDeviceRoute {
    std::mutex lock;
    IVRAControlTask* task = nullptr;
};

RemovableDeviceRoute& removableDeviceRoute() {
    static RemovableDeviceRoute* route = new RemovableDeviceRoute;
    return *route;
}

void removableDeviceEvent(void* data, ZAZ_RemovableDeviceStatus status, const char* name, ZAZ_RemovableDeviceType type, uint8_t drive,
                          fs_type_t fs) {
    RemovableDeviceRoute* route = static_cast<RemovableDeviceRoute*>(data);
    if (route == nullptr) return;
    std::lock_guard<std::mutex> hold(route->lock);
    if (route->task != nullptr) route->task->notifyRemovableDeviceStateChange(status, name, type, drive, fs);
}

// The combined tuner traits as the tuner settings' reader.
class TunerSettingsReader : public AnyTunerSettingsReader {
public:
    explicit TunerSettingsReader(MultiNetworkTunerTraits& traits) : m_traits(traits) {}
    bool readFromPersistentStorage() override { return m_traits.readFromPersistentStorage(); }

private:
    MultiNetworkTunerTraits& m_traits;
};

// The descrambler device is prepared once per process through the porting layer's descrambler
// (its configuration's second word is the descrambler kind).
bool prepareDescrambler(const uint32_t configuration[2]) {
    ZAZ_DescramblerInitRequest request{0, configuration[1]};
    return ZAZ_DescramblerInit(&request);
}

DescramblerDevice& descramblerDevice() {
    static DescramblerDevice device(prepareDescrambler);
    return device;
}

}  // namespace

StandardSettop::StandardSettop()
    : m_numberOfTuners(1),
      m_serviceListNvramCorrupt(false),
      m_tunerSettingsLost(false),
      m_secondDecoderSet(false),
      m_userSupplied(false),
      m_timerServiceStarted(false),
      m_removableDetectionStarted(false),
      m_standbyClient(nullptr),
      m_testTool(nullptr) {
    CountedPointerHelper::initialise();
}

StandardSettop::~StandardSettop() {
    TerminateSolvane();
    TerminateDrivers();
    CountedPointerHelper::terminate();
}

bool StandardSettop::initialise(SolvaneUser* user) {
    m_user.reset(user);
    m_userSupplied = user != nullptr;
    return initialise();
}

bool StandardSettop::initialise() {
    if (!InitialiseDrivers()) return false;
    if (!InitialiseSolvane()) return false;
    // The remote test server on global_kalvixer_port; the receiver runs on without it.
    if (m_testTool == nullptr) {
        absent("KalvixServer", "test and diagnostics");
    } else if (!m_testTool->startServer(global_kalvixer_port)) {
        StartupLog::note(kModule, "the remote test server did not start");
    }
    return true;
}

void StandardSettop::registerPlugin(AnySettopPlugin& plugin) { m_plugins.push_back(&plugin); }

// ---- Drivers ----

bool StandardSettop::InitialiseDrivers() {
    // The 2D library's factory over the platform's OSD.
    m_zazOsd.reset(new ZazOsd);
    m_zazeFactory.reset(new zaze::Factory(*m_zazOsd));
    if (!m_zazeFactory->initialise()) return stop("the 2D library's factory did not initialise");
    if (!initialiseNumberOfTuners()) return false;
    if (ZAZ_DebugInit() != 1) return stop("the debug support did not start");
    quolt::setNeverFailHandler(neverFailHandler);
    ZAZ_FileSystemInit(2);
    NVDSAdapter::globalStartup();
    if (!InitialiseServiceList()) return false;
    if (!InitialiseSectionReceipt()) return false;
    if (!InitialiseApplicationSettings()) return false;
    if (!InitialiseAudio()) return false;
    if (!InitialiseVideo()) return false;
    if (!InitialiseSystemTimeClock()) return false;
    // The porting layer drives no watchdog; its answer changes nothing here.
    ZAZ_HardwareWatchdog(1);
    return true;
}

bool StandardSettop::initialiseNumberOfTuners() {
    int count = ZAZ_GetNumberOfTuners();
    m_numberOfTuners = count > 0 ? static_cast<unsigned>(count) : 0u;
    if (count == 1 || count == 2) return true;
    char reason[64];
    std::snprintf(reason, sizeof reason, "the number of tuners is %d", count);
    return stop(reason);
}

// The common service list, with the storage adapter that saves its services (it serves every
// network type, so services of any delivery system survive a restart), and the factory of the
// application's view of it.
bool StandardSettop::InitialiseServiceList() {
    std::unique_ptr<CommonServiceList> list(new CommonServiceList(SERVICE_LIST_VERSION_PREFIX));
    if (!list->initialise()) return stop("the service list did not initialise");
    if (IVRAConfiguration::isTerrestrialTunerEnabled() && !list->addServiceStorageAdapter(new DvbServiceStorageAdapter())) {
        return stop("the service list refused its storage adapter");
    }
    m_serviceList = std::move(list);
    m_serviceListFactory.reset(new IVRALegacyServiceListFactory);
    m_serviceListNvramCorrupt = m_serviceList->isNVRAMCorrupt();
    return true;
}

bool StandardSettop::InitialiseSectionReceipt() {
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        m_filterBanks.emplace_back(new FilterBank(static_cast<ZAZ_DeviceSource>(i)));
        if (!m_filterBanks.back()->initialise()) return stop("the section filter bank of a tuner did not initialise");
    }
    if (m_filePlayerFilterBank == nullptr) {
        m_filePlayerFilterBank.reset(new FilterBank(FILE_PLAYER_SOURCE));
        if (!m_filePlayerFilterBank->initialise()) return stop("the file player's section filter bank did not initialise");
    }
    return true;
}

// The display settings of the main output, and of the second decoder set's picture when the box
// has two tuners and two video devices (the second decoder set, shown as picture in picture).
bool StandardSettop::InitialiseApplicationSettings() {
    m_displaySettings.reset(new ApplicationDisplaySettings);
    if (!m_displaySettings->initialise()) return stop("the display settings did not initialise");
    m_secondDecoderSet = m_numberOfTuners == 2 && ZAZ_VideoGetNumberOfVideoDevices() >= 2;
    if (m_secondDecoderSet) {
        m_secondDisplaySettings.reset(new ApplicationDisplaySettings);
        if (!m_secondDisplaySettings->initialise()) return stop("the second decoder set's display settings did not initialise");
    }
    return true;
}

// The audio objects in their order (AudioDrivers), the audio interface opened on both decoders.
bool StandardSettop::InitialiseAudio() {
    m_audio.reset(new AudioDrivers);
    if (!m_audio->initialise()) return stop("audio did not start");
    if (!m_audio->audioIF()->open()) return stop("the audio decoders did not open");
    return true;
}

// The video path of the main decoder set with its primers (VideoDrivers), its video interface
// attached to the video resource manager (over the resource arbitrator), through which every
// video client reaches it; with the second decoder set enabled, its path on video device 1 is
// attached after it.
bool StandardSettop::InitialiseVideo() {
    m_arbitrator.reset(new ResourceArbitrator);
    m_videoManager.reset(new VideoResourceManager(*m_arbitrator));
    if (!m_videoManager->initialise(ZAZ_VideoGetNumberOfVideoDevices())) return stop("the video resource manager did not initialise");
    m_testtoolClient.reset(new TestToolClient(*m_videoManager));
    m_video.reset(new VideoDrivers);
    if (!m_video->initialise(*m_displaySettings, Profile_GetNumberOfPrimers(), *m_videoManager)) return stop("video did not start");
    if (m_secondDecoderSet) {
        m_secondVideo.reset(new VideoDrivers);
        if (!m_secondVideo->initialiseSecond(*m_secondDisplaySettings, *m_video, *m_videoManager)) {
            return stop("the second decoder set's video did not start");
        }
    }
    return true;
}

// The system time clock of decoder set 0, opened on the porting layer's first clock.
bool StandardSettop::InitialiseSystemTimeClock() {
    m_stc.reset(new SystemTimeClockIF(0));
    if (!m_stc->initialise()) return stop("the system time clock did not initialise");
    if (!m_stc->open()) return stop("the system time clock did not open");
    return true;
}

// ---- Middleware ----

bool StandardSettop::InitialiseSolvane() {
    if (!QuoltTimerInitialise()) return stop("the timer service did not start");
    m_timerServiceStarted = true;
    m_storage.reset(new NVDSAdapter);
    m_networkChangePublisher.reset(new NetworkChangePublisher);
    if (!initialiseNitHub()) return false;
    m_filePlayer.reset(new TSFilePlayer);
    if (!TunerInitialise()) return false;
    if (AnyTuner* t = tuner(0)) t->attach(*m_nitHub);
    if (Profile_IsPVRFeaturesEnabled() == 1) m_dvrSupport.reset(new DvrSupport);
    if (!initialiseTimeKeeper()) return false;
    if (!initialisePmtHubs()) return false;
    if (!initialiseSdtHub()) return false;
    if (!initialiseServiceFinder()) return false;
    m_filePlayerPmtHub.reset(new PMTHub(*m_filePlayerFilterBank));
    if (!m_filePlayerPmtHub->initialise()) return stop("the file player's PMT hub did not initialise");
    m_seeker.reset(new NullHomeMultiplexSeeker);
    initialiseNetworkMonitors();
    m_dlnaPublisher.reset(new DlnaPublisher);
    m_dlnaStack.reset(createDlnaStack(*m_dlnaPublisher, *m_ipSettingsPublisher));
    // Without the home network's stack the receiver still shows television: its media servers
    // and renderer are missing, as on a box without a network.
    if (m_dlnaStack == nullptr) StartupLog::note(kModule, "the DLNA stack did not start: no home network media");
    if (!initialiseGuideData()) return false;
    m_textEncodingHandler.reset(new SITextEncodingHandler);
    SIText::registerEncodingHandler(m_textEncodingHandler.get());
    m_diruPmtClient.reset(new DiruPmtClient(pmtHub(0), pmtHub(1)));
    m_diruPmtClient->initialise();
    m_keypressManager.reset(new KeypressManager);
    if (!m_keypressManager->initialise()) return stop("the key press manager did not initialise");
    if (!InitialiseResourceManagers()) return false;
    if (!InitialiseSubtitle()) return false;
    if (!initialiseTSPlayerController()) return false;
    if (!initialiseMhegClient()) return false;
    // The system monitor draws its test picture on the first CLUT8 OSD plane, when there is one.
    if (m_clutOsdManager != nullptr) {
        m_systemMonitor.reset(new SolvaneSystemMonitor(*m_clutOsdManager));
    } else {
        StartupLog::note(kModule, "no CLUT8 OSD plane: no system monitor");
    }
    if (!initialiseUser()) return false;
    if (!initialiseUIAppClient()) return false;
    // The test console's aspect ratio and conversion commands reach the UI application's client.
    m_testtoolClient->registerAnyUiClient(m_uiAppClient.get());
    // The image client on the plane of pictures, once the UI application's client holds its own.
    AnyMediaObjectFactory* media = solvaneMediaObjectFactory();
    OSDResourceManager* imageOsd = osdManagerFor(16);
    if (media != nullptr && imageOsd != nullptr) m_imageClient.reset(media->createImageClient(*m_arbitrator, *m_resourceAccess, *imageOsd));
    if (m_imageClient == nullptr) absent("ImageClient", media == nullptr ? "media files and players" : "OSD plane of pictures");
    m_externalVideoStatus.reset(new ExternalVideoStatusController);
    if (!m_externalVideoStatus->initialise()) return stop("the external video status controller did not initialise");
    initialiseMouse();
    if (!initialiseGuideCaches()) return false;
    if (!initialiseControlTask()) return false;
    // The socket manager follows the network through the IP settings publisher.
    m_socketManager.reset(new Solvane::SocketManager(m_controlTask->socketPublisher(), m_ipSettingsPublisher.get()));
    if (!initialiseContentManagement()) return false;
    m_commandPublisher.reset(new CommandPublisher);
    registerPublishers();
    // The decoders coming back from a resource client return to the main service's broadcast.
    m_mainPresentation.reset(new MainServicePresentation(*m_controlTask));
    m_audioManager->setUIControlTask(m_mainPresentation.get());
    m_videoManager->setUIControlTask(m_mainPresentation.get());
    m_uiAppClient->setContentProtectorHDCP(m_contentManagement->contentProtectorHDCP());
    m_controlInterface.reset(new IVRAControlInterface(*m_controlTask));
    if (m_dlnaStack != nullptr) m_dlnaStack->setUIControlTask(m_controlTask.get());
    if (m_dvrSupport != nullptr && audioIF() != nullptr && m_stc != nullptr && m_video != nullptr && m_video->client() != nullptr &&
        m_pmtProvider != nullptr && m_serviceList != nullptr &&
        !m_dvrSupport->start(*m_controlTask, *audioIF(), m_subtitleIF.get(), *m_stc, *m_pmtProvider, *m_serviceList, m_controlTask->messageQueue(),
                             *m_video->client(), m_secondDecoderSet)) {
        return stop("recording management did not start");
    }
    if (!initialiseReminderManager()) return false;
    if (Profile_IsPVRFeaturesEnabled() == 1) {
        // The recording profile's plug-in, where the program links it, builds the booking side.
        if (!DvrSupport::hasFactoryMaker()) {
            absent("FreeviewPlaybackFactory", "recording management");
            absent("the booking system's reminder-removed observer", "recording management");
        }
    }
    if (!initialiseDsmcc()) return false;
    if (!startPlugins()) return false;
    startApplication();
    if (!RemoteControlInitialise()) return false;
    if (!initialiseTestTool()) return false;
    AnyKalvixerReplies* replies = m_testTool != nullptr ? m_testTool->kalvixerReplies() : nullptr;
    if (m_dvrSupport != nullptr && replies != nullptr && !m_dvrSupport->startRegister(tuner(0), tuner(1), *replies)) {
        return stop("the recordings register did not initialise");
    }
    initialiseRemovableDevices();
    char summary[128];
    std::snprintf(summary, sizeof summary, "%u tuner%s: filter banks and PMT hubs on sources %s8; control task running",
                  m_numberOfTuners, m_numberOfTuners == 1 ? "" : "s", m_numberOfTuners == 1 ? "0 and " : "0, 1 and ");
    StartupLog::note(kModule, summary);
    return true;
}

IVRAReminderManager* StandardSettop::createUIReminderManager(IVRAControlTask& task) {
    m_reminderFaces.reset(new ControlTaskReminderFaces(task));
    return new IVRAReminderManager(*m_reminderFaces, *m_reminderFaces, *m_storage);
}

// The reminder manager restores the stored reminders, and the control task polls it from now on.
bool StandardSettop::initialiseReminderManager() {
    m_reminderManager.reset(createUIReminderManager(*m_controlTask));
    if (!m_reminderManager->initialise()) return stop("the reminder manager did not initialise");
    m_controlTask->setReminderManager(*m_reminderManager);
    return true;
}

// The NIT hub on tuner 0's filter bank; it is attached to tuner 0 once the tuners exist.
bool StandardSettop::initialiseNitHub() {
    m_nitHub.reset(new NITHub(*m_filterBanks[0]));
    if (!m_nitHub->initialise()) return stop("the NIT hub did not initialise");
    return true;
}

// Tuner cache and traits, the combined traits in front of them with the tuner settings read from
// persistent storage, then one tuner controller proxy per tuner over the combined traits,
// playing files through the file player, in the tuner collection.
bool StandardSettop::TunerInitialise() {
    if (m_tuners == nullptr) m_tuners.reset(new TunerCollection);
    if (IVRAConfiguration::isTerrestrialTunerEnabled() && !initialiseTerrestrialTuning()) return false;
    m_tunerTraits.reset(new MultiNetworkTunerTraits);
    if (m_terrestrialTraits != nullptr) m_tunerTraits->addTraits(*m_terrestrialTraits);
    readTunerSettings();
    if (m_terrestrialTraits == nullptr) {
        absent("TunerControllerProxy (no tuner traits without terrestrial tuning)", "channel scanning");
        return true;
    }
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        m_tunerProxies.emplace_back(new TunerControllerProxy(i, *m_tunerTraits));
        if (!m_tunerProxies.back()->initialise(m_filePlayer.get())) return stop("a tuner controller did not initialise");
        m_tuners->addTuner(m_tunerProxies.back().get());
    }
    return true;
}

// The tuner settings (the tuner cache and the RF plan configuration) as the last run left them,
// read back through TunerSettingsRestore: the backup when they cannot be read, and when even that
// fails only the tuner settings' own tables are cleared (the service list, the reminders and the
// application's blocks stay). Lost settings make this a first-time start.
void StandardSettop::readTunerSettings() {
    TunerSettingsReader reader(*m_tunerTraits);
    m_tunerSettingsLost = TunerSettingsRestore::read(reader, *m_storage);
}

// The terrestrial tuner cache for channels 0 to 100 and, when it initialises, its traits, which
// keep the cache in persistent storage; a cache that does not initialise stays, without traits.
bool StandardSettop::initialiseTerrestrialTuning() {
    m_terrestrialCache.reset(new TerrestrialTunerCache(0, 100));
    if (!m_terrestrialCache->initialise()) return true;
    m_tunerCacheSerialiser.reset(new TerrestrialTunerCacheSerialiser(*m_storage));
    m_terrestrialTraits.reset(new TerrestrialTunerTraits(*m_terrestrialCache, *m_tunerCacheSerialiser));
    if (!m_terrestrialTraits->initialise()) {
        m_terrestrialTraits.reset();
        m_terrestrialCache.reset();
        return stop("the terrestrial tuner traits did not initialise");
    }
    return true;
}

// The SDT hub on tuner 0's filter bank, without usage rules, attached to tuner 0.
bool StandardSettop::initialiseSdtHub() {
    m_sdtHub.reset(new SDTHub(*m_filterBanks[0], nullptr));
    if (!m_sdtHub->initialise()) return stop("the SDT hub did not initialise");
    if (AnyTuner* t = tuner(0)) t->attach(*m_sdtHub);
    return true;
}

AnyRCTHub* StandardSettop::createRCTHub(int tunerIndex, AnyFilterBank& bank) {
    if (DOREVO_Enabled()) return new RCTHub(tunerIndex, bank);
    return new DummyRCTHub;
}

// The time keeper on tuner 0's filter bank and the persistent storage, attached to tuner 0.
bool StandardSettop::initialiseTimeKeeper() {
    m_timeKeeper.reset(new TimeKeeper(*m_filterBanks[0], *m_storage));
    if (!m_timeKeeper->initialise()) return stop("the time keeper did not initialise");
    if (AnyTuner* t = tuner(0)) t->attach(*m_timeKeeper);
    return true;
}

// The EIT cache (with a channel access filter that allows everything, the porting layer's cache
// limit and the NIT hub) and the EIT hub feeding it from the
// filter banks of both tuners, attached to tuner 0. The control task steers the cache.
bool StandardSettop::initialiseGuideData() {
    m_channelAccessFilter.reset(new NullChannelAccessFilter);
    m_eitCache.reset(new EITCache(*m_tuners, *m_channelAccessFilter, *m_serviceList, *m_timeKeeper, *m_nitHub,
                                  static_cast<unsigned>(ZAZ_SettingsEitCacheLimit()), static_cast<int>(m_numberOfTuners), *m_seeker));
    if (!m_eitCache->initialise(nullptr, nullptr)) return stop("the EIT cache did not initialise");
    AnyFilterBank* second = m_numberOfTuners == 2 ? m_filterBanks[1].get() : nullptr;
    m_eitHub.reset(new EITHub(*m_filterBanks[0], second, *m_eitCache, nullptr));
    if (!m_eitHub->initialise()) return stop("the EIT hub did not initialise");
    if (AnyTuner* t = tuner(0)) t->attach(*m_eitHub);
    return true;
}

// The now/next and schedule caches over the EIT hub, the SDT hub and the service list; both stay
// off until the control task enables the event cache.
bool StandardSettop::initialiseGuideCaches() {
    m_nowNextCache.reset(new NowNextCache(*m_eitHub, *m_sdtHub, *m_serviceList));
    if (!m_nowNextCache->initialise()) return stop("the now/next cache did not initialise");
    m_scheduleCache.reset(new ScheduleCache(*m_eitHub, *m_sdtHub, *m_serviceList));
    if (!m_scheduleCache->initialise()) return stop("the schedule cache did not initialise");
    return true;
}

// The service finder over tuner 0's SDT, PMT and NIT hubs, reporting to the service list first,
// for every network type behind the finder proxy; tuner 0 reports its locks to the proxy. The
// finder keeps the SDT and NIT versions it has seen and the alternative frequencies it has learnt
// in persistent storage: the versions are read back from the last run (whatever the read gives,
// the keepers start with what it found), the alternative frequencies are learnt afresh.
bool StandardSettop::initialiseServiceFinder() {
    PMTHub* hub = pmtHub(0);
    if (hub == nullptr || m_sdtHub == nullptr || m_nitHub == nullptr || m_serviceList == nullptr) {
        absent("ServiceFinderProxy and ServiceFinder (no tuner 0 hubs)", "channel scanning");
        return true;
    }
    m_sdtVersions.reset(new SDTVersionKeeper(*m_storage));
    m_sdtVersions->readFromNVStorage();
    m_nitVersions.reset(new NITVersionKeeper(*m_storage));
    m_nitVersions->readFromNVStorage();
    m_alternatives.reset(new AlternativeFrequencyStorage(*m_storage));
    m_serviceFinder.reset(new ServiceFinder(*m_serviceList, *m_sdtHub, *hub, hub->getTunerId(), *m_nitHub, CountryIF::OTHER,
                                            m_nitVersions.get(), m_alternatives.get(), m_sdtVersions.get()));
    if (!m_serviceFinder->initialise()) return stop("the service finder did not initialise");
    m_serviceFinderProxy.reset(new ServiceFinderProxy);
    if (!m_serviceFinderProxy->initialise()) return stop("the service finder proxy did not initialise");
    m_serviceFinderProxy->registerServiceFinder(ServiceFinderProxy::ALL_NETWORK_TYPES, *m_serviceFinder);
    if (AnyTuner* t = tuner(0)) t->attach(*m_serviceFinderProxy);
    return true;
}

void StandardSettop::terminateServiceFinder() {
    if (m_serviceFinderProxy != nullptr) {
        if (AnyTuner* t = tuner(0)) t->detach(*m_serviceFinderProxy);
    }
    takeDown(m_serviceFinder, "ServiceFinder");
    takeDown(m_serviceFinderProxy, "ServiceFinderProxy");
    takeDown(m_alternatives, "AlternativeFrequencyStorage");
    takeDown(m_nitVersions, "NITVersionKeeper");
    takeDown(m_sdtVersions, "SDTVersionKeeper");
}

bool StandardSettop::initialisePmtHubs() {
    m_pmtProvider.reset(new MultiTunerPmtProvider);
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        m_pmtHubs.emplace_back(new PMTHub(*m_filterBanks[i]));
        if (!m_pmtHubs.back()->initialise()) return stop("the PMT hub of a tuner did not initialise");
        m_pmtProvider->addTunerPmtProvider(*m_pmtHubs.back());
        if (AnyTuner* t = tuner(i)) t->attach(*m_pmtHubs.back());
        m_rctHubs.emplace_back(createRCTHub(static_cast<int>(i), *m_filterBanks[i]));
        if (!m_rctHubs.back()->initialise(*m_serviceList)) return stop("the related content hub of a tuner did not initialise");
        if (AnyTuner* t = tuner(i)) t->attach(*m_rctHubs.back());
    }
    return true;
}

// The resource access pair, the audio resource manager over the audio interface, and one OSD
// resource manager per plane group the porting layer reports (OsdPlanePlan checks them), chained
// through glue objects to the key press manager so that keys follow the top plane's holder.
bool StandardSettop::InitialiseResourceManagers() {
    m_resourceAccess.reset(new ResourceAccess);
    if (!m_resourceAccess->initialise()) return stop("the resource access mutexes were not made");
    m_audioManager.reset(new AudioResourceManager(*m_arbitrator));
    if (!m_audioManager->initialise(1)) return stop("the audio resource manager did not initialise");
    m_audioManager->setPrimaryAudioIF(audioIF());
    std::vector<OsdPlaneRecord> records;
    if (!queryOsdPlaneRecords(records) || records.empty()) return stop("the porting layer reports no OSD plane");
    OsdPlanePlan plan;
    if (!plan.plan(records.data(), static_cast<unsigned>(records.size()))) {
        return stop("the OSD planes the porting layer reports cannot be managed");
    }
    for (const OsdPlanePlan::Manager& planned : plan.managers()) {
        const ZAZ_OsdPlaneCapability* capability = queryOsdPlaneCapability(planned.plane);
        m_osdManagers.emplace_back(new OSDResourceManager(*m_arbitrator, *m_zazeFactory));
        if (capability == nullptr || !m_osdManagers.back()->initialise(planned.firstIndex, *capability)) {
            return stop("an OSD resource manager did not initialise");
        }
        if (m_clutOsdManager == nullptr && m_osdManagers.back()->colourModel() == zaze::ColourModel::CLUT8) {
            m_clutOsdManager = m_osdManagers.back().get();
        }
    }
    for (std::size_t g = 0; g < plan.glue().size(); ++g) m_osdGlue.emplace_back(new TopOsdClientGlue);
    auto listener = [this](const OsdPlanePlan::TopOsdListener& to) -> AnyTopOsdClientListener* {
        switch (to.kind) {
            case OsdPlanePlan::TopOsdListener::KEYPRESS_MANAGER: return m_keypressManager.get();
            case OsdPlanePlan::TopOsdListener::GLUE_TOP: return &m_osdGlue[to.glue]->topListener();
            case OsdPlanePlan::TopOsdListener::GLUE_BOTTOM: return &m_osdGlue[to.glue]->bottomListener();
            default: return nullptr;
        }
    };
    for (std::size_t m = 0; m < plan.managers().size(); ++m) m_osdManagers[m]->setTopOsdClientListener(listener(plan.managers()[m].listener));
    for (std::size_t g = 0; g < plan.glue().size(); ++g) m_osdGlue[g]->setTopOsdClientListener(listener(plan.glue()[g]));
    return true;
}

OSDResourceManager* StandardSettop::osdManagerFor(unsigned purpose) const {
    for (const std::unique_ptr<OSDResourceManager>& manager : m_osdManagers) {
        if ((manager->purpose() & purpose) != 0) return manager.get();
    }
    return nullptr;
}

// The UI application's resource client on the UI's OSD plane; its drawing objects over the main
// output's display settings and the output resolution monitor.
bool StandardSettop::initialiseUIAppClient() {
    OSDResourceManager* osd = osdManagerFor(1);
    if (osd == nullptr) return stop("there is no OSD plane for the UI");
    m_uiAppClient.reset(
        new UIAppClient(*m_keypressManager, *m_arbitrator, *m_resourceAccess, *m_audioManager, *osd, *m_videoManager, m_secondDecoderSet));
    if (!m_uiAppClient->initialise(*m_displaySettings, m_secondDisplaySettings.get(), *m_video->outputResolutionMonitor())) {
        return stop("the UI application client did not initialise");
    }
    return true;
}

// The DVB subtitle decoder, the subtitle interface over it, and the subtitle client on the plane
// whose purpose has the subtitle bit (the teletext plane beside it when there is one), which the
// test tool's subtitle commands drive too. No plane for subtitles stops start-up.
bool StandardSettop::InitialiseSubtitle() {
    OSDResourceManager* subtitleOsd = osdManagerFor(8);
    if (subtitleOsd == nullptr) return stop("there is no OSD plane for subtitles");
    m_subtitler.reset(new SolvaneDVBSubtitler);
    if (!m_subtitler->initialise(nullptr, m_stc.get(), true)) return stop("the DVB subtitle decoder did not initialise");
    m_subtitleIF.reset(new SubtitleIF(*m_subtitler));
    if (!m_subtitleIF->initialise()) return stop("the subtitle interface did not initialise");
    AnyOutputResolutionMonitor* monitor = m_video != nullptr ? m_video->outputResolutionMonitor() : nullptr;
    m_subtitleClient.reset(new SubtitleClient(*m_arbitrator, *m_resourceAccess, *subtitleOsd, osdManagerFor(4), *m_subtitleIF, monitor));
    m_subtitleIF->setSubtitleClient(m_subtitleClient.get());
    // Teletext subtitle pages shown and hidden reach the listeners registered with the control task.
    m_subtitleIF->setTeletextSubtitleNotifier(IVRAControlTask::getTeletextSubtitleNotificationPublisher());
    if (m_testTool != nullptr) m_testTool->setSubtitleClient(m_subtitleClient.get());
    return true;
}

// The memory transport-stream player of MHEG applications' streams: the porting layer's player
// (its initialise failing stops start-up), the monitor "TSPlayerMonitor" on which its requests
// and events reach the engine side, and the controller over the file player's PMT hub, which
// sees the player's stream. The MHEG client becomes its component player; until then it plays
// no components.
bool StandardSettop::initialiseTSPlayerController() {
    AudioIF* audio = audioIF();
    if (audio == nullptr || m_subtitleIF == nullptr) return stop("the transport-stream player controller has no audio or subtitles");
    m_tsPlayer.reset(new ZazTSPlayerIF);
    if (!m_tsPlayer->initialise()) return stop("the memory transport-stream player did not initialise");
    m_tsPlayerMonitor.reset(new CallbackMonitor);
    if (!m_tsPlayerMonitor->initialise("TSPlayerMonitor", 16, 8192, 5)) return stop("the TSPlayerMonitor did not initialise");
    m_tsPlayerController.reset(new TSPlayerController(*m_tsPlayer, *m_filePlayerPmtHub, *audio, *m_subtitleIF));
    if (!m_tsPlayerController->initialise(*m_tsPlayerMonitor)) return stop("the transport-stream player controller did not initialise");
    if (!m_tsPlayerMonitor->run()) return stop("the TSPlayerMonitor did not start");
    return true;
}

// The controller's stream stopped, its monitor's thread ended, then the controller (which closes
// the player) and the adapter.
void StandardSettop::terminateTSPlayerController() {
    if (m_tsPlayerController != nullptr) m_tsPlayerController->stopStream();
    if (m_tsPlayerMonitor != nullptr) m_tsPlayerMonitor->stop();
    takeDown(m_tsPlayerController, "TSPlayerController");
    takeDown(m_tsPlayerMonitor, "TSPlayerMonitor");
    takeDown(m_tsPlayer, "ZazTSPlayerIF");
}

SubtitleIF* StandardSettop::subtitle(DecoderSet decoderSet) {
    return decoderSet == DECODER_SET_MAIN ? m_subtitleIF.get() : nullptr;
}

// The user: the one supplied by the caller, or the application made by the UI factory.
bool StandardSettop::initialiseUser() {
    if (m_userSupplied) return true;
    UIFactoryMaker maker = uiFactoryMaker();
    if (maker == nullptr) {
        absent("UI application", "UI application core");
        return true;
    }
    maker();
    UIFactory* factory = UIFactory::instance();
    m_user.reset(factory != nullptr ? factory->createSolvaneUser() : nullptr);
    if (m_user == nullptr) return stop("the UI factory made no application");
    return true;
}

bool StandardSettop::initialiseControlTask() {
    ControlTaskCollaborators collaborators;
    collaborators.storage = m_storage.get();
    collaborators.imageClient = m_imageClient.get();
    collaborators.networkChangePublisher = m_networkChangePublisher.get();
    collaborators.dlnaStack = m_dlnaStack.get();
    collaborators.ipSettingsPublisher = m_ipSettingsStarted ? m_ipSettingsPublisher.get() : nullptr;
    collaborators.ipSettingsChanger = m_ipSettingsStarted ? m_ipSettingsMonitor.get() : nullptr;
    collaborators.internetMonitor = m_internetMonitorInterface != nullptr ? m_internetMonitor.get() : nullptr;
    collaborators.internetMonitorInterface = m_internetMonitorInterface.get();
    collaborators.guidancePublisher = &m_guidancePublisher;
    collaborators.mousePublisher = m_mousePublisher.get();
    collaborators.mouseController = m_mouseController.get();
    collaborators.hasSecondDecoderSet = m_secondDecoderSet;
    collaborators.timeKeeper = m_timeKeeper.get();
    collaborators.eitCacheController = m_eitCache != nullptr ? &m_eitCache->cacheController() : nullptr;
    collaborators.audio = audioIF();
    collaborators.uiAppClient = m_uiAppClient.get();
    collaborators.subtitles = m_subtitleIF.get();
    collaborators.subtitleClient = m_subtitleClient.get();
    collaborators.remoteKeyPressPublisher = m_uiAppClient->getRemoteKeyPressPublisher();
    collaborators.videoClient = m_video != nullptr ? m_video->client() : nullptr;
    collaborators.outputResolutionMonitor = m_video != nullptr ? m_video->outputResolutionMonitor() : nullptr;
    for (unsigned i = 0; i < m_rctHubs.size() && i < 2; ++i) collaborators.rctHubs[i] = m_rctHubs[i].get();
    collaborators.networkTypeListener = m_timeKeeper.get();
    if (m_serviceList != nullptr) {
        m_terrestrialHelper.reset(new TerrestrialHelper);
        m_ipHelper.reset(new IPHelper);
        m_networkHelper.reset(new MultiNetworkHelper(*m_serviceList));
        // Only the terrestrial helper serves a network type; the IP helper stays beside it.
        m_networkHelper->addHelper(NETWORK_TERRESTRIAL, *m_terrestrialHelper);
        collaborators.networkHelper = m_networkHelper.get();
    }
    collaborators.serviceListFactory = m_serviceListFactory.get();
    collaborators.serviceFinder = m_serviceFinder.get();
    collaborators.serviceFinderProxy = m_serviceFinderProxy.get();
    collaborators.nitHub = m_nitHub.get();
    collaborators.tunerTraits = m_tunerTraits.get();
    collaborators.terrestrialTraits = m_terrestrialTraits.get();
    collaborators.nowNextCache = m_nowNextCache.get();
    collaborators.scheduleCache = m_scheduleCache.get();
    collaborators.tunerCache = m_terrestrialCache.get();
    m_controlTask.reset(new IVRAControlTask(*this, collaborators));
    if (!m_controlTask->initialise()) return stop("the control task did not initialise");
    if (m_mhegClient != nullptr) m_mhegClient->setInterruptionStatusPublisher(m_controlTask->getMHEGInterruptionStatusPublisher());
    return true;
}

AnyMHEGClient* StandardSettop::mhegClient() { return m_mhegClient.get(); }

// The MHEG client on the MHEG plane, with its call-back monitor "MhegClientMonitor" (scaling work)
// and the main decoder set's MHEG scaling helper; the host functions reach it from then on. Its
// media player is the transport-stream player controller, which plays its components through the
// client. The MHEG engine's entry points are installed by the engine's start with the DSM-CC
// engine; until then the client's engine calls answer as an engine whose task is not running, so
// no key is taken and every key goes on to the UI.
bool StandardSettop::initialiseMhegClient() {
    OSDResourceManager* osd = osdManagerFor(2);
    AudioIF* audio = audioIF();
    if (osd == nullptr || audio == nullptr || m_video == nullptr || m_stc == nullptr || m_serviceList == nullptr || tuner(0) == nullptr) {
        absent("MHEGClient (no MHEG plane, audio, video, clock, service list or tuner)", "audio, video and subtitles");
        return true;
    }
    m_mhegClientMonitor.reset(new CallbackMonitor);
    if (!m_mhegClientMonitor->initialise("MhegClientMonitor", 16, 8192, 3) || !m_mhegClientMonitor->run()) {
        return stop("the MHEG client's call-back monitor did not start");
    }
    MHEGClient::Collaborators with;
    with.keys = m_keypressManager.get();
    with.arbitrator = m_arbitrator.get();
    with.access = m_resourceAccess.get();
    with.audioManager = m_audioManager.get();
    with.osdManager = osd;
    with.videoManager = m_videoManager.get();
    with.audio = audio;
    with.subtitles = m_subtitleIF.get();
    with.subtitleClient = m_subtitleClient.get();
    with.stc = m_stc.get();
    with.tuner = tuner(0);
    with.serviceList = m_serviceList.get();
    with.monitor = m_mhegClientMonitor.get();
    // The engine's non-buffered media player plays through the transport-stream player controller,
    // whose components the client plays on the devices it holds.
    with.mediaPlayer = m_tsPlayerController.get();
    with.outputResolution = m_video->outputResolutionMonitor();
    with.ipSettings = m_ipSettingsStarted ? m_ipSettingsPublisher.get() : nullptr;
    with.mainSupervisor = [this]() -> ServiceSupervisor* {
        return m_controlTask != nullptr ? dynamic_cast<ServiceSupervisor*>(m_controlTask->mainServiceSupervisor()) : nullptr;
    };
    with.descramblerDevice = [this]() { return initialiseDescramblerDevice(1); };
    m_mhegClient.reset(new MHEGClient(with));
    if (!m_mhegClient->initialise(*m_displaySettings)) return stop("the MHEG client did not initialise");
    if (MHEGScalingHelper* helper = m_video->mhegScalingHelper()) m_mhegClient->attachScalingHelper(*helper);
    if (m_tsPlayerController != nullptr) m_tsPlayerController->setComponentPlayer(m_mhegClient.get());
    DIRU_SetMhegClient(m_mhegClient.get(), m_subtitleClient.get());
    // The MHEG engine installs its entry points when it starts; without it the calls answer as an
    // engine whose task is not running.
    if (!hasMhegHostMaker()) absent("MHEG engine entry points", "MHEG-5 engine I");
    return true;
}

void StandardSettop::terminateMhegClient() {
    DIRU_SetMhegClient(nullptr, nullptr);
    if (m_mhegClientMonitor != nullptr) m_mhegClientMonitor->stop();
    takeDown(m_mhegClient, "MHEGClient");
    takeDown(m_mhegClientMonitor, "MhegClientMonitor");
}

// One free-to-air content management cache and processor per tuner over the content protectors.
bool StandardSettop::initialiseContentManagement() {
    if (m_eitCache == nullptr) {
        absent("FTAContentManagementCache and FreeviewHDContentManagementProcessor (no EIT cache)", "programme guide data");
        return true;
    }
    m_contentManagement.reset(new FTAContentManagement);
    if (!m_contentManagement->initialise(m_numberOfTuners, *m_nitHub, *m_sdtHub, *m_eitCache, *m_controlTask->getNowNextUpdatePublisher(),
                                         *m_controlTask->getServiceStatusPublisher(), *m_serviceList)) {
        return stop("free-to-air content management did not initialise");
    }
    m_controlTask->setContentProtectors(m_contentManagement->contentProtectorHDCP(), m_contentManagement->contentProtectorAACS(0),
                                        m_contentManagement->contentProtectorAACS(1));
    return true;
}

AnyContentManagementProcessor* StandardSettop::contentManagementProcessor() {
    return m_contentManagement != nullptr ? m_contentManagement->contentManagementProcessor(0) : nullptr;
}

void StandardSettop::registerPublishers() {
    if (m_externalVideoStatus != nullptr) m_controlTask->registerExternalVideoStatusChangedPublisher(m_externalVideoStatus.get());
    m_controlTask->registerRCTSectionPublisher(&m_rctSectionPublisher);
    if (m_commandPublisher != nullptr) m_controlTask->registerCommandPublisher(m_commandPublisher.get());
}

bool StandardSettop::startPlugins() {
    for (AnySettopPlugin* plugin : m_plugins) {
        if (!plugin->start(*this)) return stop("a set-top plug-in did not start");
    }
    return true;
}

void StandardSettop::startApplication() {
    ZAZ_FileSystemInit(2);
    if (m_user == nullptr) return;
    m_user->startApplication(m_controlInterface.get(), firstTimeStart(), nullptr);
    m_standbyClient = m_user->standbyClient();
}

// The mouse never stops start-up: without the porting layer's hot-plug support the controller
// stays uninitialised, its monitor does not run and no mouse event reaches the publisher.
void StandardSettop::initialiseNetworkMonitors() {
    m_ipCallbackMonitor.reset(new CallbackMonitor);
    bool monitor = m_ipCallbackMonitor->initialise("IPMonitor", 16, 8192, 1);
    m_ipSettingsMonitor.reset(new IPSettingsMonitor(*m_ipCallbackMonitor));
    m_ipSettingsPublisher.reset(new IPSettingsPublisher);
    bool ip = monitor && m_ipSettingsPublisher->initialize() && m_ipSettingsMonitor->init(*m_ipSettingsPublisher) &&
              m_ipCallbackMonitor->run();
    m_ipInfoAdapter.reset(new ZazIPInfoAdapter);
    m_internetAdapter.reset(new ZazInternetAdapter);
    m_internetMonitor.reset(new InternetMonitor(*m_internetAdapter, *m_ipInfoAdapter));
    if (!ip) {
        StartupLog::note(kModule, "the IP settings monitor did not start: no network settings, no internet checks");
        return;
    }
    m_ipSettingsStarted = true;
    if (m_internetMonitor->initialise(*m_ipSettingsPublisher)) {
        m_internetMonitorInterface.reset(new InternetMonitorInterface(*m_internetMonitor));
    } else {
        StartupLog::note(kModule, "the internet monitor did not start: no internet checks");
    }
}

void StandardSettop::terminateNetworkMonitors() {
    // The DLNA stack follows the IP settings: it goes before their publisher (and so before the
    // DLNA publisher it raises, which goes with the drivers).
    takeDown(m_dlnaStack, "AccessDlnaStack");
    takeDown(m_internetMonitorInterface, "InternetMonitorInterface");
    takeDown(m_internetMonitor, "InternetMonitor");
    takeDown(m_internetAdapter, "ZazInternetAdapter");
    takeDown(m_ipInfoAdapter, "ZazIPInfoAdapter");
    m_ipSettingsStarted = false;
    // The monitor stops the call-back thread as it goes, before the publisher it tells.
    takeDown(m_ipSettingsMonitor, "IPSettingsMonitor");
    takeDown(m_ipSettingsPublisher, "IPSettingsPublisher");
    takeDown(m_ipCallbackMonitor, "IPMonitor");
}

void StandardSettop::initialiseMouse() {
    m_mouseMonitor.reset(new CallbackMonitor);
    bool monitor = m_mouseMonitor->initialise("MouseMonitor", 16, 8192, 1);
    m_mouseIF.reset(new ZazMouseIF);
    m_mouseController.reset(new MouseController(m_mouseIF.get(), *m_mouseMonitor));
    bool controller = monitor && m_mouseController->initialise(0);
    m_mousePublisher.reset(new MouseEventPublisher);
    if (controller) {
        m_mouseMonitor->run();
    } else {
        StartupLog::note(kModule, "the mouse controller did not initialise: no mouse events");
    }
}

// The keys go to the key manager, then to the system monitor; then the key stack is built for an
// OSD nobody holds yet.
bool StandardSettop::RemoteControlInitialise() {
    m_remoteControl.reset(new RemoteControl(m_keypressManager.get(), m_systemMonitor.get()));
    if (!m_remoteControl->initialise()) return stop("the remote control did not initialise");
    if (m_testTool != nullptr) m_testTool->setKeyHandler(m_remoteControl.get());
    m_keypressManager->registerTopOSDClient(nullptr);
    return true;
}

// Removable device events (the porting layer's detection thread) reach the control task, which
// publishes them; a USB stick already in is reported at once.
void StandardSettop::initialiseRemovableDevices() {
    RemovableDeviceRoute& route = removableDeviceRoute();
    {
        std::lock_guard<std::mutex> hold(route.lock);
        route.task = m_controlTask.get();
    }
    m_removableDetectionStarted = ZAZ_RemovableDeviceInit(&route, removableDeviceEvent);
    if (!m_removableDetectionStarted) StartupLog::note(kModule, "removable device detection did not start");
}

// The test console commands (their result changes nothing), then the framed test queries over
// the facade and the main decoder set's audio and video interfaces, whose failure stops start-up.
bool StandardSettop::initialiseTestTool() {
    if (m_testTool == nullptr) {
        absent("registerSolvaneTestToolCommands", "test and diagnostics");
        absent("KalvixerProtocol and KalvixerInterface", "test and diagnostics");
        return true;
    }
    // The production protocol's "channel", "hdd" and "startfti" act on this box from now on.
    m_testTool->installProductionHooks(*m_storage);
    m_testTool->registerCommands();
    AnyVideoIF* video = m_video != nullptr ? m_video->videoIF() : nullptr;
    if (!m_testTool->startQueries(*m_controlInterface, video, audioIF(), m_subtitleIF.get())) return stop("the test queries did not start");
    return true;
}

// ---- Termination ----

// The monitor's thread stops first, so that no event reaches a controller that is gone.
void StandardSettop::terminateMouse() {
    if (m_mouseMonitor != nullptr) m_mouseMonitor->stop();
    takeDown(m_mouseController, "MouseController");
    takeDown(m_mouseMonitor, "MouseMonitor");
    takeDown(m_mouseIF, "ZazMouseIF");
}

// Each object is taken down if present, in this order, and forgotten.
void StandardSettop::TerminateSolvane() {
    {
        RemovableDeviceRoute& route = removableDeviceRoute();
        std::lock_guard<std::mutex> hold(route.lock);
        if (route.task == m_controlTask.get()) route.task = nullptr;
    }
    // The detection thread start-up began ends with the root object that began it.
    if (m_removableDetectionStarted) {
        zaz_removable_stop();
        m_removableDetectionStarted = false;
        taken("removable device detection");
    }
    if (m_testTool != nullptr) m_testTool->stopServer();
    if (m_dvrSupport != nullptr) m_dvrSupport->stopRegister();
    if (m_testTool != nullptr) {
        m_testTool->setKeyHandler(nullptr);
        m_testTool->stopQueries();
        m_testTool->removeProductionHooks();
    }
    takeDown(m_remoteControl, "RemoteControl");
    takeDown(m_user, "SolvaneUser");
    for (AnySettopPlugin* plugin : m_plugins) plugin->stop();
    // No MHEG service notification reaches a supervisor from now on.
    DIRU_TerminateNotify();
    if (m_dsmccStarted) {
        DIRU_Destroy();
        m_dsmccStarted = false;
        taken("DSM-CC engine");
    }
    // The host functions answer their neutral values from here on.
    if (m_diruSetTopLink != nullptr) m_diruSetTopLink->remove();
    takeDown(m_diruSetTopLink, "DiruSetTopLink");
    DIRU_SetServiceHost(nullptr);
    takeDown(m_diruHost, "DiruHost");
    takeDown(m_mhegStandIn, "MhegPostRecorder");
    takeDown(m_mhegHost, "MHEG engine");
    takeDown(m_diruPmtClient, "DiruPmtClient");
    takeDown(m_dvrSupport, "DvrFactory and KalvixerDvrIF");
    takeDown(m_controlInterface, "IVRAControlInterface");
    if (m_reminderManager != nullptr) m_reminderManager->setReminderRemovedObserver(nullptr);
    takeDown(m_contentManagement, "FTAContentManagement");
    takeDown(m_socketManager, "Solvane::SocketManager");
    if (m_mhegClient != nullptr) m_mhegClient->setInterruptionStatusPublisher(nullptr);
    // The renderer's controllers no longer reach the volume of a control task that goes.
    if (m_dlnaStack != nullptr) m_dlnaStack->setUIControlTask(nullptr);
    takeDown(m_controlTask, "IVRAControlTask");
    takeDown(m_scheduleCache, "ScheduleCache");
    takeDown(m_nowNextCache, "NowNextCache");
    takeDown(m_externalVideoStatus, "ExternalVideoStatusController");
    if (m_audioManager != nullptr) m_audioManager->setUIControlTask(nullptr);
    if (m_videoManager != nullptr) m_videoManager->setUIControlTask(nullptr);
    takeDown(m_mainPresentation, "MainServicePresentation");
    if (m_testtoolClient != nullptr) m_testtoolClient->registerAnyUiClient(nullptr);
    takeDown(m_imageClient, "ImageClient");
    takeDown(m_uiAppClient, "UIAppClient");
    m_standbyClient = nullptr;
    takeDown(m_systemMonitor, "SolvaneSystemMonitor");
    // Saves the reminders; the control task that polled it is gone.
    takeDown(m_reminderManager, "IVRAReminderManager");
    m_reminderFaces.reset();
    if (UIFactory::instance() != nullptr) {
        destroyUIFactory();
        taken("UIFactory");
    }
    // The host functions stop reaching the MHEG client before its media player goes.
    DIRU_SetMhegClient(nullptr, nullptr);
    terminateTSPlayerController();
    if (m_subtitleIF != nullptr) {
        m_subtitleIF->setSubtitleClient(nullptr);
        m_subtitleIF->setTeletextSubtitleNotifier(nullptr);
    }
    terminateMhegClient();
    if (m_testTool != nullptr && m_subtitleClient != nullptr) m_testTool->setSubtitleClient(nullptr);
    takeDown(m_subtitleClient, "SubtitleClient");
    takeDown(m_subtitleIF, "SubtitleIF");
    takeDown(m_subtitler, "SolvaneDVBSubtitler");
    for (std::size_t m = 0; m < m_osdManagers.size(); ++m) takeDown(m_osdManagers[m], "OSDResourceManager " + std::to_string(m));
    m_osdManagers.clear();
    m_clutOsdManager = nullptr;
    for (std::size_t g = 0; g < m_osdGlue.size(); ++g) takeDown(m_osdGlue[g], "TopOsdClientGlue " + std::to_string(g));
    m_osdGlue.clear();
    takeDown(m_audioManager, "AudioResourceManager");
    takeDown(m_resourceAccess, "ResourceAccess");
    takeDown(m_keypressManager, "KeypressManager");
    terminateNetworkMonitors();
    takeDown(m_seeker, "NullHomeMultiplexSeeker");
    if (m_textEncodingHandler != nullptr) {
        // SI text must not keep a handler that is going; one installed by another is put back.
        AnySITextEncodingHandler* installed = SIText::registerEncodingHandler(nullptr);
        if (installed != m_textEncodingHandler.get()) SIText::registerEncodingHandler(installed);
        m_textEncodingHandler.reset();
        taken("SITextEncodingHandler");
    }
    terminateServiceFinder();
    if (m_nitHub != nullptr) {
        if (AnyTuner* t = tuner(0)) t->detach(*m_nitHub);
    }
    takeDown(m_nitHub, "NITHub");
    if (m_sdtHub != nullptr) {
        if (AnyTuner* t = tuner(0)) t->detach(*m_sdtHub);
    }
    takeDown(m_sdtHub, "SDTHub");
    for (unsigned i = 0; i < m_pmtHubs.size(); ++i) {
        if (AnyTuner* t = tuner(i)) t->detach(*m_pmtHubs[i]);
        takeDown(m_pmtHubs[i], "PMTHub " + std::to_string(i));
        if (i < m_rctHubs.size() && m_rctHubs[i] != nullptr) {
            if (AnyTuner* t = tuner(i)) t->detach(*m_rctHubs[i]);
            takeDown(m_rctHubs[i], "RCTHub " + std::to_string(i));
        }
    }
    m_pmtHubs.clear();
    m_rctHubs.clear();
    if (m_eitHub != nullptr) {
        if (AnyTuner* t = tuner(0)) t->detach(*m_eitHub);
    }
    takeDown(m_eitHub, "EITHub");
    takeDown(m_eitCache, "EITCache");
    takeDown(m_channelAccessFilter, "NullChannelAccessFilter");
    takeDown(m_pmtProvider, "MultiTunerPmtProvider");
    takeDown(m_filePlayerPmtHub, "PMTHub of the file player");
    if (m_networkChangePublisher != nullptr) {
        m_networkChangePublisher->deregisterListener(this);
        m_networkChangePublisher.reset();
        taken("NetworkChangePublisher");
    }
    if (m_timeKeeper != nullptr) {
        if (AnyTuner* t = tuner(0)) t->detach(*m_timeKeeper);
    }
    takeDown(m_timeKeeper, "TimeKeeper");
    TunerTerminate();
    takeDown(m_filePlayer, "TSFilePlayer");
    takeDown(m_storage, "NVDSAdapter");
    if (m_timerServiceStarted) {
        QuoltTimerTerminate();
        m_timerServiceStarted = false;
        taken("timer service");
    }
    terminateMouse();
    takeDown(m_mousePublisher, "MouseEventPublisher");
    takeDown(m_commandPublisher, "CommandPublisher");
}

// Every tuner, the collection, the terrestrial traits and cache, then the combined traits.
void StandardSettop::TunerTerminate() {
    for (unsigned i = 0; i < m_tunerProxies.size(); ++i) {
        takeDown(m_tunerProxies[i], "TunerControllerProxy " + std::to_string(i));
    }
    m_tunerProxies.clear();
    takeDown(m_tuners, "TunerCollection");
    takeDown(m_terrestrialTraits, "TerrestrialTunerTraits");
    takeDown(m_tunerCacheSerialiser, "TerrestrialTunerCacheSerialiser");
    takeDown(m_terrestrialCache, "TerrestrialTunerCache");
    takeDown(m_tunerTraits, "MultiNetworkTunerTraits");
}

void StandardSettop::TerminateDrivers() {
    takeDown(m_dlnaPublisher, "DlnaPublisher");
    if (m_stc != nullptr) {
        m_stc->close();
        takeDown(m_stc, "SystemTimeClockIF");
    }
    // The second decoder set's path shares the main path's monitor: the monitor stops first.
    if (m_video != nullptr) m_video->stopMonitor();
    takeDown(m_secondVideo, "VideoDrivers of the second decoder set");
    takeDown(m_video, "VideoDrivers");
    m_testtoolClient.reset();
    takeDown(m_videoManager, "VideoResourceManager");
    takeDown(m_arbitrator, "ResourceArbitrator");
    if (m_audio != nullptr && m_audio->audioIF() != nullptr) m_audio->audioIF()->close();
    takeDown(m_audio, "AudioDrivers");
    takeDown(m_secondDisplaySettings, "ApplicationDisplaySettings of the second decoder set");
    takeDown(m_displaySettings, "ApplicationDisplaySettings");
    for (unsigned i = 0; i < m_filterBanks.size(); ++i) {
        takeDown(m_filterBanks[i], "FilterBank " + std::to_string(i));
    }
    m_filterBanks.clear();
    takeDown(m_filePlayerFilterBank, "FilterBank of the file player");
    NVDSAdapter::globalShutdown();
    taken("data store");
    takeDown(m_serviceList, "CommonServiceList");
    takeDown(m_serviceListFactory, "IVRALegacyServiceListFactory");
    takeDown(m_zazeFactory, "zaze::Factory");
    takeDown(m_zazOsd, "ZazOsd");
}

// ---- AnySetTop ----

// The DSM-CC engine and its "DSMCC" thread over the host functions, with the MHEG engine that the
// receiver program's maker makes (setMhegHostMaker): the DSM-CC engine starts and stops it and
// posts it the boot application. Without a maker (the set-top core's tests) the posts are
// recorded and traced. Each session's software update monitor watches the
// multiplex's update signalling and hands what it finds to the control task's over-air update
// monitor. The over-air download engine (OADownload) is made by the monitor's first search over
// this engine and ended with it; its download sessions fetch the DCF and image of a UK over-air
// download carousel, and of an SSU data carousel module by module through the SSU open strategy.
// The host declines every non-DVB OUI in a PMT.
bool StandardSettop::initialiseDsmcc() {
    setOadFactoryMaker(&createZephrinOadFactory);
    // The MHEG host functions find the middleware from here on.
    m_diruSetTopLink.reset(new DiruSetTopLink(*this, m_controlTask.get(), m_ipSettingsStarted ? m_ipSettingsPublisher.get() : nullptr));
    m_diruSetTopLink->install();
    m_mhegHost.reset(makeMhegHost());
    AnyDsmccMhegHost* mheg = m_mhegHost.get();
    if (mheg == nullptr) {
        absent("MHEG engine (MHEG_ calls recorded, not delivered)", "MHEG-5 engine");
        m_mhegStandIn.reset(new MhegPostRecorder);
        mheg = m_mhegStandIn.get();
    }
    m_diruHost.reset(new DiruHost([this](int t) { return t >= 0 ? filterBank(unsigned(t)) : nullptr; },
                                  [this](int t) -> AnyServiceSupervisor* {
                                      return t >= 0 && m_controlTask ? m_controlTask->getServiceSupervisor(unsigned(t)) : nullptr;
                                  },
                                  m_serviceList.get(), [this](const DIRU_DVBService& service, int& handle) {
                                      AnyTuner* main = tuner(0);
                                      return m_serviceList && main && m_serviceList->lookup(*main, service, handle, false, true);
                                  }));
    if (DIRU_Initialise(*m_diruHost, *mheg) != 1) return stop("DIRU_Initialise failed");
    // The service-list index of a DVB triple, as the booking system asks it to place a broadcast.
    DIRU_SetServiceHost(m_diruHost.get());
    m_dsmccStarted = true;
    return true;
}

AnyFilterBank* StandardSettop::filterBank(unsigned tuner) {
    return tuner < m_numberOfTuners && tuner < m_filterBanks.size() ? m_filterBanks[tuner].get() : nullptr;
}

AnyTuner* StandardSettop::tuner(unsigned index) {
    return m_tuners != nullptr && index < m_numberOfTuners ? m_tuners->tuner(static_cast<int>(index)) : nullptr;
}

AnyRCTHub* StandardSettop::rctHub(unsigned tuner) const {
    return tuner < m_numberOfTuners && tuner < m_rctHubs.size() ? m_rctHubs[tuner].get() : nullptr;
}

SystemTimeClockIF* StandardSettop::stc(DecoderSet decoderSet) { return decoderSet == DECODER_SET_MAIN ? m_stc.get() : nullptr; }

PMTHub* StandardSettop::pmtHub(unsigned tuner) {
    return tuner < m_numberOfTuners && tuner < m_pmtHubs.size() ? m_pmtHubs[tuner].get() : nullptr;
}

ServiceList* StandardSettop::serviceList() { return m_serviceList.get(); }

AnyEITCache* StandardSettop::eitCache() { return m_eitCache.get(); }

AnyPersistentStorage* StandardSettop::nonvolatile() { return m_storage.get(); }

AudioIF* StandardSettop::audioIF() const { return m_audio != nullptr ? m_audio->audioIF() : nullptr; }

AnyPmtProvider* StandardSettop::pmtProvider() { return m_pmtProvider.get(); }

DvrFactory* StandardSettop::dvrFactory() const { return m_dvrSupport != nullptr ? m_dvrSupport->factory() : nullptr; }

// Without recording features there is no DVR support; with them, the DVR middleware support of
// recording management makes it.
FreeviewPlaybackDvrFactory* StandardSettop::createDvrFactory(MessageQueue&, IVRADvrInterface*&) {
    if (Profile_IsPVRFeaturesEnabled() == 1) absent("FreeviewPlaybackDvrFactory", "recording management");
    return nullptr;
}

// Standby writes the tuner settings (the combined traits), tells the standby client before and after, and lets the
// porting layer hold the box in passive standby until it wakes (a wake-up key or the end of the
// time). The answer is the porting layer's: true once the box has woken.
bool StandardSettop::enterStandby(unsigned long seconds) {
    if (m_tunerTraits != nullptr) m_tunerTraits->writeToPersistentStorage();
    if (m_standbyClient != nullptr) m_standbyClient->standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
    // The MHEG engine stops for standby; on waking it starts again and the DSM-CC engine looks for
    // the boot application anew.
    bool mhegStopped = m_dsmccStarted && m_mhegHost != nullptr && m_mhegHost->stop();
    bool woke = ZAZ_HardwareStandby(static_cast<unsigned>(seconds)) != 0;
    if (mhegStopped) {
        if (m_mhegHost->start()) {
            if (QuoltDsmcc* dsmcc = QuoltDsmcc::instance()) dsmcc->searchForMhegBootApp(nullptr);
        } else {
            StartupLog::note(kModule, "the MHEG engine did not start again after standby");
        }
    }
    if (m_standbyClient != nullptr) m_standbyClient->standbyStatus(AnyStandbyClient::LEFT_STANDBY);
    return woke;
}

bool StandardSettop::initialiseDescramblerDevice(int value) {
    bool prepared = descramblerDevice().initialise(value);
    if (!prepared) absent("ZAZ_DescramblerInit", "media porting layer");
    return prepared;
}

void StandardSettop::exitApplication() {
    if (m_user != nullptr) m_user->exitApplication();
}

void StandardSettop::networkChangeNotification(int networkId, int cellId, int changeId, NetworkChangeType type, bool now,
                                               int version, int id) {
    if (m_networkChangePublisher) m_networkChangePublisher->networkChangeNotification(networkId, cellId, changeId, type, now, version, id);
}

void StandardSettop::findTransportStream(bool find, int originalNetworkId, int transportStreamId, bool now) {
    if (m_networkChangePublisher) m_networkChangePublisher->findTransportStream(find, originalNetworkId, transportStreamId, now);
}

void StandardSettop::newNetworkMessage(int networkId, int cellId, int messageId, const UString& text, NetworkChangeType type,
                                       const DateTime& start, const DateTime& end) {
    if (m_networkChangePublisher) m_networkChangePublisher->newNetworkMessage(networkId, cellId, messageId, text, type, start, end);
}

void StandardSettop::cancelNetworkMessage(int networkId, int cellId, int messageId) {
    if (m_networkChangePublisher) m_networkChangePublisher->cancelNetworkMessage(networkId, cellId, messageId);
}
