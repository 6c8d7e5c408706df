// ControlTaskCollaborators: what the set-top root hands the control task besides itself. Each is
// owned by the root and outlives the task; each is null while its subsystem is not part of the
// build, and the task then leaves out what depends on it.
#ifndef IVRA_CONTROLTASKCOLLABORATORS_H
#define IVRA_CONTROLTASKCOLLABORATORS_H

class AnyDlnaStack;
class AnyImageClient;
class NITHub;
class AnyServiceFinder;
class AnyServiceListFactory;
class AnyTunerTraits;
class ServiceFinderProxy;
class SatelliteFastScanServiceFinder;
class AnyNetworkHelper;
class AnyOutputResolutionMonitor;
class AnySubtitleClient;
class AnySubtitleControl;
class AnyTeletextClient;
class AnyTeletextControl;
class AnyUIAppClient;
class AnyRemoteKeyPressPublisher;
class AnyRCTHub;
class AnyServiceNetworkTypeListener;
class AnySolvaneClient;
class AudioIF;
class AnyEITCacheController;
class AnyGuidancePublisher;
class AnyIPSettingsPublisher;
class IVRAIPSettingsChangerInterface;
class IVRAInternetMonitorInterface;
class InternetMonitor;
class AnyMouseEventPublisher;
class AnyPersistentStorage;
class AnyTimeKeeper;
class MouseController;
class NetworkChangePublisher;
class NITHub;
class NowNextCache;
class ScheduleCache;
class AnyTunerCache;
class AnyTunerTraits;
class TerrestrialTunerTraits;
class AnyUpdateMonitor;
class AnyWebUpdateMonitor;

struct ControlTaskCollaborators {
    AnyPersistentStorage* storage = nullptr;
    // The broadcast time, for the reminder poll.
    AnyTimeKeeper* timeKeeper = nullptr;
    // Background EIT acquisition on idle tuners.
    AnyEITCacheController* eitCacheController = nullptr;
    NetworkChangePublisher* networkChangePublisher = nullptr;
    AnyIPSettingsPublisher* ipSettingsPublisher = nullptr;
    // The networking glue's changer of the IP settings, handed out by getIPSettingsChanger.
    IVRAIPSettingsChangerInterface* ipSettingsChanger = nullptr;
    // The networking glue's internet monitor: the task observes it (and publishes its reports
    // through its InternetMonitorEventsPublisher), passes it the log posts, and hands out its
    // control API face.
    InternetMonitor* internetMonitor = nullptr;
    IVRAInternetMonitorInterface* internetMonitorInterface = nullptr;
    AnyGuidancePublisher* guidancePublisher = nullptr;
    AnyMouseEventPublisher* mousePublisher = nullptr;
    // The task attaches its mouse observer face to it.
    MouseController* mouseController = nullptr;
    AnyDlnaStack* dlnaStack = nullptr;
    // The image function's OSD client, over which the task makes image interfaces (null without
    // an image plane or a media object factory).
    AnyImageClient* imageClient = nullptr;
    // Whether a second decoder set is built (never on this receiver).
    bool hasSecondDecoderSet = false;

    // Service selection: the audio interface of decoder set 0, the video client (while the video
    // path is not built, selections present no video), the related content hub of each tuner,
    // the listener of the presented services' delivery systems (the time keeper), and the
    // delivery systems' channel rules that turn RF channel details into addresses.
    AudioIF* audio = nullptr;
    AnySolvaneClient* videoClient = nullptr;
    AnyRCTHub* rctHubs[2] = {nullptr, nullptr};
    AnyServiceNetworkTypeListener* networkTypeListener = nullptr;
    AnyNetworkHelper* networkHelper = nullptr;

    // Scans and service lists: the factory of the UI's service list view, the service finder and
    // the proxy in front of it (the task observes the proxy), the NITs held for tuner 0, and the
    // tuner traits that keep the tuner cache in persistent storage.
    const AnyServiceListFactory* serviceListFactory = nullptr;
    AnyServiceFinder* serviceFinder = nullptr;
    ServiceFinderProxy* serviceFinderProxy = nullptr;
    // The satellite fast-scan finder, which start-up does not make: without it the fast-scan
    // acquisition mode stays off.
    SatelliteFastScanServiceFinder* fastScanFinder = nullptr;
    NITHub* nitHub = nullptr;
    AnyTunerTraits* tunerTraits = nullptr;
    // The terrestrial traits behind them, which take the RF plan of the country and its options.
    TerrestrialTunerTraits* terrestrialTraits = nullptr;
    // Audio, subtitle, teletext, video and output control: the output resolution monitor of the
    // video path; the UI application client, the main decoder set's subtitle interface and
    // subtitle client, and the teletext interface and client (each null while not built).
    AnyOutputResolutionMonitor* outputResolutionMonitor = nullptr;
    AnyUIAppClient* uiAppClient = nullptr;
    // The UI application client's key publisher, handed out to the UI framework.
    AnyRemoteKeyPressPublisher* remoteKeyPressPublisher = nullptr;
    AnySubtitleControl* subtitles = nullptr;
    AnySubtitleClient* subtitleClient = nullptr;
    AnyTeletextControl* teletext = nullptr;
    AnyTeletextClient* teletextClient = nullptr;
    // Programme guide and service queries: the now/next and schedule caches (the guide queries
    // and update notices), the NIT hub (network names, authorities, regions), and the tuner cache
    // and traits that a deletion of every service clears and saves.
    NowNextCache* nowNextCache = nullptr;
    ScheduleCache* scheduleCache = nullptr;
    AnyTunerCache* tunerCache = nullptr;
    // Software update: the over-air and internet update monitors (the software update
    // subsystem's; null while it is not built, and the task then starts no search).
    AnyUpdateMonitor* updateMonitor = nullptr;
    AnyWebUpdateMonitor* webUpdateMonitor = nullptr;
};

#endif
