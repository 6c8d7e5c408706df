// The engine's way to interaction-channel streams: a Stream object asks the stream-player
// provider for a player of its content reference and drives it by handle. Every operation of a
// player takes the stream's handle last; the handle is a positive number the player gives in
// start. Counter positions count 188-byte transport packets: position p is byte p * 188 of the
// resource; a negative position means none (no end, or the start).
//
// The player reports to the client given in start, on the engine's thread:
//
//   status  0 content available   the first data arrived and usable keys are there (or none
//                                 are needed)
//           1 started             prepared and standing at its start position (once per
//                                 preparation; the stream runs once play is called)
//           2 stopped             the stream was removed, or its playback stopped
//           3 end of stream       playback reached the end of the data (before a loop)
//           4 buffering complete  every requested byte has been fetched
//           5 channel unavailable 6 fetch failed   8 error   12 key error
//           10, 11                host events of the media player passed on
//   counterTrigger(id)            playback passed the position of a trigger set with setTrigger
//
// A stream is started (fetched ahead, at most one being fetched at a time), prepared
// (prepareToPlay: the oldest streams before it are dropped, the media player starts), played,
// and stopped or reset. A loop count of N plays the stream N times, 0 endlessly; every further
// pass starts at position 0.
#ifndef MHEG_HOST_ANYMHEGSTREAMPLAYER_H
#define MHEG_HOST_ANYMHEGSTREAMPLAYER_H

#include "slx/dsmcc/FileReference.h"

struct MhegStreamPlaybackParameters {
    MhegStreamPlaybackParameters() = default;
    MhegStreamPlaybackParameters(const FileReference& ref, int start, int end, int loops)
        : reference(ref), startPosition(start), endPosition(end), loopCount(loops) {}

    FileReference reference;
    int startPosition = -1;
    int endPosition = -1;
    int loopCount = 0;
};

class AnyMhegStreamPlayerClient {
public:
    enum Status {
        ContentAvailable = 0,
        Started = 1,
        Stopped = 2,
        EndOfStream = 3,
        BufferingComplete = 4,
        ChannelUnavailable = 5,
        FetchFailed = 6,
        Error = 8,
        HostEvent10 = 10,
        HostEvent11 = 11,
        KeyError = 12
    };
    virtual void status(Status status) = 0;
    virtual void counterTrigger(int triggerId) = 0;
    virtual ~AnyMhegStreamPlayerClient() {}
};

class AnyMhegStreamPlayer {
public:
    // Starts fetching; discard drops the streams held (all but one in use). Refused while
    // another stream is being fetched.
    virtual bool start(const MhegStreamPlaybackParameters& parameters, bool discard, AnyMhegStreamPlayerClient& client,
                       int& handle) = 0;
    virtual bool prepareToPlay(int handle) = 0;
    virtual bool play(int handle) = 0;
    virtual bool selectVideoStream(int componentTag, int handle) = 0;
    virtual bool selectAudioStream(int componentTag, int handle) = 0;
    // Always true; the stopped report follows.
    virtual bool stop(int handle) = 0;
    // As stop, at once, without waiting for the media player.
    virtual bool reset(int handle) = 0;
    virtual bool pause(bool pause, int handle) = 0;
    virtual bool setPosition(int position, int handle) = 0;
    virtual bool getPosition(int& position, int handle) = 0;
    virtual bool getMaxPosition(int& position, int handle) = 0;
    virtual bool setEndPosition(int position, int handle) = 0;
    virtual bool setTrigger(int triggerId, int position, int handle) = 0;
    virtual bool clearTrigger(int triggerId, int handle) = 0;
    virtual bool clearAllTriggers(int handle) = 0;
    // 0 not fetching, 1 fetching, 2 complete.
    virtual int getBufferStatus(int handle) const = 0;
    virtual ~AnyMhegStreamPlayer() {}
};

// Owned by the engine's stream-player owner; made by the engine profile.
class AnyMhegStreamPlayerProvider {
public:
    // The player of a content reference, or null when the provider plays no such stream.
    virtual AnyMhegStreamPlayer* getStreamPlayer(const char* reference) = 0;
    virtual ~AnyMhegStreamPlayerProvider() {}
};

// No interaction-channel streams: every stream request is refused.
class NullMhegStreamPlayerProvider : public AnyMhegStreamPlayerProvider {
public:
    AnyMhegStreamPlayer* getStreamPlayer(const char*) override { return nullptr; }
};

#endif
