// The HBB_DVB function set: the flat interface through which the browser side reaches the
// broadcast middleware. Each function forwards to one object of the HbbTV adaptation layer found
// through its global (HbbDvbGlobals.h); when that global is not set the function does nothing and
// returns the value noted beside it ("unset"). Functions run on the caller's thread; the objects
// behind them guard their own state.
#ifndef HBB_SRC_HBBDVB_H
#define HBB_SRC_HBBDVB_H

#include "hbb_src/HbbDvbTypes.h"

// Sections and PMTs: the DSM-CC host's section filters and PMT client (no global needed; null or
// false without a host).
void* HBB_DVB_RequestFilter(int tunerIndex, const HBB_DVB_FilterRequest* request);
int HBB_DVB_CancelFilter(void* filter);
bool HBB_DVB_RegisterForAllPMTs(int tunerIndex, DIRU_PmtCallback callback, void* userData);
bool HBB_DVB_DeregisterForAllPMTs(int tunerIndex, DIRU_PmtCallback callback);

// Media player (the proxy; unset: null, 0, or 1000 for the error).
HBB_DVB_MPHandle* HBB_DVB_MPAllocateResources(unsigned id, const char* url, HBB_MediaFileDetails* details);
void HBB_DVB_MPDeallocateResources(HBB_DVB_MPHandle* handle, const char* url);
bool HBB_DVB_MPSetSource(const char* url);
int HBB_DVB_MPPlay(HBB_DVB_MPHandle* handle, const char* url, HBB_MediaPlayerStatusCallback callback, void* userData);
int HBB_DVB_MPStop(HBB_DVB_MPHandle* handle, const char* url);
bool HBB_DVB_MPSetPosition(HBB_DVB_MPHandle* handle, const char* url, int positionMs);
int HBB_DVB_MPGetPosition(HBB_DVB_MPHandle* handle, const char* url);
int HBB_DVB_MPGetDuration(HBB_DVB_MPHandle* handle, const char* url);
bool HBB_DVB_MPSetPlaybackSpeed(HBB_DVB_MPHandle* handle, const char* url, int speed);
int HBB_DVB_MPGetPlaybackSpeed(HBB_DVB_MPHandle* handle, const char* url);
int HBB_DVB_MPGetTotalPlaybackTime(HBB_DVB_MPHandle* handle, const char* url);
bool HBB_DVB_MPGetFileDetails(HBB_DVB_MPHandle* handle, const char* url, HBB_MediaFileDetails* details);
int HBB_DVB_MPGetError(HBB_DVB_MPHandle* handle);
// Whether the porting layer's media player plays the type (needs no global).
bool HBB_DVB_MPCanPlayType(const char* mimeType, int codecCount, const char** codecs);

// Components: kind 0 the media player, 1 the broadcast service (unset 0; unknown kind 0, but 1
// for the unselect).
bool HBB_DVB_GetComponents(int kind, HBB_DVB_MPHandle* handle, const char* url, HBB_ComponentType type,
                           HBB_AVComponentList* list);
bool HBB_DVB_SelectComponent(int kind, HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent* component);
bool HBB_DVB_UnselectComponent(int kind, HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent* component);

// A/V output.
bool HBB_DVB_SetVideoPosition(const HBB_DisplayWindow* window);
HBB_DisplayWindow HBB_DVB_GetVideoPosition();
int HBB_DVB_GetVideoAspectRatio();
int HBB_DVB_SetVolumeLevel(int level);
int HBB_DVB_GetVolumeLevel();
int HBB_DVB_SetVideoVisible(int visible);
int HBB_DVB_AllocateAvResources();
int HBB_DVB_ReleaseAvResources();

// Channels (unset -1 or 0).
int HBB_DVB_GetChannelListSize();
int HBB_DVB_GetChannelIDByIndex(int index);
int HBB_DVB_GetChannelIDByTriplet(int originalNetworkId, int transportStreamId, int serviceId);
bool HBB_DVB_GetChannelInfoByID(int channelId, HBB_DVB_Channel* channel);
int HBB_DVB_GetCurrentChannel();
bool HBB_DVB_IsValidChannel(int channelId);
int HBB_DVB_CreateChannelByDescriptor(const unsigned char* descriptor, int serviceId);
int HBB_DVB_CreateIPChannel(const char* line, int* channelId);
int HBB_DVB_GetSidByID(int channelId);

// Channel selection and tuner status.
int HBB_DVB_SelectChannel(HBB_DVB_ChannelChangeMethod method, int channelId);
int HBB_DVB_SelectIPChannel(HBB_DVB_ChannelChangeMethod method, int channelIndex);
int HBB_DVB_StopCurrentChannel();
int HBB_DVB_StopCurrentIPChannel();
bool HBB_DVB_RegisterToChannelChangeStatus(HBB_ChannelChangeCallback callback, void* userData);
bool HBB_DVB_DeregisterFromChannelChangeStatus(HBB_ChannelChangeCallback callback, void* userData);
bool HBB_DVB_RegisterToTunerStatus(HBB_TunerStatusCallback callback, void* userData);
bool HBB_DVB_DeregisterFromTunerStatus(HBB_TunerStatusCallback callback, void* userData);

// Programmes.
int HBB_DVB_GetNumProgrammes(int channelId, int nowNext, int start, int window);
int HBB_DVB_GetProgramIDByIndex(int index);
bool HBB_DVB_GetProgramInfo(int programmeId, HBB_DVB_Program* programme);
bool HBB_DVB_RegisterToProgramChangeEvent(HBB_ProgrammeChangeCallback callback, void* userData);
bool HBB_DVB_DeregisterFromProgramChangeEvent(HBB_ProgrammeChangeCallback callback, void* userData);

// Configuration (unset null).
const char* HBB_DVB_PreferredAudioLanguage();
const char* HBB_DVB_PreferredSubtitleLanguage();
const char* HBB_DVB_GetCountryId();

// Parental control.
bool HBB_DVB_RegisterToParentalBlockEvent(HBB_ParentalBlockCallback callback, void* userData);
bool HBB_DVB_DeregisterFromParentalBlockEvent(HBB_ParentalBlockCallback callback, void* userData);
int HBB_DVB_GetNumParentalRatingSchemes();
const char* HBB_DVB_GetParentalRatingSchemeNameByIndex(int index);
bool HBB_DVB_GetParentalRatingSchemeInfoByName(const char* name, HBB_DVB_ParentalRatingScheme* scheme);
bool HBB_DVB_GetParentalRatingSchemeThresholdByIndex(int index, HBB_DVB_ParentalRating** threshold);
int HBB_DVB_GetParentalRatingSchemeIndexByName(const char* name);
bool HBB_DVB_IsParentalRatingSchemeSupported(const char* name);
int HBB_DVB_GetNumParentalRatings(int schemeIndex);
int HBB_DVB_GetParentalRatingIDByIndex(int schemeIndex, int ratingIndex);
bool HBB_DVB_GetParentalRatingInfo(int programmeId, HBB_DVB_ParentalRating* rating);

// Broadband connection.
bool HBB_DVB_IsBroadbandOperational();
void HBB_DVB_NotifyBroadbandConnectionProblem();
bool HBB_DVB_RegisterInternetStatus(HBB_InternetStatusCallback callback, void* userData);
void HBB_DVB_DeregisterInternetStatus();

// Recording and time-shift.
bool HBB_DVB_RecordNow(int durationSeconds, char* recordingId);
bool HBB_DVB_StopRecording();
int HBB_DVB_Pause();
bool HBB_DVB_Resume();
bool HBB_DVB_SetSpeed(int speed);
bool HBB_DVB_Seek(int offsetSeconds, HBB_DVB_PlaybackPositionReference reference);
bool HBB_DVB_StopTimeshift();
int HBB_DVB_GetPlaybackOffset();
int HBB_DVB_GetMaxOffset();
HBB_DVB_PvrStatus HBB_DVB_GetRecordingState();
int HBB_DVB_GetPlayPosition();
int HBB_DVB_GetPlaySpeed();
bool HBB_DVB_RegisterToRecordingEvent(HBB_RecordingEventCallback callback, void* userData);
bool HBB_DVB_DeregisterFromRecordingEvent(HBB_RecordingEventCallback callback, void* userData);
bool HBB_DVB_RegisterToPlaySpeedChangedEvent(HBB_PlaySpeedCallback callback, void* userData);
bool HBB_DVB_DeregisterFromPlaySpeedChangedEvent(HBB_PlaySpeedCallback callback, void* userData);
bool HBB_DVB_RegisterToPlayPositionChangedEvent(HBB_PlayPositionCallback callback, void* userData);
bool HBB_DVB_DeregisterFromPlayPositionChangedEvent(HBB_PlayPositionCallback callback, void* userData);

// DRM messages of the pages' DRM agents (HbbDvbDRMMessageProcessor.h): the result call-back, one
// for every agent; a message's id at once (0: not taken, no result will come), its result later
// on the processor's thread.
bool HBB_DVB_RegisterDRMCallback(void (*callback)(void* context, unsigned int messageId, char* resultText, int resultCode));
unsigned HBB_DVB_SendDRMMessage(void* context, const char* messageType, const char* message, const char* drmSystemId);

// DSM-CC carousels, files, stream objects and stream events (HbbDvbDsmcc.h).
int HBB_DVB_DsmccMountCarousel(int originalNetworkId, int transportStreamId, int serviceId, int selection, int value);
HBB_DVB_DsmccFileHandle* HBB_DVB_DsmccFileOpen(const char* path, HBB_DsmccFileCallback callback, void* userData);
void HBB_DVB_DsmccFileClose(HBB_DVB_DsmccFileHandle* handle);
HBB_DVB_DsmccStreamHandle* HBB_DVB_DsmccStreamOpen(const char* path, HBB_DsmccStreamCallback callback, void* userData);
int HBB_DVB_DsmccStreamClose(HBB_DVB_DsmccStreamHandle* handle);
int HBB_DVB_DsmccStreamGetComponentTag(HBB_DVB_DsmccStreamHandle* handle);
unsigned HBB_DVB_DsmccStreamGetEventCount(HBB_DVB_DsmccStreamHandle* handle);
HBB_DVB_DsmccStreamEvent* HBB_DVB_DsmccStreamGetEvents(HBB_DVB_DsmccStreamHandle* handle);
HBB_DVB_DsmccStreamEventSubscription* HBB_DVB_DsmccStreamEventSubscribe(const char* eventName,
                                                                        HBB_StreamEventCallback callback,
                                                                        void* userData);
bool HBB_DVB_DsmccStreamEventSetSource(HBB_DVB_DsmccStreamEventSubscription* subscription, unsigned componentTag,
                                       unsigned count, const HBB_DVB_DsmccStreamEvent* events);
int HBB_DVB_DsmccStreamEventUnsubscribe(HBB_DVB_DsmccStreamEventSubscription* subscription);

#endif
