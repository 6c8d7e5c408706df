// The objects of the HbbTV adaptation layer as the HBB_DVB function set reaches them: one face per
// family of functions. The service provider makes the objects and installs them through the
// hbb::Initialise* functions (HbbDvbGlobals.h); each object guards its own state.
#ifndef HBB_SRC_HBBDVBINTERFACES_H
#define HBB_SRC_HBBDVBINTERFACES_H

#include "hbb_src/HbbDvbTypes.h"
#include "slx/core/DIRU_DVBService.h"

// These DSM-CC types appear below only as references and pointers, so forward declarations are
// enough here; code that builds the options or calls through the two interfaces needs their full
// definitions.
class DsmccCarouselSelectionOptions;
namespace dsmcc {
class AnyFileInterface;
class AnyStreamInterface;
}  // namespace dsmcc

// The media player proxy: forwards to its current player.
class AnyHbbMediaPlayerProxy {
public:
    // The handle returned here is what the playing, position and component calls take, and
    // deallocateResources ends its use.
    virtual HBB_DVB_MPHandle* allocateResources(unsigned id) = 0;
    virtual void deallocateResources(HBB_DVB_MPHandle* handle) = 0;
    // Unlike the calls below it, this one takes no handle: the address goes to whichever player is
    // current.
    virtual bool setSource(const char* url) = 0;
    // The call-back gets userData back as its last argument, so whatever that points to has to
    // live as long as status reports can still arrive.
    virtual int play(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback, void* userData) = 0;
    virtual int stop(HBB_DVB_MPHandle* handle) = 0;
    // Positions here are in milliseconds, whereas the broadcast client's seek counts in seconds:
    // 90 seconds is 90000 here and 90 there.
    virtual bool setPosition(HBB_DVB_MPHandle* handle, int positionMs) = 0;
    virtual int getPosition(HBB_DVB_MPHandle* handle) = 0;
    virtual int getDuration(HBB_DVB_MPHandle* handle) = 0;
    virtual bool setPlaybackSpeed(HBB_DVB_MPHandle* handle, int speed) = 0;
    virtual int getPlaybackSpeed(HBB_DVB_MPHandle* handle) = 0;
    virtual int getTotalPlaybackTime(HBB_DVB_MPHandle* handle) = 0;
    virtual bool getFileDetails(HBB_DVB_MPHandle* handle, const char* url, HBB_MediaFileDetails* details) = 0;
    // HBB_MP_NO_ERROR_INFORMATION (1000) stands for a player that has no error to give, so a
    // caller has to tell that value from a real error code.
    virtual int getError(HBB_DVB_MPHandle* handle) = 0;
    // The current player's components (kind 0 of the component functions).
    virtual bool getComponents(HBB_DVB_MPHandle* handle, const char* url, HBB_ComponentType type,
                               HBB_AVComponentList* list) = 0;
    // The component is passed as a whole record, not as an index into the list from getComponents.
    virtual bool selectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) = 0;
    virtual bool unselectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) = 0;
    virtual ~AnyHbbMediaPlayerProxy() {}
};

class AnyHbbAvOutputControl {
public:
    // The rectangle is given as a corner with width and height, not as two corners.
    virtual bool setVideoPosition(const HBB_DisplayWindow& window) = 0;
    // All zero when unknown.
    virtual HBB_DisplayWindow getVideoPosition() = 0;
    // 0 to 4, -1 when unknown.
    virtual int getVideoAspectRatio() = 0;
    // The volume and visibility setters return an int where setVideoPosition returns a bool, so
    // their results cannot be tested the same way without looking at the implementation.
    virtual int setVolumeLevel(int level) = 0;
    virtual int getVolumeLevel() = 0;
    virtual int setVideoVisible(bool visible) = 0;
    // Neither this call nor releaseAvResources returns anything, so a caller cannot learn from
    // them whether the resources were obtained.
    virtual void allocateAvResources() = 0;
    virtual void releaseAvResources() = 0;
    virtual ~AnyHbbAvOutputControl() {}
};

class AnyHbbBroadcastClient {
public:
    // Channels.
    virtual int getChannelListSize() = 0;
    // Turns a position in the channel list into a channel id. The two are different numbers, and
    // getChannelInfoById, isValidChannel and selectChannel take the id.
    virtual int getChannelIdByIndex(int index) = 0;
    virtual int getChannelIdByTriplet(int originalNetworkId, int transportStreamId, int serviceId) = 0;
    // Fills a record that the caller owns. Its channelType is a reduced form of the service type:
    // service type 1 gives 0, 2 gives 1 and any other gives 2.
    virtual bool getChannelInfoById(int channelId, HBB_DVB_Channel* channel) = 0;
    virtual int getCurrentChannel() = 0;
    virtual bool isValidChannel(int channelId) = 0;
    // No length comes with the descriptor, so its extent can be known only from its own bytes.
    virtual int createChannelByDescriptor(const unsigned char* descriptor, int serviceId) = 0;
    // The channel id comes back through channelId; the return value is a separate result.
    virtual int createIpChannel(const char* line, int* channelId) = 0;
    virtual int getSidById(int channelId) = 0;
    // Selection and tuner status.
    virtual int selectChannel(HBB_DVB_ChannelChangeMethod method, int channelId) = 0;
    // Takes a channel index where selectChannel takes a channel id, so the two arguments must not
    // be exchanged.
    virtual int selectIpChannel(HBB_DVB_ChannelChangeMethod method, int channelIndex) = 0;
    virtual int stopCurrentChannel() = 0;
    virtual int stopCurrentIpChannel() = 0;
    // One call-back carries progress and failure alike: for example 256 for a change begun, 255
    // for a running channel and 1 for one that cannot be tuned. Deregistration takes the call-back
    // together with its user data, so the caller needs to keep both.
    virtual bool registerChannelChange(HBB_ChannelChangeCallback callback, void* userData) = 0;
    virtual bool deregisterChannelChange(HBB_ChannelChangeCallback callback, void* userData) = 0;
    virtual bool registerTunerStatus(HBB_TunerStatusCallback callback, void* userData) = 0;
    virtual bool deregisterTunerStatus(HBB_TunerStatusCallback callback, void* userData) = 0;
    // Programmes (the list of the last query is the calling thread's own).
    virtual int getNumProgrammes(int channelId, int nowNext, int start, int window) = 0;
    // The index refers to the calling thread's last getNumProgrammes query, so both calls have to
    // be made on the same thread, in that order.
    virtual int getProgramIdByIndex(int index) = 0;
    // The record has fixed-size, zero-terminated texts: its name holds at most 15 bytes of text
    // and its description at most 255.
    virtual bool getProgramInfo(int programmeId, HBB_DVB_Program* programme) = 0;
    virtual bool registerProgrammeChange(HBB_ProgrammeChangeCallback callback, void* userData) = 0;
    virtual bool deregisterProgrammeChange(HBB_ProgrammeChangeCallback callback, void* userData) = 0;
    // Configuration.
    virtual const char* preferredAudioLanguage() = 0;
    virtual const char* preferredSubtitleLanguage() = 0;
    virtual const char* countryId() = 0;
    // Components of the broadcast service (kind 1).
    virtual bool getComponents(HBB_ComponentType type, HBB_AVComponentList* list) = 0;
    // No handle or address is needed here, unlike in the media player's version, because the
    // broadcast service presented is implied.
    virtual bool selectComponent(const HBB_AVComponent& component) = 0;
    virtual bool unselectComponent(const HBB_AVComponent& component) = 0;
    // Parental control.
    virtual bool registerParentalBlock(HBB_ParentalBlockCallback callback, void* userData) = 0;
    virtual bool deregisterParentalBlock(HBB_ParentalBlockCallback callback, void* userData) = 0;
    virtual int getNumParentalRatingSchemes() = 0;
    virtual const char* getParentalRatingSchemeNameByIndex(int index) = 0;
    virtual bool getParentalRatingSchemeInfoByName(const char* name, HBB_DVB_ParentalRatingScheme* scheme) = 0;
    // Hands back a pointer to a rating, whereas getParentalRatingInfo fills a record supplied by
    // the caller.
    virtual bool getParentalRatingSchemeThresholdByIndex(int index, HBB_DVB_ParentalRating** threshold) = 0;
    // Gives the scheme index that the threshold and rating functions take, for callers that know
    // only the scheme's name.
    virtual int getParentalRatingSchemeIndexByName(const char* name) = 0;
    virtual bool isParentalRatingSchemeSupported(const char* name) = 0;
    virtual int getNumParentalRatings(int schemeIndex) = 0;
    virtual int getParentalRatingIdByIndex(int schemeIndex, int ratingIndex) = 0;
    virtual bool getParentalRatingInfo(int programmeId, HBB_DVB_ParentalRating* rating) = 0;
    // Recording and time-shift.
    virtual bool recordNow(int durationSeconds, char* recordingId) = 0;
    virtual bool stopRecording() = 0;
    virtual int pause() = 0;
    virtual bool resume() = 0;
    virtual bool setSpeed(int speed) = 0;
    // The reference decides what the offset counts from: with 100 seconds played, an offset of 30
    // leads to 30 from the start but to 130 from the current position.
    virtual bool seek(int offsetSeconds, HBB_DVB_PlaybackPositionReference reference) = 0;
    virtual bool stopTimeshift() = 0;
    virtual int getPlaybackOffset() = 0;
    // The state values have gaps (0, 4, 6, 10, 11), so they must be compared by name and not used
    // as a table index.
    virtual HBB_DVB_PvrStatus getRecordingState() = 0;
    virtual int getPlayPosition() = 0;
    virtual int getPlaySpeed() = 0;
    virtual bool registerRecordingEvent(HBB_RecordingEventCallback callback, void* userData) = 0;
    virtual bool deregisterRecordingEvent(HBB_RecordingEventCallback callback, void* userData) = 0;
    virtual bool registerPlaySpeedChanged(HBB_PlaySpeedCallback callback, void* userData) = 0;
    virtual bool deregisterPlaySpeedChanged(HBB_PlaySpeedCallback callback, void* userData) = 0;
    // The call-back reports the position in milliseconds, while seek above takes seconds.
    virtual bool registerPlayPositionChanged(HBB_PlayPositionCallback callback, void* userData) = 0;
    virtual bool deregisterPlayPositionChanged(HBB_PlayPositionCallback callback, void* userData) = 0;
    virtual ~AnyHbbBroadcastClient() {}
};

// The service provider as the component functions see it.
class AnyHbbStreamComponents {
public:
    // Together with broadcastClient this serves the kind argument of the component functions: kind
    // 0 leads to the player proxy, kind 1 to the broadcast client.
    virtual AnyHbbMediaPlayerProxy* mediaPlayerProxy() = 0;
    virtual AnyHbbBroadcastClient* broadcastClient() = 0;
    // Whether an address is played by an IP tuner service (none in this receiver).
    virtual bool isURLPlayableWithIPTunerService(const char* url) = 0;
    virtual ~AnyHbbStreamComponents() {}
};

class AnyHbbBroadbandConnectionChecker {
public:
    virtual bool isBroadbandOperational() = 0;
    // Carries news the other way from isBroadbandOperational: the caller reports a connection
    // problem it has met.
    virtual void notifyBroadbandConnectionProblem() = 0;
    virtual ~AnyHbbBroadbandConnectionChecker() {}
};

// The receiver's DSM-CC engine as the HbbTV carousel functions use it.
class AnyHbbDsmccEngine {
public:
    // Null while no engine runs. Callers should ask for the interface each time they need it,
    // since a kept pointer could outlast the engine it came from.
    virtual dsmcc::AnyFileInterface* fileInterface() = 0;
    virtual dsmcc::AnyStreamInterface* streamInterface() = 0;
    // In HbbQuoltDsmccEngine false means either that no engine runs or that the engine did not
    // mount the carousel; the result does not tell the two apart.
    virtual bool mountNewCarousel(const DIRU_DVBService& service, const DsmccCarouselSelectionOptions& options) = 0;
    virtual ~AnyHbbDsmccEngine() {}
};

// Who is told of HBB_DVB_RegisterInternetStatus (the broadband checker).
class AnyHbbInternetStatusRegistrar {
public:
    virtual void registerCallback(HBB_InternetStatusCallback callback, void* userData) = 0;
    // Takes no arguments, so it cannot say which of several call-backs to drop: the interface is
    // meant for one registration at a time.
    virtual void deregisterCallback() = 0;
    virtual ~AnyHbbInternetStatusRegistrar() {}
};

#endif
