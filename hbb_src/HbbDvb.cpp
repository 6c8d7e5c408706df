// The HBB_DVB functions: each forwards to the object of its family's global, or answers its
// "unset" value when the global is not set.
#include "hbb_src/HbbDvb.h"

#include "hbb_src/HbbDvbGlobals.h"
#include "ivra/diru/DiruServiceIndex.h"
#include "porting/media/zaz_media_player.h"
#include "slx/dsmcc/AnyDiruHost.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<AnyHbbAvOutputControl*> g_avControl{nullptr};
std::atomic<AnyHbbBroadcastClient*> g_channelSelection{nullptr};
std::atomic<AnyHbbBroadcastClient*> g_channelInfo{nullptr};
std::atomic<AnyHbbStreamComponents*> g_streamComponents{nullptr};
std::atomic<AnyHbbBroadcastClient*> g_eitInfo{nullptr};
std::atomic<AnyHbbMediaPlayerProxy*> g_mediaPlayer{nullptr};
std::atomic<AnyHbbDsmccEngine*> g_dsmcc{nullptr};
std::atomic<AnyHbbDsmccEngine*> g_streamEvents{nullptr};
std::atomic<AnyHbbBroadcastClient*> g_configuration{nullptr};
std::atomic<AnyHbbBroadcastClient*> g_parental{nullptr};
std::atomic<AnyHbbBroadbandConnectionChecker*> g_broadband{nullptr};
std::atomic<AnyHbbBroadcastClient*> g_pvr{nullptr};
std::atomic<AnyDiruHost*> g_sectionHost{nullptr};

// The internet status call-back and the checker it goes to, together under one mutex.
std::mutex g_internetMutex;
AnyHbbInternetStatusRegistrar* g_registrar = nullptr;
HBB_InternetStatusCallback g_internetCallback = nullptr;
void* g_internetUserData = nullptr;

template <typename T>
bool setOnce(std::atomic<T*>& global, T* object) {
    if (object == nullptr) return false;
    T* expected = nullptr;
    return global.compare_exchange_strong(expected, object);
}

AnyDiruHost* sectionHost() {
    AnyDiruHost* host = g_sectionHost.load();
    return host != nullptr ? host : DIRU_InstalledHost();
}

}  // namespace

namespace hbb {

bool InitialiseAVControl(AnyHbbAvOutputControl* control) { return setOnce(g_avControl, control); }
bool InitialiseChannelSelection(AnyHbbBroadcastClient* client) { return setOnce(g_channelSelection, client); }
bool InitialiseChannelInfo(AnyHbbBroadcastClient* client) { return setOnce(g_channelInfo, client); }
bool InitialiseStreamComponents(AnyHbbStreamComponents* provider) { return setOnce(g_streamComponents, provider); }
bool InitialiseEitInfo(AnyHbbBroadcastClient* client) { return setOnce(g_eitInfo, client); }
bool InitialiseMediaPlayer(AnyHbbMediaPlayerProxy* proxy) { return setOnce(g_mediaPlayer, proxy); }
bool InitialiseDsmccInterface(AnyHbbDsmccEngine* engine) { return setOnce(g_dsmcc, engine); }
bool InitialiseStreamEventInterface(AnyHbbDsmccEngine* engine) { return setOnce(g_streamEvents, engine); }
bool InitialiseConfiguration(AnyHbbBroadcastClient* client) { return setOnce(g_configuration, client); }
bool InitialiseParentalControl(AnyHbbBroadcastClient* client) { return setOnce(g_parental, client); }
bool InitialiseBroadbandConnectionInterface(AnyHbbBroadbandConnectionChecker* checker) {
    return setOnce(g_broadband, checker);
}
bool InitialisePvr(AnyHbbBroadcastClient* client) { return setOnce(g_pvr, client); }

bool InitialiseInternetStatusRegistrar(AnyHbbInternetStatusRegistrar* registrar) {
    std::lock_guard<std::mutex> lock(g_internetMutex);
    if (registrar == nullptr || g_registrar != nullptr) return false;
    g_registrar = registrar;
    if (g_internetCallback != nullptr) registrar->registerCallback(g_internetCallback, g_internetUserData);
    return true;
}

void DeinitialiseAll() {
    g_avControl = nullptr;
    g_channelSelection = nullptr;
    g_channelInfo = nullptr;
    g_streamComponents = nullptr;
    g_eitInfo = nullptr;
    g_mediaPlayer = nullptr;
    g_dsmcc = nullptr;
    g_streamEvents = nullptr;
    g_configuration = nullptr;
    g_parental = nullptr;
    g_broadband = nullptr;
    g_pvr = nullptr;
    std::lock_guard<std::mutex> lock(g_internetMutex);
    g_registrar = nullptr;
}

void SetSectionHost(AnyDiruHost* host) { g_sectionHost = host; }

AnyHbbDsmccEngine* dsmccEngine() { return g_dsmcc.load(); }
AnyHbbDsmccEngine* streamEventEngine() { return g_streamEvents.load(); }

}  // namespace hbb

// Sections and PMTs.

void* HBB_DVB_RequestFilter(int tunerIndex, const HBB_DVB_FilterRequest* request) {
    AnyDiruHost* host = sectionHost();
    if (host == nullptr || request == nullptr) return nullptr;
    DIRU_FilterDescription description;
    description.pid = request->pid;
    description.tableIdAny = request->tableIdAny;
    description.tableId = request->tableId;
    description.extensionAny = request->extensionAny;
    description.tableIdExtension = request->tableIdExtension;
    description.versionAny = request->versionAny;
    description.excludedVersion = request->excludedVersion;
    description.userData = request->userData;
    description.requestBuffer = request->requestBuffer;
    description.sectionReady = request->sectionReady;
    description.releaseBuffer = request->releaseBuffer;
    return host->requestFilter(tunerIndex, description);
}

int HBB_DVB_CancelFilter(void* filter) {
    AnyDiruHost* host = sectionHost();
    return host != nullptr ? host->cancelFilter(filter) : 0;
}

bool HBB_DVB_RegisterForAllPMTs(int tunerIndex, DIRU_PmtCallback callback, void* userData) {
    AnyDiruHost* host = sectionHost();
    return host != nullptr && host->registerForAllPMTs(tunerIndex, callback, userData);
}

bool HBB_DVB_DeregisterForAllPMTs(int tunerIndex, DIRU_PmtCallback callback) {
    AnyDiruHost* host = sectionHost();
    return host != nullptr && host->deregisterForAllPMTs(tunerIndex, callback);
}

// Media player.

HBB_DVB_MPHandle* HBB_DVB_MPAllocateResources(unsigned id, const char*, HBB_MediaFileDetails*) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy ? proxy->allocateResources(id) : nullptr;
}

void HBB_DVB_MPDeallocateResources(HBB_DVB_MPHandle* handle, const char*) {
    if (AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load()) proxy->deallocateResources(handle);
}

bool HBB_DVB_MPSetSource(const char* url) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy && proxy->setSource(url);
}

int HBB_DVB_MPPlay(HBB_DVB_MPHandle* handle, const char*, HBB_MediaPlayerStatusCallback callback, void* userData) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy ? proxy->play(handle, callback, userData) : 0;
}

int HBB_DVB_MPStop(HBB_DVB_MPHandle* handle, const char*) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy ? proxy->stop(handle) : 0;
}

bool HBB_DVB_MPSetPosition(HBB_DVB_MPHandle* handle, const char*, int positionMs) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy && proxy->setPosition(handle, positionMs);
}

int HBB_DVB_MPGetPosition(HBB_DVB_MPHandle* handle, const char*) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy ? proxy->getPosition(handle) : 0;
}

int HBB_DVB_MPGetDuration(HBB_DVB_MPHandle* handle, const char*) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy ? proxy->getDuration(handle) : 0;
}

bool HBB_DVB_MPSetPlaybackSpeed(HBB_DVB_MPHandle* handle, const char*, int speed) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy && proxy->setPlaybackSpeed(handle, speed);
}

int HBB_DVB_MPGetPlaybackSpeed(HBB_DVB_MPHandle* handle, const char*) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy ? proxy->getPlaybackSpeed(handle) : 0;
}

int HBB_DVB_MPGetTotalPlaybackTime(HBB_DVB_MPHandle* handle, const char*) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy ? proxy->getTotalPlaybackTime(handle) : 0;
}

bool HBB_DVB_MPGetFileDetails(HBB_DVB_MPHandle* handle, const char* url, HBB_MediaFileDetails* details) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy && proxy->getFileDetails(handle, url, details);
}

int HBB_DVB_MPGetError(HBB_DVB_MPHandle* handle) {
    AnyHbbMediaPlayerProxy* proxy = g_mediaPlayer.load();
    return proxy ? proxy->getError(handle) : HBB_MP_NO_ERROR_INFORMATION;
}

bool HBB_DVB_MPCanPlayType(const char* mimeType, int, const char**) {
    return mimeType != nullptr && ZAZ_MediaPlayerCanPlayType(mimeType) == 1;
}

// Components.

namespace {

// Where a component call of a kind goes: null proxy and client for an unknown kind or a missing
// object; known is false for an unknown kind.
struct ComponentRoute {
    AnyHbbMediaPlayerProxy* proxy = nullptr;
    AnyHbbBroadcastClient* client = nullptr;
    bool known = false;
};

ComponentRoute routeOf(AnyHbbStreamComponents& provider, int kind, const char* url) {
    ComponentRoute route;
    if (url != nullptr && provider.isURLPlayableWithIPTunerService(url)) {
        route.client = provider.broadcastClient();
        route.known = true;
    } else if (kind == HBB_DVB_KIND_MEDIA_PLAYER) {
        route.proxy = provider.mediaPlayerProxy();
        route.known = true;
    } else if (kind == HBB_DVB_KIND_BROADCAST) {
        route.client = provider.broadcastClient();
        route.known = true;
    }
    return route;
}

}  // namespace

bool HBB_DVB_GetComponents(int kind, HBB_DVB_MPHandle* handle, const char* url, HBB_ComponentType type,
                           HBB_AVComponentList* list) {
    AnyHbbStreamComponents* provider = g_streamComponents.load();
    if (provider == nullptr || list == nullptr) return false;
    const ComponentRoute route = routeOf(*provider, kind, url);
    if (route.proxy) return route.proxy->getComponents(handle, url, type, list);
    return route.client && route.client->getComponents(type, list);
}

bool HBB_DVB_SelectComponent(int kind, HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent* component) {
    AnyHbbStreamComponents* provider = g_streamComponents.load();
    if (provider == nullptr || component == nullptr) return false;
    const ComponentRoute route = routeOf(*provider, kind, url);
    if (route.proxy) return route.proxy->selectComponent(handle, url, *component);
    return route.client && route.client->selectComponent(*component);
}

bool HBB_DVB_UnselectComponent(int kind, HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent* component) {
    AnyHbbStreamComponents* provider = g_streamComponents.load();
    if (provider == nullptr) return false;
    const ComponentRoute route = routeOf(*provider, kind, url);
    if (!route.known) return true;
    if (component == nullptr) return false;
    if (route.proxy) return route.proxy->unselectComponent(handle, url, *component);
    return route.client && route.client->unselectComponent(*component);
}

// A/V output.

bool HBB_DVB_SetVideoPosition(const HBB_DisplayWindow* window) {
    AnyHbbAvOutputControl* control = g_avControl.load();
    return control && window && control->setVideoPosition(*window);
}

HBB_DisplayWindow HBB_DVB_GetVideoPosition() {
    AnyHbbAvOutputControl* control = g_avControl.load();
    return control ? control->getVideoPosition() : HBB_DisplayWindow{0, 0, 0, 0};
}

int HBB_DVB_GetVideoAspectRatio() {
    AnyHbbAvOutputControl* control = g_avControl.load();
    return control ? control->getVideoAspectRatio() : -1;
}

int HBB_DVB_SetVolumeLevel(int level) {
    AnyHbbAvOutputControl* control = g_avControl.load();
    return control ? control->setVolumeLevel(level) : 0;
}

int HBB_DVB_GetVolumeLevel() {
    AnyHbbAvOutputControl* control = g_avControl.load();
    return control ? control->getVolumeLevel() : 0;
}

int HBB_DVB_SetVideoVisible(int visible) {
    AnyHbbAvOutputControl* control = g_avControl.load();
    return control ? control->setVideoVisible(visible == 1) : 0;
}

int HBB_DVB_AllocateAvResources() {
    AnyHbbAvOutputControl* control = g_avControl.load();
    if (control == nullptr) return 0;
    control->allocateAvResources();
    return 1;
}

int HBB_DVB_ReleaseAvResources() {
    AnyHbbAvOutputControl* control = g_avControl.load();
    if (control == nullptr) return 0;
    control->releaseAvResources();
    return 1;
}

// Channels.

int HBB_DVB_GetChannelListSize() {
    AnyHbbBroadcastClient* client = g_channelInfo.load();
    return client ? client->getChannelListSize() : -1;
}

int HBB_DVB_GetChannelIDByIndex(int index) {
    AnyHbbBroadcastClient* client = g_channelInfo.load();
    return client ? client->getChannelIdByIndex(index) : -1;
}

int HBB_DVB_GetChannelIDByTriplet(int originalNetworkId, int transportStreamId, int serviceId) {
    AnyHbbBroadcastClient* client = g_channelInfo.load();
    return client ? client->getChannelIdByTriplet(originalNetworkId, transportStreamId, serviceId) : -1;
}

bool HBB_DVB_GetChannelInfoByID(int channelId, HBB_DVB_Channel* channel) {
    AnyHbbBroadcastClient* client = g_channelInfo.load();
    return client && channel && client->getChannelInfoById(channelId, channel);
}

int HBB_DVB_GetCurrentChannel() {
    AnyHbbBroadcastClient* client = g_channelInfo.load();
    return client ? client->getCurrentChannel() : -1;
}

bool HBB_DVB_IsValidChannel(int channelId) {
    AnyHbbBroadcastClient* client = g_channelInfo.load();
    return client && client->isValidChannel(channelId);
}

int HBB_DVB_CreateChannelByDescriptor(const unsigned char* descriptor, int serviceId) {
    AnyHbbBroadcastClient* client = g_channelInfo.load();
    return client && descriptor ? client->createChannelByDescriptor(descriptor, serviceId) : -1;
}

int HBB_DVB_CreateIPChannel(const char* line, int* channelId) {
    AnyHbbBroadcastClient* client = g_channelInfo.load();
    return client ? client->createIpChannel(line, channelId) : 0;
}

int HBB_DVB_GetSidByID(int channelId) {
    AnyHbbBroadcastClient* client = g_channelInfo.load();
    return client ? client->getSidById(channelId) : -1;
}

// Channel selection and tuner status.

int HBB_DVB_SelectChannel(HBB_DVB_ChannelChangeMethod method, int channelId) {
    AnyHbbBroadcastClient* client = g_channelSelection.load();
    return client ? client->selectChannel(method, channelId) : 0;
}

int HBB_DVB_SelectIPChannel(HBB_DVB_ChannelChangeMethod method, int channelIndex) {
    AnyHbbBroadcastClient* client = g_channelSelection.load();
    return client ? client->selectIpChannel(method, channelIndex) : 0;
}

int HBB_DVB_StopCurrentChannel() {
    AnyHbbBroadcastClient* client = g_channelSelection.load();
    return client ? client->stopCurrentChannel() : 0;
}

int HBB_DVB_StopCurrentIPChannel() {
    AnyHbbBroadcastClient* client = g_channelSelection.load();
    return client ? client->stopCurrentIpChannel() : 0;
}

bool HBB_DVB_RegisterToChannelChangeStatus(HBB_ChannelChangeCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_channelSelection.load();
    return client && client->registerChannelChange(callback, userData);
}

bool HBB_DVB_DeregisterFromChannelChangeStatus(HBB_ChannelChangeCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_channelSelection.load();
    return client && client->deregisterChannelChange(callback, userData);
}

bool HBB_DVB_RegisterToTunerStatus(HBB_TunerStatusCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_channelSelection.load();
    return client && client->registerTunerStatus(callback, userData);
}

bool HBB_DVB_DeregisterFromTunerStatus(HBB_TunerStatusCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_channelSelection.load();
    return client && client->deregisterTunerStatus(callback, userData);
}

// Programmes.

int HBB_DVB_GetNumProgrammes(int channelId, int nowNext, int start, int window) {
    AnyHbbBroadcastClient* client = g_eitInfo.load();
    return client ? client->getNumProgrammes(channelId, nowNext, start, window) : -1;
}

int HBB_DVB_GetProgramIDByIndex(int index) {
    AnyHbbBroadcastClient* client = g_eitInfo.load();
    return client ? client->getProgramIdByIndex(index) : -1;
}

bool HBB_DVB_GetProgramInfo(int programmeId, HBB_DVB_Program* programme) {
    AnyHbbBroadcastClient* client = g_eitInfo.load();
    return client && programme && client->getProgramInfo(programmeId, programme);
}

bool HBB_DVB_RegisterToProgramChangeEvent(HBB_ProgrammeChangeCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_eitInfo.load();
    return client && client->registerProgrammeChange(callback, userData);
}

bool HBB_DVB_DeregisterFromProgramChangeEvent(HBB_ProgrammeChangeCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_eitInfo.load();
    return client && client->deregisterProgrammeChange(callback, userData);
}

// Configuration.

const char* HBB_DVB_PreferredAudioLanguage() {
    AnyHbbBroadcastClient* client = g_configuration.load();
    return client ? client->preferredAudioLanguage() : nullptr;
}

const char* HBB_DVB_PreferredSubtitleLanguage() {
    AnyHbbBroadcastClient* client = g_configuration.load();
    return client ? client->preferredSubtitleLanguage() : nullptr;
}

const char* HBB_DVB_GetCountryId() {
    AnyHbbBroadcastClient* client = g_configuration.load();
    return client ? client->countryId() : nullptr;
}

// Parental control.

bool HBB_DVB_RegisterToParentalBlockEvent(HBB_ParentalBlockCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client && client->registerParentalBlock(callback, userData);
}

bool HBB_DVB_DeregisterFromParentalBlockEvent(HBB_ParentalBlockCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client && client->deregisterParentalBlock(callback, userData);
}

int HBB_DVB_GetNumParentalRatingSchemes() {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client ? client->getNumParentalRatingSchemes() : -1;
}

const char* HBB_DVB_GetParentalRatingSchemeNameByIndex(int index) {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client ? client->getParentalRatingSchemeNameByIndex(index) : nullptr;
}

bool HBB_DVB_GetParentalRatingSchemeInfoByName(const char* name, HBB_DVB_ParentalRatingScheme* scheme) {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client && name && scheme && client->getParentalRatingSchemeInfoByName(name, scheme);
}

bool HBB_DVB_GetParentalRatingSchemeThresholdByIndex(int index, HBB_DVB_ParentalRating** threshold) {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client && threshold && client->getParentalRatingSchemeThresholdByIndex(index, threshold);
}

int HBB_DVB_GetParentalRatingSchemeIndexByName(const char* name) {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client && name ? client->getParentalRatingSchemeIndexByName(name) : -1;
}

bool HBB_DVB_IsParentalRatingSchemeSupported(const char* name) {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client && name && client->isParentalRatingSchemeSupported(name);
}

int HBB_DVB_GetNumParentalRatings(int schemeIndex) {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client ? client->getNumParentalRatings(schemeIndex) : -1;
}

int HBB_DVB_GetParentalRatingIDByIndex(int schemeIndex, int ratingIndex) {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client ? client->getParentalRatingIdByIndex(schemeIndex, ratingIndex) : -1;
}

bool HBB_DVB_GetParentalRatingInfo(int programmeId, HBB_DVB_ParentalRating* rating) {
    AnyHbbBroadcastClient* client = g_parental.load();
    return client && rating && client->getParentalRatingInfo(programmeId, rating);
}

// Broadband connection.

bool HBB_DVB_IsBroadbandOperational() {
    AnyHbbBroadbandConnectionChecker* checker = g_broadband.load();
    return checker && checker->isBroadbandOperational();
}

void HBB_DVB_NotifyBroadbandConnectionProblem() {
    if (AnyHbbBroadbandConnectionChecker* checker = g_broadband.load()) checker->notifyBroadbandConnectionProblem();
}

bool HBB_DVB_RegisterInternetStatus(HBB_InternetStatusCallback callback, void* userData) {
    std::lock_guard<std::mutex> lock(g_internetMutex);
    g_internetCallback = callback;
    g_internetUserData = userData;
    if (g_registrar != nullptr) g_registrar->registerCallback(callback, userData);
    return true;
}

void HBB_DVB_DeregisterInternetStatus() {
    std::lock_guard<std::mutex> lock(g_internetMutex);
    g_internetCallback = nullptr;
    g_internetUserData = nullptr;
    if (g_registrar != nullptr) g_registrar->deregisterCallback();
}

// Recording and time-shift.

bool HBB_DVB_RecordNow(int durationSeconds, char* recordingId) {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->recordNow(durationSeconds == -1 ? 86400 : durationSeconds, recordingId);
}

bool HBB_DVB_StopRecording() {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->stopRecording();
}

int HBB_DVB_Pause() {
    AnyHbbBroadcastClient* client = g_pvr.load();
    if (client == nullptr) return 0;
    client->pause();
    return 1;
}

bool HBB_DVB_Resume() {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->resume();
}

bool HBB_DVB_SetSpeed(int speed) {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->setSpeed(speed);
}

bool HBB_DVB_Seek(int offsetSeconds, HBB_DVB_PlaybackPositionReference reference) {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->seek(offsetSeconds, reference);
}

bool HBB_DVB_StopTimeshift() {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->stopTimeshift();
}

int HBB_DVB_GetPlaybackOffset() {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client ? client->getPlaybackOffset() : 0;
}

int HBB_DVB_GetMaxOffset() { return -1; }

HBB_DVB_PvrStatus HBB_DVB_GetRecordingState() {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client ? client->getRecordingState() : HBB_DVB_PVR_NONE;
}

int HBB_DVB_GetPlayPosition() {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client ? client->getPlayPosition() : 0;
}

int HBB_DVB_GetPlaySpeed() {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client ? client->getPlaySpeed() : 0;
}

bool HBB_DVB_RegisterToRecordingEvent(HBB_RecordingEventCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->registerRecordingEvent(callback, userData);
}

bool HBB_DVB_DeregisterFromRecordingEvent(HBB_RecordingEventCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->deregisterRecordingEvent(callback, userData);
}

bool HBB_DVB_RegisterToPlaySpeedChangedEvent(HBB_PlaySpeedCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->registerPlaySpeedChanged(callback, userData);
}

bool HBB_DVB_DeregisterFromPlaySpeedChangedEvent(HBB_PlaySpeedCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->deregisterPlaySpeedChanged(callback, userData);
}

bool HBB_DVB_RegisterToPlayPositionChangedEvent(HBB_PlayPositionCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->registerPlayPositionChanged(callback, userData);
}

bool HBB_DVB_DeregisterFromPlayPositionChangedEvent(HBB_PlayPositionCallback callback, void* userData) {
    AnyHbbBroadcastClient* client = g_pvr.load();
    return client && client->deregisterPlayPositionChanged(callback, userData);
}
