// The OIPF natives: the functions of the program that the engine's OIPF objects call by name for
// the parts that need the receiver (channels, programmes, stream events, configuration,
// capabilities, parental control, the DRM agent, downloads, the recording scheduler, the access
// check). The engine calls them on its own thread; a program without one gets the object's
// answer for "not supported".
//
// Result codes: 0 success, 1 no value, 2 undefined, 4 error, 8 not supported. Numbers the page
// sees travel as doubles, flags as ints, texts as UTF-8 pointers that stay the program's unless
// the native says it duplicated them (then the engine frees them). Arrays the natives return are
// malloc()ed and the engine's. Handles are the program's, opaque to the engine.
#ifndef PLATFORM_BROWSER_MEDIA_OIPFNATIVES_H
#define PLATFORM_BROWSER_MEDIA_OIPFNATIVES_H

#include <cstdint>

extern "C" {

// The engine's channel record that native_ChannelInitialize fills; the texts are duplicated.
struct OOIF_ChannelData {
    int32_t channelType;  // 0 TV, 1 radio, 2 other
    char* ccid;
    int32_t idType;
    double onid;
    double tsid;
    double sid;
    int32_t zero;
    int32_t one;
    char* name;
    char* second;
};

// The engine's DRM control information record (texts duplicated).
struct OOIF_DrmControlInfo {
    char* drmType;
    char* contentId;
    char* rightsIssuerUri;
    char* silentRightsUri;
    char* previewRightsUri;
    char* privateData;
    int32_t doNotRecord;
    int32_t doNotTimeShift;
};

// The listener functions the engine registers (one per family; null: none).
// A stream event: (name, data as hexadecimal text, data as text, "trigger" or "error", user data,
// the listener id it was added with).
typedef void (*OOIF_StreamEventListener)(const char* name, const char* data, const char* text, const char* status,
                                         void* userData, int listenerId);
// The DRM agent's: event 0 with an OOIF_DrmMessageResult, the agent handle and a passed-through word.
struct OOIF_DrmMessageResult {
    const char* messageId;
    const char* resultMessage;
    double resultCode;
};
typedef void (*OOIF_DrmListener)(int event, void* information, void* agent, void* word);
// The search manager's: event 0 with an OOIF_SearchStatus, the manager handle.
struct OOIF_SearchStatus {
    double state;
    double searchId;
};
typedef void (*OOIF_SearchListener)(int event, void* information, void* manager);
// The download manager's: event 0 with an OOIF_DownloadStateChange.
struct OOIF_DownloadStateChange {
    void* download;
    double state;
    int32_t hasReason;
    double reason;
};
typedef void (*OOIF_DownloadListener)(int event, void* information);

// Video/broadcast (the handle is the engine's own, see VozedVideoBroadcastBackend).
int native_BroadcastAddStreamEventListener(const char* target, const char* name, int listenerId,
                                           OOIF_StreamEventListener listener, void* videoBroadcast);
int native_BroadcastAddXMLStreamEventListener(const char* target, const char* name, int listenerId,
                                              OOIF_StreamEventListener listener, void* videoBroadcast);
int native_BroadcastRemoveStreamEventListener(const char* target, const char* name, int listenerId);
int native_BroadcastRemoveAllStreamEventListeners(void* videoBroadcast);
// Whether the listener's subscription is still held: 0 held; 4 when it is not (the receiver ends
// a subscription by itself when its stream event object is not available) or the id is unknown.
int native_BroadcastHasStreamEventListener(int listenerId);
int native_BroadcastCreateChannelObject3(void* videoBroadcast, double idType, const unsigned char* descriptor, int length,
                                         double serviceId, void** channel);
int native_BroadcastCreateChannelObject6(void* videoBroadcast, double idType, int hasOnid, double onid, int hasTsid,
                                         double tsid, int hasSid, double sid, int hasSourceId, double sourceId,
                                         const char* ipBroadcastId, void** channel);
int native_BroadcastGetProgrammes(void* videoBroadcast, int* count, void*** programmes);

// Channels.
int native_ChannelConfigIsChannelListManaged(int* managed);
int native_ChannelConfigGetChannelList(int* count, void*** channels);
int native_ChannelInitialize(void* channel, OOIF_ChannelData* data);
int native_ChannelReleaseHandle(void* channel);

// Programmes.
int native_ProgrammeCreate(void** programme);
int native_ProgrammeReleaseHandle(void* programme);
int native_ProgrammeGetName(void* programme, const char** name);
int native_ProgrammeGetDescription(void* programme, const char** description);
int native_ProgrammeGetStartTime(void* programme, double* start);
int native_ProgrammeGetDuration(void* programme, double* duration);
int native_ProgrammeGetChannelID(void* programme, const char** channelId);
int native_ProgrammeGetParentalRating(void* programme, int* count, void*** ratings);
int native_ProgrammeSetName(void* programme, const char* name);
int native_ProgrammeSetDescription(void* programme, const char* description);
int native_ProgrammeSetStartTime(void* programme, double start);
int native_ProgrammeSetDuration(void* programme, double duration);
int native_ProgrammeSetChannelID(void* programme, const char* channelId);

// Capabilities, object support and the access check.
int native_CapabilityHasCapability(const char* name, int* has);
int native_CapabilityGetXmlCapabilities(const char** xml);
int native_CapabilityGetExtraSDVideoDecodes(double* count);
int native_CapabilityGetExtraHDVideoDecodes(double* count);
int native_ObjectFactoryIsObjectSupported(const char* mimeType, int* supported);
// Whether a page of origin (its scheme, host and port, as the engine knows the window's address)
// may have an object of mimeType; window is the engine window the page is in.
int native_SecurityAllowAccess(const char* origin, const char* mimeType, void* window, int* allowed);

// Configuration.
int native_ConfigGetPreferredAudioLanguage(const char** language);
int native_ConfigSetPrefferedAudioLangue(const char* language);
int native_ConfigGetPreferredSubtitleLanguage(const char** language);
int native_ConfigSetPreferredSubtitleLanguage(const char* language);
int native_ConfigGetCountryId(const char** country);
int native_ConfigSetCountryId(const char* country);
int native_ConfigGetRegionId(double* region);
int native_ConfigSetRegionId(double region);
int native_ConfigGetTimeShiftSynchronized(int* synchronised);
int native_ConfigGetIsPINEntryLocked(int* locked);
int native_ConfigSetParentalControlPIN(const char* oldPin, const char* newPin, double* result);
int native_ConfigSetParentalControlPINEnable(const char* pin, int enable, double* result);
int native_ConfigGetParentalControlPINEnable(int* enabled);
int native_ConfigUnlockWithParentalControlPIN(const char* pin, void* target, void* a, void* b, double* result);
int native_ConfigVerifyParentalControlPIN(const char* pin, double* result);
int native_ConfigSetBlockUnrated(const char* pin, int block, double* result);
int native_ConfigGetBlockUnrated(int* block);
int native_ConfigGetText(const char* key, const char** text);
int native_ConfigSetText(const char* key, const char* text);
int native_AVComponentReleaseHandle(void* component);

// Parental control.
int native_ParentalControlManagerOnCreate(void* manager);
int native_ParentalControlGetParentalRatingSchemes(int* count, void*** schemes);
int native_ParentalRatingSchemeReleaseHandle(void* scheme);
int native_ParentalRatingSchemeGetName(void* scheme, const char** name);
int native_ParentalRatingSchemeGetLength(void* scheme, double* length);
int native_ParentalRatingSchemeGetThreshold(void* scheme, void** rating);
int native_ParentalRatingSchemeIndexOf(void* scheme, const char* ratingId, double* index);
int native_PRSCollectionGetParentalRatingScheme(const char* name, void** scheme);
int native_ParentalRatingGetName(void* rating, const char** name);
int native_ParentalRatingGetScheme(void* rating, const char** scheme);
int native_ParentalRatingGetValue(void* rating, double* value);
int native_ParentalRatingGetLabels(void* rating, double* labels);
int native_ParentalRatingGetRegion(void* rating, const char** region);
int native_ParentalRatingReleaseHandle(void* rating);
int native_ParentalRatingSchemeItem(void* scheme, double index, void** rating);
int native_ParentalRatingSchemeIconUri(void* scheme, double index, const char** uri);
int native_PRCollectionAddParentalRating(void* collection, void* rating);

// The DRM agent.
int native_DrmAgentSetListener(OOIF_DrmListener listener);
int native_DrmAgentCreate(void** agent, int value, const char* hostUri);
int native_DrmAgentSendDRMMessage(void* agent, const char* type, const char* message, const char* system, char** messageId);
int native_DrmAgentReleaseHandle(void* agent);
int native_DrmAgentOnListenerAccessed(void* agent);
int native_DRMControlInfoInitialize(void* unused, OOIF_DrmControlInfo* info);
int native_DRMControlInfoReleaseHandle(void* info);
// The result call-back the DRM agent natives register with the HbbTV layer.
void native_drm_agent_callback2(void* agent, unsigned int messageId, char* resultText, int resultCode);

// Downloads, the recording scheduler and recordings.
int native_DownloadSetListener(OOIF_DownloadListener listener);
int native_DownloadTriggerOnCreate(void* trigger);
int native_DownloadManagerOnCreate(void* manager);
int native_DownloadManagerOnListenerAccessed(void* manager);
int native_DownloadReleaseHandle(void* download);
int native_DownloadRegisterDownload(const char* contentItem, const char* downloadStart, void* a, void* b, const char** id);
int native_DownloadRegisterDownloadURL(const char* url, const char* contentType, const char* downloadStart, void* a, void* b,
                                       const char** id);
int native_DownloadPause(void* download, int* done);
int native_DownloadResume(void* download, int* done);
int native_DownloadRemove(void* download, int* done);
int native_DownloadGetDownloads(const char* id, void* a, void* b, int* count, void*** downloads);
int native_DownloadCreateFilteredList(void* filter, void* a, void* b, void* c, void* d, void* e, int* count, void*** downloads);
int native_DownloadGetTotalSize(void* download, double* size);
int native_DownloadGetAmountDownloaded(void* download, double* amount);
int native_DownloadGetState(void* download, double* state);
int native_DownloadGetName(void* download, const char** name);
int native_DownloadGetId(void* download, const char** id);
int native_DownloadGetContentURL(void* download, const char** url);
int native_DownloadGetDescription(void* download, const char** description);
int native_DownloadGetParentalRatings(void* download, int* count, void*** ratings);
int native_DownloadGetDrmControl(void* download, int* count, void*** controls);
int native_DownloadGetStartTime(void* download, const char** start);
int native_DownloadGetTimeElapsed(void* download, double* elapsed);
int native_DownloadGetTimeRemaining(void* download, double* remaining);
int native_DownloadGetTransferType(void* download, const char** type);
int native_DownloadGetOriginSite(void* download, const char** site);
int native_DownloadGetOriginSiteName(void* download, const char** name);
int native_DownloadGetContentID(void* download, const char** id);
int native_DownloadGetIconURL(void* download, const char** url);
int native_DownloadGetDuration(void* download, double* duration);
int native_RecordingSchedulerOnCreate(void* scheduler);
int native_SchedulerRemove(void* recording);
int native_SchedulerRecord(void* programme, void* a, void* b, void** recording);
int native_SchedulerRecordAt(double start, double duration, double repeatDays, double channel, void* a, void* b, void* c,
                             void* d, void** recording);
int native_SchedulerGetScheduledRecordings(void* filter, int* count, void*** recordings);
int native_SchedulerGetRecordings(int* count, void*** recordings);
int native_PVRGetStartPadding(void* recording, double* padding);
int native_PVRSetStartPadding(void* recording, double padding);
int native_PVRSetEndPadding(void* recording, double padding);
int native_PVRReleaseHandle(void* recording);
int native_PVRGetEndPadding(void* recording, double* padding);
int native_PVRGetRepeatDays(void* recording, double* days);
int native_PVRGetName(void* recording, const char** name);
int native_PVRGetLongName(void* recording, const char** name);
int native_PVRGetDescription(void* recording, const char** description);
int native_PVRGetLongDescription(void* recording, const char** description);
int native_PVRGetStartTime(void* recording, double* start);
int native_PVRGetDuration(void* recording, double* duration);
int native_PVRGetChannel(void* recording, void** channel);
int native_PVRGetIsSeries(void* recording, int* series);
int native_PVRGetProgrammeID(void* recording, const char** id);
int native_PVRGetProgrammeIDType(void* recording, double* type);
int native_PVRGetEpisode(void* recording, double* episode);
int native_PVRGetTotalEpisodes(void* recording, double* episodes);
int native_PVRGetState(void* recording, double* state);
int native_PVRGetID(void* recording, const char** id);
int native_PVRGetRecordingStartTime(void* recording, double* start);
int native_PVRGetRecordingDuration(void* recording, double* duration);
int native_PVRGetParentalRatings(void* recording, int* count, void*** ratings);

// Programme search.
int native_SearchManagerSetListener(OOIF_SearchListener listener);
int native_SearchManagerCreate(void** manager, int value, const char* name);
int native_SearchManagerReleaseHandle(void* manager);
int native_SearchManagerCreateSearch(void* manager, double target, void** search);
int native_MetadataSearchReleaseHandle(void* search);
int native_SearchCreateQuery(const char* field, double comparison, const char* value, void** query);
int native_QueryReleaseHandle(void* query);
int native_QueryAnd(void* left, void* right, void** query);
int native_QueryOr(void* left, void* right, void** query);
int native_QueryNot(void* operand, void** query);
int native_SearchSetQuery(void* search, void* query);
int native_SearchAddChannelConstraint(void* search, void* channel);
int native_SearchGetResult(void* search, void** result);
int native_SearchResultsGetResults(void* result, double offset, double count, int* done);
int native_SearchResultsGetLength(void* result, double* length);
int native_SearchResultsItem(void* result, double index, int* type, void** programme);
int native_SearchResultsAbort(void* result);
int native_SearchResultsReleaseHandle(void* result);
int native_SearchManagerOnListenerAccessed(void* manager);
int native_QueryGetField(void* query, const char** field);
int native_QueryGetComparison(void* query, double* comparison);
int native_QueryGetValue(void* query, const char** value);
int native_SearchGetId(void* search, double* id);
int native_SearchGetSearchTarget(void* search, double* target);
int native_SearchGetQuery(void* search, void** query);
int native_SearchFindProgrammesFromStream(void* search, void* channel, int hasStart, double start, double count, int* done);
int native_SearchResultsGetTotalSize(void* result, double* size);
int native_SearchResultsGetOffset(void* result, double* offset);
int native_SearchResultsUpdate(void* result);
}

#endif
