// TSPlayerController: the receiver's back end of the transport streams an MHEG application plays
// from memory (interaction-channel streams without the engine's own buffering). The MHEG client
// calls it as the engine's AnyMHEGMediaPlayerIF: it starts and stops the porting layer's memory
// player, relays the player's data requests and events to the engine side on the thread of its
// callback monitor ("TSPlayerMonitor"), reads the PMT of the played stream through the file
// player's PMT hub, and chooses the video, audio and subtitle components from that PMT the way a
// live service chooses them, handing them to the component player on device source 8.
//
// Threads and locks:
// - the player's thread calls tsPlayerRequest and tsPlayerStatus, which only post to the monitor.
//   A full queue makes a status event wait for room (an end or a failure must not be lost); the
//   wait ends when a stop begins, since the stop waits for the player's thread. A data request
//   waits a little and is then refused: the player asks for it again.
// - the monitor's thread runs every call into the engine side (requests and events), in posting
//   order; stopStream called on that thread reports its status there and then.
// - the engine side calls the AnyMHEGMediaPlayerIF operations from its own threads; each runs
//   under the operation mutex, which is also held while the player and the PMT hub are called.
// - the PMT hub calls update on its thread with its own lock held. update takes only the state
//   mutex (the PMT, the acquisition flag, the call-backs and the component player), never the
//   operation mutex, so that an operation calling into the hub cannot meet it the other way round;
//   the state mutex is released before the status call-back.
#ifndef IVRA_DIRU_TSPLAYERCONTROLLER_H
#define IVRA_DIRU_TSPLAYERCONTROLLER_H

#include "ivra/diru/AnyMHEGMediaPlayerIF.h"
#include "ivra/diru/AnyTSPlayerListener.h"
#include "slx/acquisition/PMTClient.h"
#include "slx/tables/ServiceComponent.h"
#include "utilities/AnyCallbackHandler.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <thread>

class AnyCallbackMonitor;
class AnyMediaComponentPlayer;
class AnyZazTSPlayerIF;
class AudioIF;
class PMTHub;
class SubtitleIF;

// One pending data request of the player, carried to the monitor's thread.
struct TSPlayerRequest {
    void* request;
    unsigned char* buffer;
    unsigned size;
};

class TSPlayerController : public AnyMHEGMediaPlayerIF,
                           public AnyTSPlayerListener,
                           public AnyCallbackHandler,
                           public PMTClient {
public:
    // Word 0 of the messages posted to the callback monitor; word 2 is the payload.
    enum MessageCode { MESSAGE_REQUEST = 0, MESSAGE_EVENT = 1, MESSAGE_STATUS = 2 };
    enum : unsigned { NO_TAG = ServiceComponent::UNTAGGED };
    enum { DEVICE_SOURCE = 8 };
    // The player's failure event; the porting layer's events are 0 to 3.
    enum { EVENT_FAILED = 4 };
    // How long a data request waits for room in a full queue before it is refused, and the slices
    // in which a status event waits.
    enum { REQUEST_ROOM_MS = 100, STATUS_ROOM_SLICE_MS = 20 };

    TSPlayerController(AnyZazTSPlayerIF& player, PMTHub& pmtHub, AudioIF& audio, SubtitleIF& subtitles);
    // Stops a stream that still plays (no status then), leaves the PMT hub and closes the player.
    ~TSPlayerController() override;

    // Opens the player and keeps the monitor; true when the player opened and the mutexes exist.
    bool initialise(AnyCallbackMonitor& monitor);
    // The MHEG client's side that plays the chosen components; without one every selection answers
    // false.
    void setComponentPlayer(AnyMediaComponentPlayer* player);

    // ---- AnyMHEGMediaPlayerIF (the engine side) ----
    bool selectVideoStream(int tag) override;
    bool selectAudioStream(int tag) override;
    bool selectSubtitleStream() override;
    void reselectStreams() override;
    bool playStream(DIRU_NonBufferedMediaPlayerRequestCallback requestCallback,
                    DIRU_NonBufferedMediaPlayerStatusCallback statusCallback, void* userData) override;
    bool requestComplete(void* request, unsigned size, bool endOfData) override;
    void flush() override;
    bool stopStream() override;
    bool pauseStream(bool pause) override;
    bool getPosition(uint64_t& position) override;
    bool isPlaying() override;

    // ---- AnyTSPlayerListener (the player's thread) ----
    bool tsPlayerRequest(void* request, unsigned char* buffer, unsigned size) override;
    void tsPlayerStatus(int event) override;

    // ---- the monitor's thread ----
    void handleCallback(const ZIDAD_Message& message) override;

    // ---- PMTClient (the hub's thread) ----
    void update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) override;
    void remove(const TransportStreamAddress&, unsigned) override {}

private:
    TSPlayerController(const TSPlayerController&) = delete;
    TSPlayerController& operator=(const TSPlayerController&) = delete;

    void handleRequestCallback(TSPlayerRequest* request);
    void handleStatusCallback(int event);
    // Calls the status call-back (on the monitor's thread) or posts it there, waiting for room.
    void reportStatus(DIRU_NonBufferedMediaPlayerStatus_t status);
    void callStatus(DIRU_NonBufferedMediaPlayerStatus_t status);
    bool onMonitorThread() const;

    // Under the operation mutex.
    void requestPMT();
    void reset();
    CountedPointerOfPMT heldPmt();
    bool runVideo(const PMT& pmt);
    bool runAudio(const PMT& pmt);
    bool runSubtitles(const PMT& pmt);
    void stopComponents();
    static unsigned tagOf(int tag);

    ZidadMutex m_mutex;       // the operations
    ZidadMutex m_stateMutex;  // the PMT, the acquisition flag, the call-backs, the component player
    AnyZazTSPlayerIF& m_player;
    AudioIF& m_audio;
    SubtitleIF& m_subtitles;
    PMTHub& m_pmtHub;
    CountedPointerOfPMT m_pmt;
    bool m_acquiring;
    unsigned m_videoTag;
    unsigned m_audioTag;
    std::atomic<bool> m_playing;
    std::atomic<bool> m_stopping;
    AnyMediaComponentPlayer* m_componentPlayer;
    AnyCallbackMonitor* m_monitor;
    DIRU_NonBufferedMediaPlayerRequestCallback m_requestCallback;
    DIRU_NonBufferedMediaPlayerStatusCallback m_statusCallback;
    void* m_userData;
    std::atomic<std::thread::id> m_monitorThread;
};

#endif
