// IVRAControlInterface: the control API facade, the one object through which the UI application
// and every other client drive the middleware. It holds only the control task: each operation
// reports its own name to the process-wide notify hook (quolt::app_notify) and then runs the
// control task's operation of the same name, with the same arguments, on the caller's thread,
// returning its result unchanged. The publisher getters and about a hundred other operations do
// not report (silentOperations() lists them); a few answer by themselves.
//
// The facade adds no lock, no check and no message; the control task takes its own mutex where
// it needs it. Each family of control operations brings its forwards here when it is built.
#ifndef IVRA_IVRACONTROLINTERFACE_H
#define IVRA_IVRACONTROLINTERFACE_H

#include "ivra/AnyWebUpdateMonitor.h"
#include "ivra/IVRARect.h"
#include "slx/av/SubtitlePreference.h"
#include "slx/av/SubtitleSource.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "ivra/publishers/PublishedTypes.h"
#include "slx/core/LNBInfoWithOrbitalPosition.h"
#include "slx/scan/AnyServiceFinder.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_scart.h"
#include "slx/av/AudioSource.h"
#include "slx/av/VideoDecoderConversionAndSignalling.h"
#include "slx/av/VideoDisplayTypes.h"
#include "slx/tables/VideoSource.h"
#include "porting/media/zaz_device_source.h"
#include "porting/system/zaz_keys.h"
#include "porting/media/zaz_video.h"
#include "slx/acquisition/ArrayOfLanguageCode.h"
#include "slx/acquisition/ArrayOfRegionName.h"
#include "slx/core/CountryIF.h"
#include "slx/core/GenreCode.h"
#include "slx/core/SolvaneMHEGProfile.h"
#include "slx/core/TunerTypes.h"
#include "slx/core/LNBConfiguration.h"
#include "slx/selection/VhfUhfRange.h"
#include "slx/descriptors/TargetRegion.h"
#include "slx/servicelist/Service.h"
#include "slx/tables/HDSimulcastServiceInformation.h"
#include "slx/tables/RCTLinkInfo.h"
#include "slx/core/SolvaneMhegSubtitleMode.h"
#include "slx/selection/IVRAServiceStatus.h"
#include "utilities/UString.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_power.h"
#include "slx/acquisition/TimeConversion.h"
#include "slx/core/ParentalRatingCode.h"

#include "porting/tuners/zaz_tuner.h"
#include "utilities/QuoltString.h"

#include <cstdint>
#include <memory>
#include <vector>

class AnyAudioFilePlaybackPublisher;
struct ZAZ_OsdCapability;
class AnyImageInterface;
class AnyMediaPlayerInterface;
class AnyVideoInterface;
class CoreFileTypeHelper;
struct CoreDirectoryListEntry;
class IVRAOSDHandler;
namespace Audio {
class Preferences;
}
namespace hal {
class AnyBitmapFont;
}
enum MediaFileType : int;
class AnyCAPublisher;
class AnyChannelListChangePublisher;
class AnyDlnaStack;
class AnyDvrPublisher;
class AnyGuidancePublisher;
class AnyIPSettingsPublisher;
class AnyIPTunerEventPublisher;
class AnyImageDecodedNotificationPublisher;
class AnyMHEGAvailabilityPublisher;
class AnyMHEGInterruptionStatusPublisher;
class AnyMouseEventPublisher;
class AnyRemoteKeyPressPublisher;
class AnyNowNextUpdatePublisher;
class AnyReminderPublisher;
class AnyRemovableDeviceStatePublisher;
class AnyScanPublisher;
class AnyScheduleUpdatePublisher;
class AnyServiceChangedMessagePublisher;
class AnyServiceListChangePublisher;
class AnyServiceStatusPublisher;
class AnySocketPublisher;
class AnyTimeChangePublisher;
class AnyTransportStreamMessagePublisher;
class AnyTunerStatusPublisher;
class AnyTuningUpdatePublisher;
class AnyTrailerBookingPublisher;
class AnyMediaFileInformationPublisher;
class BookingSystem;
class AnyCridLocationProvider;
class AnyFreeviewPlaybackFactory;
class InternetMonitorEventsPublisher;
class IVRAInternetMonitorInterface;
class IVRAIPSettingsChangerInterface;
class IVRAPairingProtocolInterface;
class IVRATestMenu;
class AnyMediaDataSink;
class AnyMediaDataSource;
struct RFScanParameters;
class AnyUpdateFinderPublisher;
class AnyUpdateMonitorPublisher;
class AnyVideoEventPublisher;
class AnyWebBrowserListener;
class AnyServiceList;
class AnyServiceListControl;
class AnyServiceListFactory;
class AnyServiceNumberingControl;
class AnyServiceListUpdatePublisher;
class ArrayOfRFChannelDetails;
class ControlInterfaceServiceListControl;
class TransportStreamAddress;
class ArrayOfInt;
class CECMessagePublisher;
class CommandPublisher;
class ExternalAVSourceStatePublisher;
class ExternalVideoStatusChangedPublisher;
class IVRAConditionalAccessInterface;
class IVRAControlTask;
class IVRAReminderManager;
class DateTime;
class EventWindow;
class Guidance;
class MultiLanguageComponent;
class ServiceEvent;
class ServiceEventList;
class TargetRegion;
struct EventCacheSettings;
struct RCTIconInfo;
class IVRADivxDrmInterface;
class IVRADvrInterface;
class MediaPlayerPublisher;
class NetworkChangePublisher;
class RCTSectionPublisher;
class ServiceDeselectionParameters;
class ServiceInfoUpdatePublisher;
class ServiceSelectionParameters;
class TeletextNotificationPublisher;
class TeletextSubtitleNotificationPublisher;
class UIAppClient;
struct IPProxyParams;
struct IVRASoftwareVersionInfo;
struct ZAZ_FrontPanelData;

class IVRAControlInterface {
public:
    // The names of the operations that do not report to the hook.
    static const char* const* silentOperations(unsigned& count);

    explicit IVRAControlInterface(IVRAControlTask& task);
    ~IVRAControlInterface();

    // The control task itself, for clients that call operations the facade does not carry.
    IVRAControlTask& controlTask();
    // The reminder manager made at start-up; false when there is none.
    bool reminderManager(IVRAReminderManager*& manager);

    // The web browser listener and the notify hook.
    AnyWebBrowserListener* attach(AnyWebBrowserListener* listener);
    AnyWebBrowserListener* detach(AnyWebBrowserListener* listener);
    // Reports to the hook installed so far, then installs function.
    void setNotifyFunction(void (*function)(const char*));
    void callNotifyFunction(char* text);

    // Publishers and collaborators handed out.
    AnyScanPublisher* getScanPublisher();
    AnyTuningUpdatePublisher* getTuningUpdatePublisher();
    AnyServiceStatusPublisher* getServiceStatusPublisher();
    AnyNowNextUpdatePublisher* getNowNextUpdatePublisher();
    AnyScheduleUpdatePublisher* getScheduleUpdatePublisher();
    AnySocketPublisher* getSocketPublisher();
    AnyMHEGAvailabilityPublisher* getMHEGAvailabilityPublisher();
    AnyMHEGInterruptionStatusPublisher* getMHEGInterruptionStatusPublisher();
    AnyUpdateFinderPublisher* getUpdateFinderPublisher();
    AnyUpdateMonitorPublisher* getUpdateMonitorPublisher();
    AnyVideoEventPublisher* getVideoEventPublisher();
    AnyServiceChangedMessagePublisher* getServiceChangedMessagePublisher();
    ServiceInfoUpdatePublisher* getServiceInfoUpdatePublisher();
    ExternalVideoStatusChangedPublisher* getExternalVideoStatusChangedPublisher();
    TeletextSubtitleNotificationPublisher* getTeletextSubtitleNotificationPublisher();
    TeletextNotificationPublisher* getTeletextNotificationPublisher();
    AnyAudioFilePlaybackPublisher* getAudioFilePlaybackPublisher();
    AnyImageDecodedNotificationPublisher* getImageDecodedNotificationPublisher();
    AnyRemovableDeviceStatePublisher* getRemovableDeviceStatePublisher();
    MediaPlayerPublisher* getMediaPlayerPublisher();
    AnyReminderPublisher* getReminderPublisher();
    AnyDvrPublisher* getDvrPublisher();
    AnyCAPublisher* getCAPublisher();
    ExternalAVSourceStatePublisher* getExternalAVSourceStatePublisher();
    NetworkChangePublisher* getNetworkChangePublisher();
    CommandPublisher* getCommandPublisher();
    CECMessagePublisher* getCECMessagePublisher();
    AnyIPSettingsPublisher* getIPSettingsPublisher();
    RCTSectionPublisher* getRCTSectionPublisher();
    AnyTunerStatusPublisher* getTunerStatusPublisher();
    AnyChannelListChangePublisher* getChannelListChangePublisher();
    AnyServiceListChangePublisher* getServiceListChangePublisher();
    AnyTimeChangePublisher* getTimeChangePublisher();
    AnyGuidancePublisher* getGuidancePublisher();
    AnyTransportStreamMessagePublisher* getTransportStreamMessagePublisher();
    AnyIPTunerEventPublisher* getIPTunerEventPublisher();
    AnyUpdateFinderPublisher* getWebUpdateFinderPublisher();
    AnyUpdateMonitorPublisher* getWebUpdateMonitorPublisher();
    AnyMouseEventPublisher* getMouseEventPublisher();
    // The UI application client's remote key press publisher (reports, though it only hands out).
    AnyRemoteKeyPressPublisher* getRemoteKeyPressPublisher();
    bool conditionalAccess(IVRAConditionalAccessInterface*& access);
    bool isDvrEnabled();
    IVRADvrInterface* dvr();
    UIAppClient* getUIAppClient();
    UIAppClient* getResourceManagerInterface();
    unsigned getNumberOfTuners();
    AnyDlnaStack* getDlnaInterface();
    AnyTrailerBookingPublisher* getTrailerBookingPublisher();
    AnyMediaFileInformationPublisher* getMediaFileInformationPublisher();
    // The media player publisher's record of the last file details (a copy), and its emptying.
    MediaFileDetails getLastMediaFileDetails();
    void clearMediaFileDetails();
    // Collaborators of subsystems this build does not contain: null (the control task names each
    // absent once).
    AnyMediaDataSource* getMediaDataSource();
    AnyMediaDataSink* getMediaDataSink();
    InternetMonitorEventsPublisher* getInternetMonitorEventsPublisher();
    IVRAInternetMonitorInterface* getInternetMonitorInterface();
    IVRAIPSettingsChangerInterface* getIPSettingsChanger();
    IVRATestMenu* getTestMenu();
    IVRAPairingProtocolInterface* pairingProtocolInterface();
    // The recording components; null until recording management makes them.
    BookingSystem* bookingSystem();
    AnyCridLocationProvider* locationProvider();
    // The recording profile's factory (null without the profile).
    AnyFreeviewPlaybackFactory* freeviewPlaybackFactory();

    // Service selection and decoders.
    bool selectService(const ServiceSelectionParameters& parameters, bool force, int tuner, DecoderSet decoderSet);
    bool selectService(const ServiceSelectionParameters& parameters, bool force);
    bool selectService(int serviceHandle, bool force);
    bool prepareService(int serviceHandle, int tuner);
    bool prepareService(int serviceHandle);
    void setPrimerServices(const ArrayOfInt& services, int tuner);
    // Deselects the selected tuner's service, the flag hiding its video.
    bool deselectService(bool hideVideo);
    bool deselectService(const ServiceDeselectionParameters& parameters);
    bool deselectService(const ServiceDeselectionParameters& parameters, int tuner);
    int queryCurrentServiceHandle();
    IVRAServiceStatus queryServiceStatus();
    bool selectTuner(int tuner);
    int getSelectedTuner();
    bool releaseTuner();
    bool releaseTuner(int tuner);
    void setTunerIdleProcessingEnabled(bool enabled);
    bool suspendTuner(int tuner);
    bool resumeTuner(int tuner);
    bool suspendTunerMonitor(int tuner);
    bool resumeTunerMonitor(int tuner);
    bool hasSecondaryDecoderSet();
    bool selectVideoDecoder(DecoderSet decoderSet);
    bool changeVideoDecoder(int tuner, DecoderSet decoderSet, bool disableOutput);
    bool showVideo();
    bool hideVideo();
    bool videoToBack();
    bool videoToFront();
    bool isVideoShowing();
    bool selectVODService(const char* url);
    bool deselectVODService();
    bool setVODTrickMode(int speed);
    bool getVODTrickMode(int& speed);
    bool setVODPosition(int position);
    bool getVODPosition(int& position);
    bool getVODDuration(int& duration);

    // MHEG control.
    bool queryMHEGAvailability(bool& available);
    bool queryMhegSubtitleMode(SolvaneMhegSubtitleMode& mode);
    bool queryMhegProfile(SolvaneMHEGProfile& profile);
    void selectMhegSubtitleMode(SolvaneMhegSubtitleMode mode);
    bool selectMhegProfile(SolvaneMHEGProfile profile);
    bool isMhegProfileSupported(SolvaneMHEGProfile profile);
    bool mhegAllowDisplayScaling();
    bool mhegOn();
    bool mhegOff();
    bool mhegRestart();
    bool enableMhegKeypressHandler(bool enable);
    bool mhegHandleKeypress(ZAZ_keypressId& key);
    bool mhegOffForServiceSuperVisor();
    bool mhegOnForServiceSuperVisor();
    bool isMhegEnabled();
    bool isMhegEnabledByServiceSuperVisor();
    bool enableMhegPinProtection(bool enable);

    // Frequency-plan helpers over the control task's plan of the country (see the source).
    int getNumberOfTunerChannels();
    bool getFirstVhfChannel(RFChannelDetails& details);
    bool getLastVhfChannel(RFChannelDetails& details);
    bool getFirstUhfChannel(RFChannelDetails& details);
    bool getLastUhfChannel(RFChannelDetails& details);
    bool getFirstFullBandChannel(RFChannelDetails& details);
    bool getLastFullBandChannel(RFChannelDetails& details);
    bool getFirstTunerChannel(RFChannelDetails& details);
    bool getLastTunerChannel(RFChannelDetails& details);

    // Operations with their own result.
    // The porting layer's remote control system code (it filters nothing on this board); true
    // when the porting layer answers 1. Does not report.
    bool setRCSystemCode(bool enable, uint8_t code);
    bool setAudioDelay(unsigned int delay);
    unsigned int getAudioDelay();
    void conditionalAccessEnterActiveStandby();
    void conditionalAccessCancelActiveStandby();
    bool sendIpcMessage(UString message);
    bool storeEITCache();
    bool loadEITCache();
    IVRADivxDrmInterface* requestDivxDrmInterface();
    void releaseDivxDrmInterface(IVRADivxDrmInterface* drm);

    // Audio, subtitles and teletext. The porting layer's and the middleware's audio stream types
    // are one type here, so selectAudioPid has one overload.
    bool selectAudioPid(int pid, AudioStreamType type);
    bool deselectAudioPid();
    bool freezeAudio(ZAZ_FreezeMode mode);
    bool selectAudioDeviceSource(ZAZ_DeviceSource source);
    void getAvailableAudioSources(ArrayOfAudioSource& sources);
    bool selectAudioSource(const Audio::Source& source);
    void setAudioPreference(const Audio::Preferences& preferences);
    void getAudioPreference(Audio::Preferences& preferences);
    // The first language of the audio preference.
    LanguageCode getAudioLanguagePreference();
    void setPreferredAudioLanguage(const LanguageCode& language);
    bool setServiceSelectedAudioSource(int serviceHandle, const Audio::Source& source);
    bool getSelectedAudioChannelInfo(AudioChannelInfo& info);
    bool getAudioChannelInfo(AudioChannelInfo& info);
    bool getAudioStreamType(AudioStreamType& type);
    bool setAudioChannelMode(AudioChannelMode mode);
    bool getAudioChannelMode(AudioChannelMode& mode);
    bool queryAC3Availability(bool& available);
    bool queryEAC3Availability(bool& available);
    bool isAC3DualMono(bool& dualMono);
    bool queryAACAvailability(bool& available);
    bool queryHEAACAvailability(bool& available);
    bool queryHEAACLevel2Availability(bool& available);
    void setPreferredADLanguage(const LanguageCode& language);
    bool selectADSource(const Audio::Source& source);
    void getAvailableADSources(ArrayOfAudioSource& sources);
    bool queryADAvailability(bool& available);
    bool startAudioDescription();
    bool stopAudioDescription();
    void setADRelativeVolume(int offset);
    bool setVolume(unsigned volume);
    unsigned getVolume();
    bool isMuted();
    bool muteOn();
    bool muteOff();
    bool subtitlesOn();
    bool subtitlesOff();
    bool querySubtitleAvailability(bool& available);
    bool getAvailableSubtitleSources(ArrayOfSubtitleSource& sources);
    bool selectSubtitleSource(const SubtitleSource& source);
    void setSubtitlePreference(const SubtitlePreference& preference);
    void getSubtitlePreference(SubtitlePreference& preference);
    void setSubtitleLanguagePreference(const LanguageCode& language);
    void setSubtitleContentPreference(SubtitlingTypeContent content);
    // The first language of the subtitle preference.
    LanguageCode getSubtitleLanguagePreference();
    bool selectSubtitlePid(int pid);
    bool deselectSubtitlePid();
    bool selectSubtitleDeviceSource(ZAZ_DeviceSource source);
    bool registerSubtitleOSDHandler(IVRAOSDHandler* handler);
    bool deRegisterSubtitleOSDHandler();
    void teletextOn();
    void teletextOff();
    bool isTeletextEnabled();
    bool queryTeletextAvailability(bool& available);
    bool setTeletextPreference(const TeletextPreference& preference);
    bool getTeletextPreference(TeletextPreference& preference);
    // A preference of one language: the language 8, "und" 2; main language 4, initial page 16,
    // first stream 1.
    bool setTeletextLanguagePreference(const LanguageCode& language);
    LanguageCode getTeletextLanguagePreference();
    bool setTeletextLanguageGroupPreference(TeletextLanguageGroup group);
    TeletextLanguageGroup getTeletextLanguageGroupPreference();
    void getAvailableTeletextSources(ArrayOfTeletextSource& sources);
    bool selectTeletextSource(const TeletextSource& source);
    bool setTeletextFont(hal::AnyBitmapFont* font);

    // Video, outputs and output protection.
    bool selectVideoPid(int pid, ZAZ_VideoStreamType type);
    bool deselectVideoPid();
    bool selectPcrPid(int pid);
    bool clearPcrPid();
    bool setPCR(unsigned pid);
    bool clearPCR();
    bool getDecoderClock(DecoderSet decoderSet, unsigned& low, unsigned& high);
    bool selectVideoDeviceSource(ZAZ_DeviceSource source);
    void getAvailableVideoSources(std::vector<VideoSource>& sources);
    void selectVideoSource(const VideoSource& source);
    AnyVideoInterface* requestVideo();
    void releaseVideo(AnyVideoInterface* video);
    bool setNativeResolution(unsigned width, unsigned height);
    bool setVideoPosition(const IVRARect& input, const IVRARect& output);
    bool getVideoPosition(IVRARect& input, IVRARect& output);
    unsigned getVideoDecodeWidth();
    unsigned getVideoDecodeHeight();
    bool isVideoDecodingPresent(DecoderSet decoderSet);
    bool isVideoProgressive();
    bool videoFreeze(bool freeze);
    void setVideoFrozenStatus(bool frozen);
    bool getVideoFrozenStatus();
    bool setVideoEncodingMode(ZAZ_VideoEncodingMode mode);
    bool getVideoEncodingCapability(unsigned* capability);
    bool getVideoEncodingMode(ZAZ_VideoEncodingMode& mode);
    bool getTVAspectRatio(TVAspectRatio& ratio);
    bool setTVAspectRatio(TVAspectRatio ratio);
    bool getVideoAspectRatio(ZAZ_VideoAspectRatio& ratio);
    bool getVideoExactAspectRatio(float& ratio);
    bool setVideoScalingEnabled(bool enabled);
    bool setAFDEnabled(bool enabled);
    bool setVideoDisplayFormat(VideoDisplayFormat format);
    bool getVideoConversionScheme(VideoConversion& scheme);
    bool setVideoConversionScheme(const VideoConversion& scheme);
    bool performDisplayScalingInDecoder(bool inDecoder);
    bool setDisplayScalingMode(DisplayScalingConversionMode mode);
    bool setVideoDecoderConversionAndSignalling(const VideoDecoderConversionAndSignalling& value);
    int setHdmiOutputResolution(ZAZ_HDMIOutputResolution resolution, bool keepSound, bool flag);
    uint32_t getSupportedHDMIOutputResolutions();
    ZAZ_HDMIOutputResolution getCurrentHDMIOutputResolution();
    ZAZ_HDMIOutputResolution getBestHDMIOutputResolution();
    bool setHDMIAudioOutput(AudioOutputType type);
    bool muteHDMI();
    bool unmuteHDMI();
    int getSPDIFMaximumAudioDelay();
    int getSPDIFDefaultAudioDelay();
    int getSPDIFAudioDelay();
    bool setSPDIFAudioDelay(int delay);
    bool setSPDIFAudioOutput(AudioOutputType type);
    bool setScartOn(int scart);
    bool setScartOff(int scart);
    bool setScartVideoOutputMode(int scart, ZAZ_ScartVideoOutputMode mode);
    void setHDCPDefaultBehaviour(bool enabled);
    bool queryVBICopyProtectionCGMSA(uint32_t& cgmsa);
    bool queryNordigContentProtectionLevel(uint8_t& level);
    bool getOSDScreenResolution(unsigned plane, int& width, int& height);
    bool getOSDCapability(ZAZ_OsdCapability* capability);

    // Media files, images and players.
    bool stopMediaPlayer();
    bool audioFileLoad(const unsigned char* data, long length);
    bool audioFilePlay(int count);
    bool audioFileStop(bool playbackEnded);
    AnyImageInterface* requestImageInterface(bool withoutFrameBuffers);
    bool releaseImageInterface(AnyImageInterface* image);
    AnyMediaPlayerInterface* requestMediaPlayerInterface();
    void releaseMediaPlayerInterface(AnyMediaPlayerInterface* player);
    bool isMediaPlayerInUse();
    void setFileTypeHelper(CoreFileTypeHelper* helper);
    bool startMediaFileQuery(UString path, const char* osPath, bool recursive, MediaFileType type, AnyImageInterface* image, int characterTable,
                             AnyMediaPlayerInterface* player);
    bool stopMediaFileQuery(bool acknowledge);
    void setMaxFileCount(int count);
    void setFileInformCount(int count);
    CoreDirectoryListEntry* getMediaFileBuffer(int& length);
    void fileReadFromBufferCompleted();
    bool disableInteractiveMediaOSDPlanes();
    bool displayIFrame(const unsigned char* data, long length);
    bool hideIFrame();
    int getImageWidth();
    int getImageHeight();
    // ---- Programme guide, service queries and related content ----
    // The facade passes an empty series CRID to the programme CRID query.
    bool enableEventCache(const EventCacheSettings& settings);
    bool disableEventCache();
    void setEventServices(const ArrayOfInt& handles);
    void setEventWindow(const EventWindow& window);
    void clearEventWindow();
    bool setTunerForEventAcquisition(unsigned tuner);
    void setEITThreadDelay(int ms);
    void suspendEitCache();
    void resumeEitCache();
    void suspendEITFilters();
    void resumeEITFilters();
    void clearEitCache();
    int queryEITAvailability();
    ArrayOfLanguageCode getEventLanguages();
    void setNowNextUpdateFilter(int handle);
    void cancelNowNextUpdateFilter();
    void setScheduleUpdateFilter(const DateTime& start, unsigned duration, const ArrayOfInt& handles);
    void cancelScheduleUpdateFilter();
    bool querySchedule(const DateTime& start, unsigned duration, int handle, ServiceEventList& events);
    bool queryNowNextFromSchedule(const DateTime& start, unsigned duration, int handle, ServiceEventList& events);
    bool queryScheduleForGenre(const DateTime& start, unsigned duration, int handle, ServiceEventList& events, GenreCode genre, unsigned eitType);
    bool querySchedule(int eventId, int handle, ServiceEvent& event);
    bool queryNowNext(int handle, ServiceEvent& present, ServiceEvent& following);
    bool queryScheduleProgrammeCrid(const UString& authority, const UString& crid, ServiceEventList& events);
    bool queryScheduleSeriesCrid(const UString& authority, const UString& crid, ServiceEventList& events);
    ServiceEventList* getRecommendations(const ServiceEvent* event);
    bool queryHdSimulcastAlternative(const ServiceEvent& event, ServiceEventList& events);
    int getServiceHandle(const ServiceEvent& event);
    bool getGuidance(const ServiceEvent& event, Guidance& guidance);
    bool queryService(int handle, Service& service);
    bool queryServiceName(int handle, UString& name);
    bool queryServiceShortName(int handle, UString& name);
    bool queryServiceRawName(int handle, quolt::String& name);
    bool queryServiceProvider(int handle, UString& provider);
    bool queryCurrentEventServiceName(int handle, UString& name);
    bool queryCurrentEventServiceShortName(int handle, UString& name);
    bool queryChannelNetworkName(int channelHandle, UString& name);
    bool queryServiceDefaultAuthority(int handle, UString& authority);
    bool queryServiceDefaultAuthority(unsigned originalNetworkId, unsigned serviceId, UString& authority);
    bool queryServiceRelocated(int handle, int& oldOriginalNetworkId, int& oldTransportStreamId, int& oldServiceId);
    bool queryServiceGuidanceInformation(int handle, UString& text, unsigned char& type, bool& mode);
    bool queryServiceId(int handle, int& serviceId);
    bool queryServiceOriginalNetworkId(int handle, int& originalNetworkId);
    bool queryServiceTransportStreamId(int handle, int& transportStreamId);
    bool queryServiceNetworkId(int handle, int& networkId);
    bool queryServiceChannelHandle(int handle, int& channelHandle);
    bool queryServiceLogicalChannelNumber(int handle, int& number);
    bool queryServiceType(int handle, ServiceType& type);
    bool queryServiceCountry(int handle, CountryCode& country);
    bool queryServiceNetworkType(int handle, NetworkType& type);
    bool queryServiceChannel(int handle, int& channel);
    bool areServicesOnSameChannel(int handleA, int handleB);
    bool queryServiceFrequency(int handle, int& frequency);
    bool getServiceHandleFromDvbService(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, int& handle);
    bool queryServicePids(int handle, unsigned& videoPid, unsigned& isoVideoStreamType, ZAZ_VideoStreamType& videoStreamType, unsigned& pcrPid, MultiLanguageComponent& audio, MultiLanguageComponent& subtitle, MultiLanguageComponent& teletext);
    bool queryServiceVideoPID(int handle, int& pid);
    bool queryServiceAudioPID(int handle, int& pid);
    bool queryServicePCRPID(int handle, int& pid);
    bool queryServiceVisible(int handle, bool& visible);
    bool queryServiceNumericSelection(int handle, bool& selectable);
    bool queryServiceIsbProtected(int handle, bool& flag);
    bool queryServiceXMLProtected(int handle, bool& flag);
    bool queryServiceCiPlusProtected(int handle, bool& flag);
    bool queryServiceEncryption(int handle, bool& flag);
    bool queryServiceEITPresentFollowingStatus(int handle, bool& flag);
    bool queryHDSimulcastLogicalChannelPresent(int handle, bool& present);
    bool queryHDSimulcastLogicalChannelServiceVisible(int handle, bool& visible);
    bool queryHDSimulcastLogicalChannelLcn(int handle, int& lcn);
    bool queryNordigSimulcastReplacementServiceId(int handle, int& serviceId);
    bool isHDSimulcastReplacedService(int handle);
    void setHDSimulcastReplacedService(int handle, bool replaced);
    void getHDSimulcastServiceInformation(VectorOfHDSimulcastServiceInformation& info);
    bool queryServiceTargetRegions(int handle, ArrayOfTargetRegion& regions);
    void queryRegionNames(const TargetRegion& region, ArrayOfRegionName& names);
    void markServiceUIDeletedState(int handle, bool deleted, bool allServices, bool third);
    bool getServiceUIDeletedState(int handle, bool& deleted, bool& second);
    bool updateServiceChannelNo(int handle, int& channelNumber);
    void setLanguageSelectionPriorities(const ArrayOfLanguageCode& languages);
    bool queryRCTLinkInfo(int handle, ArrayOfRCTLinkInfo& links);
    bool queryRCTIconInfo(int handle, int iconId, RCTIconInfo& icon);

    // Delegated to the control task.
    bool upgradeSoftware(unsigned* percentDone);
    bool getAlternativesForFrequency(ArrayOfInt& frequencies, int& count);
    bool backUpFileExists();

    // Service list control.
    const AnyServiceListFactory* uiServiceListFactory();
    void registerIVRAServiceList(AnyServiceList* list);
    AnyServiceList* uiServiceList();
    void uiServiceListChanged();
    bool writeServiceList(AnyServiceList& list);
    bool readServiceList(AnyServiceList& list);
    bool removeServiceFromList(int handle);
    bool addDownloadedServiceToList(const TransportStreamAddress& address, Service& service, const UString& name);
    void newServiceWillBeAdded(const TransportStreamAddress& address);
    void newServiceAdded(const TransportStreamAddress& address, Service& service);
    void newServicesDownloadCompleted();
    int addServiceToCommonServiceList(TransportStreamAddress address, int serviceId, quolt::String name, int originalNetworkId,
                                      int transportStreamId);
    bool createIPChannel(const char* line, int* number);
    bool isNITServiceUpdateRequired();
    // The facade as the application's service list and channel numbering ask it.
    AnyServiceListControl& serviceListControl();
    const AnyServiceNumberingControl& numberingControl();

    bool queryServiceTransportStreamAddress(int handle, TransportStreamAddress& address);
    // Tuner 0's signal figures cached for the multiplex.
    bool queryCachedSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal);

    // Scan control.
    CountryCode getCountry();
    void setCountry(CountryCode country);
    bool startRFChannelScan(int firstChannel, int lastChannel, bool fullScan, NetworkType networkType);
    bool startRFChannelScan(const ArrayOfRFChannelDetails& channels, bool networkScan);
    // A scan from the parameters alone (their flags and symbol rates).
    bool startRFChannelScan(const RFScanParameters& parameters);
    bool setSatelliteFastScanAcquisitionMode(bool on, ArrayOfLNBInfoWithOrbitalPosition& lnbs, int lnbId, PreferredNetwork network);
    bool stopRFChannelScan(bool reportFinished);
    void setTuning(bool option1, bool option2, bool fullBand);
    void setFullBandSearchRequest(bool requested);
    bool isFullBandSupported();
    void setCurrentNetwork(NetworkType type);
    bool isAutoSearchTestWaitEnabled();
    bool queryNetworkScanAvailability();
    unsigned getNumberOfTranspondersInNIT();
    void startBackgroundServiceListUpdates();
    void stopBackgroundServiceListUpdates();
    AnyServiceListUpdatePublisher* getServiceListUpdatePublisher();
    bool getRFChannelDetails(int channel, RFChannelDetails& details);
    bool setAddressFromRFChannelDetails(const RFChannelDetails& details, TransportStreamAddress& address);
    bool setRFChannelDetailsFromAddress(const TransportStreamAddress& address, RFChannelDetails& details);
    bool getRFChannelDetailsUsingTsidAndOnid(int tsid, int onid, RFChannelDetails& details);
    bool queryServiceHandleUsingRfChannelDetails(const RFChannelDetails& details, int serviceId, int& handle);
    bool getFirstTunerFrequency(RFChannelDetails& details);
    bool getLastTunerFrequency(RFChannelDetails& details);
    int getFrequencySearchStartIndex();
    bool getFrequencySearchRFChannelDetails(int index, RFChannelDetails& details);
    bool getFrequencySearchChannelIndex(int frequency, int& index, NetworkType type);
    bool setCurrentTunerChannel(const RFChannelDetails& details, bool bypassCache);
    bool setCurrentTunerChannel(const RFChannelDetails& details);
    bool getCurrentTunerChannel(RFChannelDetails& details);
    bool getCurrentTransportStreamAddress(TransportStreamAddress& address);
    bool getSignalParameters(ZAZ_SignalParams& signal, int tuner);
    bool getTunerLockInfo(ZAZ_TuneToParams& tuning, int tuner);
    bool setAlternativeFrequencyScaningStarted(bool started);
    bool setModulatorChannelNumber(int channel);
    int getModulatorChannelNumber();
    bool deleteAlternativeFrequencyList();
    bool clearNitVersionList(NetworkType type);
    bool setParsingServiceDetailsEnabled(bool enabled);
    void clearServiceListUpdateRequiredFlags();
    int getSizeOfChannelListFromServiceList();
    void clearTunerCache();
    void updateTunerCache();
    VhfUhfRange getVhfUhfRange();
    bool setTunerAntennaVoltage(ZAZ_Voltage voltage);
    bool getTunerErrorStatus(ZAZ_TunerError& error, int tuner);
    // The RF details of a channel index (the task's getRFChannelDetails).
    bool getCachedChannelDetails(int channel, RFChannelDetails& details);
    bool setSDTVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version);
    void sdtRefresh();
    bool getCurrentSatellitePosition(int& position, bool& east);
    bool getCurrentNetworkName(UString& name);
    void setLNBConfiguration(int lnb, const LNBConfiguration& configuration);
    void clearLNBConfigurations();
    bool startNetworkServiceScan(NetworkType type);
    bool stopNetworkServiceScan(NetworkType type);
    bool forceUpdateByFakeVersion();

    // ---- Software update (the control task's update control) ----
    // getSoftwareVersionInfo, getSoftwareVersionPostfix and getDCFName forward to queryVersions,
    // querySoftwarePostfix and queryDCFName.
    bool searchForSoftwareUpgrade(const char* directory, long size, const char* name, bool* found, long* result);
    bool cancelUpgradeSoftwareOperation();
    bool stopUpgradeSoftwareOperation();
    bool searchForUpdate(unsigned tuner, bool useData);
    unsigned getUpdateDescriptionCount();
    bool getUpdateDescription(unsigned index, LanguageCode& language, UString& text);
    bool getUpdateSoftwareVersion(int& version);
    bool activateUpdate();
    bool stopSearchForUpdate();
    bool isOadScanInProgress(unsigned tuner);
    bool getSoftwareVersionInfo(IVRASoftwareVersionInfo& info);
    bool getSoftwareVersionPostfix(unsigned char& postfix);
    bool getDCFName(UString& name);
    bool searchForWebUpdate(WebUpdateTriggerType trigger, WebSearchType type);
    bool activateWebUpdate();
    bool stopSearchForWebUpdate();
    bool isWebScanInProgress();
    bool isAnyWebUpdateServerAvailable();
    bool isWebAutoUpdateSuccess();
    bool getWebUpdateSoftwareVersion(int& version);
    void clearWebAutoUpdateSuccessFlag();

    // ---- Time, power, persistent storage and system (the control task's system control) ----
    // enterStandbyMode keeps its caller until the box wakes from passive standby.
    DateTime getCurrentDateTime();
    DateTime getStoredDateTime();
    void setTimezone(Timezone timezone);
    void overrideTimezoneOffset(bool on);
    void setOverrideTimezoneOffsetValue(int seconds);
    DateTime localDateTime(const DateTime& utc, TimeConversionAmbiguity* ambiguity);
    DateTime utcDateTime(const DateTime& local, TimeConversionStatus* status, TimeConversionAmbiguity ambiguity);
    bool isLocalTimeOffsetKnown();
    bool isBroadcastTimeKnown();
    void setCurrentDateTime(const DateTime& time);
    bool getCachedLocalTimeOffsetDetails(unsigned short& dateOfChange, unsigned& timeOfChange, unsigned short& nextTimeOffset, unsigned short& localTimeOffset, int& polarity);
    void enableCurrentDateTimeAutoUpdate(bool enabled);
    bool isCurrentDateTimeAutoUpdateEnabled();
    bool setFrontPanelDisplay(ZAZ_FrontPanelData* data, bool flag);
    bool setLed(unsigned led, unsigned state);
    bool enterStandbyMode(unsigned long seconds);
    // Ends a passive standby that enterStandbyMode holds (or is about to hold) as a wake-up key
    // would: for a wake key that reached the UI before the platform listened for it. The caller
    // clears the request (false) once enterStandbyMode has returned.
    void requestStandbyWake(bool on);
    bool activeStandby(ZAZ_HardwareActiveStandbyAction action);
    int powerUpReason();
    void systemReset();
    void warmReset();
    bool dropPrivileges(bool flag);
    bool enterLowPowerMode(unsigned timeout);
    int queryLowPowerExitType();
    bool queryLowPowerKeypress(ZAZ_keypressId& key);
    unsigned queryLowPowerModeVersion();
    void setPowerUpMode(char mode);
    void initialiseLowPowerLocalKeys();
    bool setLowPowerState(bool state);
    bool setKeyRepeatParameters(unsigned delayMs, unsigned periodMs);
    bool setKeyRepeatOn(ZAZ_keypressId key);
    bool setKeyRepeatOff(ZAZ_keypressId key);
    bool isKeyRepeatOn(ZAZ_keypressId key);
    bool writeToPersistentStorage(int block, unsigned long key, unsigned long offset, unsigned long size, const void* data);
    bool readFromPersistentStorage(int block, unsigned long key, unsigned long offset, unsigned long size, void* data);
    bool resetPersistentStorage();
    bool removeFromPersistentStorage(int block);
    bool restorePersistentStorage();
    bool setDefaultSITextTable(int table);
    void setIsFtiCompleted(bool completed, bool second);
    void playBeep();
    void suspendDsmccFilters(int tuner);
    void resumeDsmccFilters(int tuner);
    void setHttpProxySettings(const IPProxyParams& parameters);
    bool IsiPhoneConnected();
    bool IsStartUrlValid();
    bool UpdateProfileFiles(const char* path);
    bool isIPTVEnabled();
    bool getBrowserUserAgent(char* agent);
    bool sendSocket(unsigned port, const UString& text);
    bool isRetentionLimitEnable();
    int getRetentionLimit();
    void postConnectivityLog(UString& text);
    void postChannelInfoLog(UString& text);
    void postPortalUrlLog(UString& text);
    void postExtendedTvLog(UString& text);
    void sendReplyToKalvixer(const UString& text);
    void setURIMacrovisionUsage(bool enabled);
    bool uploadHWConfig();
    bool downloadHWConfig(const char* path);
    void reReadHWConfiguration();
    bool backUpFlashFiles(bool flag);
    bool recoverFlashFiles(bool flag);
    int clearBackedUpFlashFiles();
    void setParentalRating(ParentalRatingCode rating);
    ParentalRatingCode getParentalRating();
    bool virtualRemoteInit();
    void startHDD();
    void stopHDD();

private:
    IVRAControlInterface(const IVRAControlInterface&) = delete;
    IVRAControlInterface& operator=(const IVRAControlInterface&) = delete;

    // The nine values of the task's plan, in the task's order.
    struct Plan {
        int firstVhf, lastVhf, vhfCount, firstUhf, lastUhf, uhfCount, firstFullBand, lastFullBand, fullBandCount;
    };
    Plan plan();
    bool bandChannel(int Plan::*count, int Plan::*channel, RFChannelDetails& details);

    IVRAControlTask& m_task;
    std::unique_ptr<ControlInterfaceServiceListControl> m_serviceListControl;
};

#endif
