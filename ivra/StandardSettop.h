// StandardSettop: the set-top root object. It creates, wires and owns every middleware object in
// a fixed order: the drivers-level objects (InitialiseDrivers), then the middleware proper
// (InitialiseSolvane), ending with the UI application. The objects reach each other through the
// references given at creation and through AnySetTop. The destructor takes them down in reverse
// order (TerminateSolvane, then TerminateDrivers).
//
// Start-up creates only what this build contains. Each step is one small function: a neighbour
// whose subsystem is not built is named absent once (StartupLog) and the step goes on; when the
// subsystem lands, its step creates the object instead. A built object that fails at a step that
// stops start-up ends start-up there; nothing is torn down, since a failed start-up ends the
// program.
#ifndef IVRA_STANDARDSETTOP_H
#define IVRA_STANDARDSETTOP_H

#include "slx/servicelist/AnySetTop.h"
#include "slx/scan/AnyNetworkChangeListener.h"
#include "ivra/publishers/GuidancePublisher.h"
#include "ivra/relatedcontent/RCTSectionPublisher.h"
#include "utilities/TypedArray.h"

#include <memory>
#include <vector>

class AnyRCTHub;
class DvrSupport;
class AnyImageClient;
class AnySettopPlugin;
class DvrFactory;
class AnyTestTool;
class AnyStandbyClient;
class NITHub;
class NowNextCache;
class ScheduleCache;
class SDTHub;
class SolvaneDVBSubtitler;
class SystemTimeClockIF;
class TSFilePlayer;
class TerrestrialTunerCache;
class TerrestrialTunerTraits;
class TerrestrialTunerCacheSerialiser;
class MultiNetworkTunerTraits;
class AlternativeFrequencyStorage;
class NITVersionKeeper;
class SDTVersionKeeper;
class TunerControllerProxy;
class EITCache;
class EITHub;
class NullChannelAccessFilter;
class NullHomeMultiplexSeeker;
class TimeKeeper;
class TunerCollection;
class ApplicationDisplaySettings;
class AudioDrivers;
class ExternalVideoStatusController;
class FTAContentManagement;
class VideoDrivers;
class AudioIF;
class CallbackMonitor;
class MHEGClient;
class CommandPublisher;
class CommonServiceList;
class DiruHost;
class DiruSetTopLink;
class DiruPmtClient;
class TSPlayerController;
class ZazTSPlayerIF;
class AnyDlnaStack;
class DlnaPublisher;
class IPSettingsMonitor;
class IPSettingsPublisher;
class InternetMonitor;
class InternetMonitorInterface;
class ZazIPInfoAdapter;
class ZazInternetAdapter;
class FilterBank;
class ControlTaskReminderFaces;
class IVRAControlInterface;
class IVRAControlTask;
class IVRAReminderManager;
class IVRALegacyServiceListFactory;
class MhegPostRecorder;
class AnyDsmccMhegHost;
class MouseController;
class MouseEventPublisher;
class MultiTunerPmtProvider;
class NVDSAdapter;
class NetworkChangePublisher;
class SITextEncodingHandler;
class ServiceFinder;
class ServiceFinderProxy;
class MultiNetworkHelper;
class TerrestrialHelper;
class IPHelper;
class RemoteControl;
class SolvaneUser;
class ZazMouseIF;
class AudioResourceManager;
class KeypressManager;
class MainServicePresentation;
class OSDResourceManager;
class ResourceAccess;
class ResourceArbitrator;
class SolvaneSystemMonitor;
class TopOsdClientGlue;
class UIAppClient;
class VideoResourceManager;
class ZazOsd;
namespace zaze {
class Factory;
}

class StandardSettop : public AnySetTop, public AnyNetworkChangeListener {
public:
    // The file player's filter bank and PMT hub follow this source.
    enum { FILE_PLAYER_SOURCE = 8 };
    // The service list's version is this prefix times 65536 plus its own minor number.
    enum : unsigned short { SERVICE_LIST_VERSION_PREFIX = 0x9000 };

    // Constructs the members held by value and the global lock of counted pointers.
    StandardSettop();
    // TerminateSolvane, TerminateDrivers, then the lock of counted pointers.
    ~StandardSettop() override;

    // InitialiseDrivers, then InitialiseSolvane, then the remote test server; false when a step
    // stopped start-up.
    bool initialise() override;
    // Records a user supplied by the caller (start-up then makes none), then initialise().
    bool initialise(SolvaneUser* user);
    // Adds a plug-in, started near the end of start-up; call before initialise.
    void registerPlugin(AnySettopPlugin& plugin);
    // The test and diagnostics commands start-up registers and starts (not owned); call before
    // initialise. Without one start-up names them absent.
    void setTestTool(AnyTestTool* tool) { m_testTool = tool; }
    // The test tool start-up was given, or null.
    AnyTestTool* testTool() const { return m_testTool; }
    // Hands the control task the publishers that other objects own.
    void registerPublishers();
    // Asks the user to exit.
    void exitApplication();

    ServiceList* serviceList() override;
    TimeKeeper* timeKeeper() override { return m_timeKeeper.get(); }
    AnyMHEGClient* mhegClient() override;
    TestToolClient* testtoolClient() override { return m_testtoolClient.get(); }
    SubtitleClient* subtitleClient() override { return m_subtitleClient.get(); }
    AnyFilterBank* filterBank(unsigned tuner) override;
    AnyTuner* tuner(unsigned index) override;
    PMTHub* pmtHub(unsigned tuner) override;
    SystemTimeClockIF* stc(DecoderSet decoderSet) override;
    AnyPersistentStorage* nonvolatile() override;
    // Tuner 0's content management processor, which takes the control API's HDCP default; null
    // when none was made.
    AnyContentManagementProcessor* contentManagementProcessor() override;
    TSFilePlayer* tsFilePlayer() override { return m_filePlayer.get(); }
    Solvane::SocketManager* getSocketManager() override { return m_socketManager.get(); }
    IVRAConditionalAccessInterface* conditionalAccess() override { return nullptr; }
    // The subtitle interface of the main decoder set; null for the others.
    SubtitleIF* subtitle(DecoderSet decoderSet) override;
    IVRAControlTask* uiControlTask() override { return m_controlTask.get(); }
    TeletextApp* teletextApp() override { return nullptr; }
    TeletextRunner* teletextRunner() override { return nullptr; }
    TeletextClient* teletextClient() override { return nullptr; }
    hal::Factory* halFactory() override { return nullptr; }
    zaze::Factory* zazeFactory() override { return nullptr; }
    EITHub* eitHub() override { return m_eitHub.get(); }
    SDTHub* sdtHub() override { return m_sdtHub.get(); }
    AnyEITCache* eitCache() override;
    FreeviewPlaybackDvrFactory* createDvrFactory(MessageQueue& queue, IVRADvrInterface*& dvr) override;
    FreeviewPlaybackFactory* freeviewPlaybackFactory() override { return nullptr; }
    AnyPmtProvider* pmtProvider() override;
    bool enterStandby(unsigned long seconds) override;
    unsigned numberOfTuners() override { return m_numberOfTuners; }
    RemoteControl* getRemoteControl() override { return m_remoteControl.get(); }
    bool initialiseDescramblerDevice(int value) override;
    KalvixServer* kalvixServer() override { return nullptr; }

    // Network change reports, each passed to the network change publisher.
    void networkChangeNotification(int networkId, int cellId, int changeId, NetworkChangeType type, bool now, int version,
                                   int id) override;
    void findTransportStream(bool find, int originalNetworkId, int transportStreamId, bool now) override;
    void newNetworkMessage(int networkId, int cellId, int messageId, const UString& text, NetworkChangeType type,
                           const DateTime& start, const DateTime& end) override;
    void cancelNetworkMessage(int networkId, int cellId, int messageId) override;

    // The objects start-up made that have no AnySetTop getter.
    IVRAControlInterface* controlInterface() const { return m_controlInterface.get(); }
    GuidancePublisher& guidancePublisher() { return m_guidancePublisher; }
    RCTSectionPublisher& rctSectionPublisher() { return m_rctSectionPublisher; }
    NetworkChangePublisher* networkChangePublisher() const { return m_networkChangePublisher.get(); }
    MouseEventPublisher* mouseEventPublisher() const { return m_mousePublisher.get(); }
    MouseController* mouseController() const { return m_mouseController.get(); }
    CommandPublisher* commandPublisher() const { return m_commandPublisher.get(); }
    DlnaPublisher* dlnaPublisher() const { return m_dlnaPublisher.get(); }
    // The display settings of the main output.
    ApplicationDisplaySettings* displaySettings() const { return m_displaySettings.get(); }
    // The video path of the main decoder set (its video client, primers, scaling); null before
    // driver start-up.
    VideoDrivers* video() const { return m_video.get(); }
    // The content protectors and content management processors; null when not made.
    FTAContentManagement* contentManagement() const { return m_contentManagement.get(); }
    // The audio interface; null before audio start-up.
    AudioIF* audioIF() const;
    // The player of the transport streams MHEG applications feed from memory (the MHEG client's
    // AnyMHEGMediaPlayerIF); null before middleware start-up.
    TSPlayerController* tsPlayerController() const { return m_tsPlayerController.get(); }
    // Whether start-up found the service list or the tuner settings lost.
    bool firstTimeStart() const { return m_serviceListNvramCorrupt || m_tunerSettingsLost; }
    NITHub* nitHub() const { return m_nitHub.get(); }
    // The reminder manager over the control task's reminder faces and the persistent storage; the
    // caller initialises it.
    IVRAReminderManager* createUIReminderManager(IVRAControlTask& task);
    IVRAReminderManager* reminderManager() const { return m_reminderManager.get(); }
    // The DVR factory of the recording support; null without recording.
    DvrFactory* dvrFactory() const;
    // The service finder over tuner 0's hubs and the proxy in front of it that tuner 0 reports
    // to (null before start-up made them).
    ServiceFinder* serviceFinder() const { return m_serviceFinder.get(); }
    ServiceFinderProxy* serviceFinderProxy() const { return m_serviceFinderProxy.get(); }
    // The scan's stores in persistent storage, which the service finder uses (null before
    // start-up made them).
    SDTVersionKeeper* sdtVersionKeeper() const { return m_sdtVersions.get(); }
    NITVersionKeeper* nitVersionKeeper() const { return m_nitVersions.get(); }
    AlternativeFrequencyStorage* alternativeFrequencyStorage() const { return m_alternatives.get(); }
    // The tuner traits every tuner holds (in front of the terrestrial ones, which keep the
    // terrestrial tuner cache in persistent storage), and that cache; null before start-up.
    MultiNetworkTunerTraits* tunerTraits() const { return m_tunerTraits.get(); }
    TerrestrialTunerCache* terrestrialTunerCache() const { return m_terrestrialCache.get(); }
    // The related content hub of a tuner; null when the index is not below the number of tuners.
    AnyRCTHub* rctHub(unsigned tuner) const;
    // A related content hub for the tuner's filter bank: a real one when the related content
    // feature is enabled, else one that finds nothing.
    static AnyRCTHub* createRCTHub(int tuner, AnyFilterBank& bank);

private:
    StandardSettop(const StandardSettop&) = delete;
    StandardSettop& operator=(const StandardSettop&) = delete;

    bool InitialiseDrivers();
    bool initialiseNumberOfTuners();
    bool InitialiseServiceList();
    bool InitialiseSectionReceipt();
    bool InitialiseApplicationSettings();
    bool InitialiseAudio();
    bool InitialiseVideo();
    bool initialiseContentManagement();
    bool InitialiseSystemTimeClock();

    bool InitialiseSolvane();
    bool initialiseNitHub();
    bool TunerInitialise();
    bool initialiseTerrestrialTuning();
    void readTunerSettings();
    bool initialiseSdtHub();
    bool initialisePmtHubs();
    bool initialiseServiceFinder();
    void terminateServiceFinder();
    bool initialiseTimeKeeper();
    bool initialiseGuideData();
    bool initialiseGuideCaches();
    bool initialiseDsmcc();
    bool InitialiseResourceManagers();
    // The first OSD resource manager whose purpose has one of the bits, or null.
    OSDResourceManager* osdManagerFor(unsigned purpose) const;
    bool initialiseUIAppClient();
    bool initialiseMhegClient();
    void terminateMhegClient();
    bool InitialiseSubtitle();
    bool initialiseTSPlayerController();
    void terminateTSPlayerController();
    bool initialiseUser();
    void initialiseMouse();
    // The IP settings monitor on the call-back monitor "IPMonitor", its publisher, and the internet
    // monitor when the IP part started.
    void initialiseNetworkMonitors();
    void terminateNetworkMonitors();
    bool initialiseControlTask();
    bool initialiseReminderManager();
    bool startPlugins();
    void startApplication();
    bool RemoteControlInitialise();
    bool initialiseTestTool();
    void initialiseRemovableDevices();

    void terminateMouse();
    void TerminateSolvane();
    void TunerTerminate();
    void TerminateDrivers();

    GuidancePublisher m_guidancePublisher;
    RCTSectionPublisher m_rctSectionPublisher;
    quolt::TypedArray<AnySettopPlugin*> m_plugins;

    unsigned m_numberOfTuners;
    bool m_serviceListNvramCorrupt;
    bool m_tunerSettingsLost;
    bool m_secondDecoderSet;
    bool m_userSupplied;
    bool m_timerServiceStarted;
    bool m_removableDetectionStarted;

    std::unique_ptr<CommonServiceList> m_serviceList;
    std::unique_ptr<IVRALegacyServiceListFactory> m_serviceListFactory;
    std::vector<std::unique_ptr<FilterBank>> m_filterBanks;
    std::unique_ptr<FilterBank> m_filePlayerFilterBank;
    std::unique_ptr<ApplicationDisplaySettings> m_displaySettings;
    std::unique_ptr<ApplicationDisplaySettings> m_secondDisplaySettings;  // when the second decoder set is enabled
    // The platform's OSD and the 2D library's factory over it; the arbitrator and the video
    // resource manager, through which the video path is reached.
    std::unique_ptr<ZazOsd> m_zazOsd;
    std::unique_ptr<zaze::Factory> m_zazeFactory;
    std::unique_ptr<ResourceArbitrator> m_arbitrator;
    std::unique_ptr<VideoResourceManager> m_videoManager;
    // The test console's video client, over the video resource manager.
    std::unique_ptr<TestToolClient> m_testtoolClient;
    // The key stack and the resource managers of the middleware.
    std::unique_ptr<KeypressManager> m_keypressManager;
    std::unique_ptr<ResourceAccess> m_resourceAccess;
    std::unique_ptr<AudioResourceManager> m_audioManager;
    std::vector<std::unique_ptr<OSDResourceManager>> m_osdManagers;
    std::vector<std::unique_ptr<TopOsdClientGlue>> m_osdGlue;
    OSDResourceManager* m_clutOsdManager = nullptr;
    std::unique_ptr<SolvaneSystemMonitor> m_systemMonitor;
    std::unique_ptr<UIAppClient> m_uiAppClient;
    // The image function's OSD client on the pictures' plane, made by the media object factory.
    std::unique_ptr<AnyImageClient> m_imageClient;
    // The DVB subtitle decoder, the subtitle interface over it and the client that shows it.
    std::unique_ptr<SolvaneDVBSubtitler> m_subtitler;
    std::unique_ptr<SubtitleIF> m_subtitleIF;
    std::unique_ptr<SubtitleClient> m_subtitleClient;
    std::unique_ptr<CallbackMonitor> m_mhegClientMonitor;
    std::unique_ptr<MHEGClient> m_mhegClient;
    std::unique_ptr<MainServicePresentation> m_mainPresentation;
    std::unique_ptr<AudioDrivers> m_audio;
    std::unique_ptr<VideoDrivers> m_video;
    std::unique_ptr<VideoDrivers> m_secondVideo;  // the second decoder set's path, when enabled
    std::unique_ptr<SystemTimeClockIF> m_stc;
    std::unique_ptr<NVDSAdapter> m_storage;
    std::unique_ptr<NetworkChangePublisher> m_networkChangePublisher;
    std::unique_ptr<NITHub> m_nitHub;
    std::unique_ptr<TSFilePlayer> m_filePlayer;
    std::unique_ptr<TerrestrialTunerCache> m_terrestrialCache;
    std::unique_ptr<TerrestrialTunerCacheSerialiser> m_tunerCacheSerialiser;
    std::unique_ptr<TerrestrialTunerTraits> m_terrestrialTraits;
    std::unique_ptr<MultiNetworkTunerTraits> m_tunerTraits;
    std::vector<std::unique_ptr<TunerControllerProxy>> m_tunerProxies;
    std::unique_ptr<SDTHub> m_sdtHub;
    std::vector<std::unique_ptr<AnyRCTHub>> m_rctHubs;
    std::unique_ptr<MultiTunerPmtProvider> m_pmtProvider;
    std::unique_ptr<DvrSupport> m_dvrSupport;
    std::vector<std::unique_ptr<PMTHub>> m_pmtHubs;
    std::unique_ptr<PMTHub> m_filePlayerPmtHub;
    std::unique_ptr<SDTVersionKeeper> m_sdtVersions;
    std::unique_ptr<NITVersionKeeper> m_nitVersions;
    std::unique_ptr<AlternativeFrequencyStorage> m_alternatives;
    std::unique_ptr<ServiceFinder> m_serviceFinder;
    std::unique_ptr<ServiceFinderProxy> m_serviceFinderProxy;
    // The delivery systems' channel rules the control task uses (terrestrial and IP).
    std::unique_ptr<TerrestrialHelper> m_terrestrialHelper;
    std::unique_ptr<IPHelper> m_ipHelper;
    std::unique_ptr<MultiNetworkHelper> m_networkHelper;
    // The networking glue: the call-back monitor "IPMonitor" of the IP events, the IP settings
    // monitor and its publisher, the internet monitor over its two porting-layer adapters, and the
    // control API's face of the internet monitor (null while it did not start).
    std::unique_ptr<CallbackMonitor> m_ipCallbackMonitor;
    std::unique_ptr<IPSettingsMonitor> m_ipSettingsMonitor;
    std::unique_ptr<IPSettingsPublisher> m_ipSettingsPublisher;
    // Whether the IP part started: only then are the monitor and its publisher handed out.
    bool m_ipSettingsStarted = false;
    std::unique_ptr<ZazIPInfoAdapter> m_ipInfoAdapter;
    std::unique_ptr<ZazInternetAdapter> m_internetAdapter;
    std::unique_ptr<InternetMonitor> m_internetMonitor;
    std::unique_ptr<InternetMonitorInterface> m_internetMonitorInterface;
    std::unique_ptr<DlnaPublisher> m_dlnaPublisher;
    std::unique_ptr<AnyDlnaStack> m_dlnaStack;
    std::unique_ptr<TunerCollection> m_tuners;
    std::unique_ptr<TimeKeeper> m_timeKeeper;
    std::unique_ptr<NullHomeMultiplexSeeker> m_seeker;
    std::unique_ptr<NullChannelAccessFilter> m_channelAccessFilter;
    std::unique_ptr<EITCache> m_eitCache;
    std::unique_ptr<EITHub> m_eitHub;
    std::unique_ptr<NowNextCache> m_nowNextCache;
    std::unique_ptr<ScheduleCache> m_scheduleCache;
    std::unique_ptr<SITextEncodingHandler> m_textEncodingHandler;
    std::unique_ptr<CallbackMonitor> m_mouseMonitor;
    std::unique_ptr<ZazMouseIF> m_mouseIF;
    std::unique_ptr<MouseController> m_mouseController;
    std::unique_ptr<MouseEventPublisher> m_mousePublisher;
    std::unique_ptr<ExternalVideoStatusController> m_externalVideoStatus;
    std::unique_ptr<IVRAControlTask> m_controlTask;
    // The DSM-CC engine's host: the PMT client over the PMT hubs, the host functions, and what
    // stands in for the MHEG engine; the engine itself lives behind DIRU_Initialise.
    std::unique_ptr<DiruPmtClient> m_diruPmtClient;
    std::unique_ptr<ZazTSPlayerIF> m_tsPlayer;
    std::unique_ptr<CallbackMonitor> m_tsPlayerMonitor;
    std::unique_ptr<TSPlayerController> m_tsPlayerController;
    std::unique_ptr<DiruHost> m_diruHost;
    // The middleware as the MHEG host functions find it, installed from the DSM-CC start on.
    std::unique_ptr<DiruSetTopLink> m_diruSetTopLink;
    std::unique_ptr<MhegPostRecorder> m_mhegStandIn;
    std::unique_ptr<AnyDsmccMhegHost> m_mhegHost;
    bool m_dsmccStarted = false;
    std::unique_ptr<Solvane::SocketManager> m_socketManager;
    std::unique_ptr<FTAContentManagement> m_contentManagement;
    std::unique_ptr<CommandPublisher> m_commandPublisher;
    std::unique_ptr<IVRAControlInterface> m_controlInterface;
    std::unique_ptr<ControlTaskReminderFaces> m_reminderFaces;
    std::unique_ptr<IVRAReminderManager> m_reminderManager;
    std::unique_ptr<SolvaneUser> m_user;
    std::unique_ptr<RemoteControl> m_remoteControl;
    AnyStandbyClient* m_standbyClient;
    AnyTestTool* m_testTool;
};

#endif
