// MhegIcsBufferedStreamPlayer: the one player of interaction-channel streams (transport streams
// over HTTP or HTTPS). Each stream is fetched ahead into one ring shared by all streams, so that
// a stream can be prepared while another still plays, and fed packet-aligned to the media player.
// It carries out the Stream object's counter positions (start, end, seeking), looping, counter
// triggers and decryption keys, and reports every buffering and playback event to the stream's
// client (AnyMhegStreamPlayer.h).
//
//   - Streams are held as records in start order: the oldest is the one read by playback, the
//     newest the one being fetched; only one is fetched at a time.
//   - While a stream is being prepared at most 3,000,000 bytes beyond its start are fetched; once
//     it plays at most 3,000,000 unread bytes are held, the rest of the ring keeping played bytes
//     of it, so that a seek back into them needs no new fetch. A seek outside what is held
//     fetches again from position * 188 and drops the later streams.
//   - A stream's response may carry its keys ("X-Keys: ") or name a key file ("X-KeyLocation:
//     "); a key location from a later response of a redirect chain outranks keys of an earlier
//     one. Content available is reported once usable keys are there or none are needed.
//
// Threads: the engine's thread calls the player's operations; the reports of the source, the
// media player and the key file handler are queued to the command thread (the engine's), where
// every state change after a report is made in the order of the reports. One player lock guards
// the state; the guarded ring has its own lock, taken after it. Reports to the clients are made
// after the player's lock is released.
#ifndef MHEG_HOST_MHEGICSBUFFEREDSTREAMPLAYER_H
#define MHEG_HOST_MHEGICSBUFFEREDSTREAMPLAYER_H

#include "mheg/host/AnyMhegIcsSource.h"
#include "mheg/host/AnyMhegStreamPlayer.h"
#include "mheg/host/MhegDiruNonBufferedMediaPlayer.h"
#include "mheg/host/MhegIcsCommandPoster.h"
#include "mheg/host/MhegIcsStreamBuffer.h"
#include "mheg/host/MhegIcsWriter.h"
#include "mheg/host/MhegIcsXKeyFileHandler.h"
#include "mheg/host/MhegIcsXKeys.h"
#include "utilities/StaticCircularBuffer.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace Curl {
class AnyCertificateProvider;
}
class MhegAuthTlsCertificates;
class MhegIcAccessRules;
class MhegIcsCurlReader;

struct MhegIcsBufferRecord {
    int handle;
    MhegStreamPlaybackParameters parameters;
    AnyMhegStreamPlayerClient* client;
    unsigned streamId;
    int bufferStatus;  // 0 not fetching, 1 fetching, 2 complete
    int maxPosition;   // -1 until the resource's length is known
};

class MhegIcsBufferedStreamPlayer : public AnyMhegStreamPlayer,
                                    public AnyMhegIcsSourceClient,
                                    public AnyMhegMediaPlayerClient,
                                    public AnyMhegMediaPlayerDataSource,
                                    public AnyMhegIcsXkeyFileResponseHandler {
public:
    enum PlaybackState { PlaybackIdle = 0, PlaybackStarting = 1, PlaybackReady = 2, PlaybackPlaying = 3, PlaybackPaused = 4,
                         PlaybackStopping = 5 };

    MhegIcsBufferedStreamPlayer(MhegIcsCommandPoster& poster, unsigned packetSize, quolt::AnyNotifyingCircularBuffer& ring,
                                AnyMhegIcsSource& source, AnyMhegMediaPlayer& mediaPlayer);
    ~MhegIcsBufferedStreamPlayer() override { destroy(); }

    bool initialise();
    void destroy();

    bool start(const MhegStreamPlaybackParameters& parameters, bool discard, AnyMhegStreamPlayerClient& client, int& handle) override;
    bool prepareToPlay(int handle) override;
    bool play(int handle) override;
    bool selectVideoStream(int componentTag, int handle) override;
    bool selectAudioStream(int componentTag, int handle) override;
    bool stop(int handle) override;
    bool reset(int handle) override;
    bool pause(bool pause, int handle) override;
    bool setPosition(int position, int handle) override;
    bool getPosition(int& position, int handle) override;
    bool getMaxPosition(int& position, int handle) override;
    bool setEndPosition(int position, int handle) override;
    bool setTrigger(int triggerId, int position, int handle) override;
    bool clearTrigger(int triggerId, int handle) override;
    bool clearAllTriggers(int handle) override;
    int getBufferStatus(int handle) const override;

    void sourceStatus(unsigned requestId, AnyMhegIcsSourceClient::Status status) override;
    void sourceContentLength(unsigned requestId, unsigned long long length) override;
    void playerStatus(AnyMhegMediaPlayerClient::Status status) override;
    void counterTrigger(int triggerId) override;
    bool read(void* buffer, unsigned length, unsigned& count) override;
    void keyFileData(bool keysFound) override;
    void keyFileError(int status) override;

private:
    typedef std::list<MhegIcsBufferRecord> BufferList;
    struct Report {
        AnyMhegStreamPlayerClient* client;
        bool trigger;
        int value;
    };
    // The player's lock, and the reports made under it, delivered once it is released.
    class Locked {
    public:
        explicit Locked(const MhegIcsBufferedStreamPlayer& player);
        ~Locked();

    private:
        const MhegIcsBufferedStreamPlayer& m_player;
    };

    void handleSourceStatus(unsigned requestId, int status);
    void handleContentLength(unsigned requestId, unsigned long long length);
    void handlePlayerStatus(int status, unsigned moves);
    void handleTrigger(int triggerId);
    void handleKeyFileData(bool keysFound);
    void handleKeyFileError();

    BufferList::iterator find(int handle);
    BufferList::const_iterator find(int handle) const;
    bool has(int handle) const { return find(handle) != m_records.end(); }
    int newHandle();
    bool startBuffering(const MhegStreamPlaybackParameters& parameters, bool discard, AnyMhegStreamPlayerClient& client, int handle,
                        bool keyReset);
    void invalidate(BufferList::iterator from, int handle);
    void removeRecord(BufferList::iterator record, bool report);
    void report(int handle, int status);
    void reportBuffering(int status) { report(m_bufferingHandle, status); }
    void reportPlayback(int status) { report(m_playbackHandle, status); }
    bool setPositionInternally(int position, bool& inBuffer);
    bool rebuffer(const MhegStreamPlaybackParameters& parameters, AnyMhegStreamPlayerClient& client, int handle);
    void completeSetPosition();
    void loop();
    bool applyPause(bool pause);
    void stopping(int handle, bool reset);
    void stopBuffering(bool remove);
    void stopPlayback(bool reset);
    void playbackStopped();
    void stopWithError(int status, int handle);
    void forgetKeyFetch();
    bool keyDataAvailable() const;
    bool keysInvalid() const;
    bool keyFileNeeded() const;
    bool inPlayback() const { return m_playbackState >= PlaybackStarting && m_playbackState <= PlaybackPaused; }
    unsigned long long byteOf(int position) const;
    void noteFront() { m_frontComplete = !m_records.empty() && m_records.front().bufferStatus == 2; }

    MhegIcsCommandPoster& m_poster;
    unsigned m_packetSize;
    MhegIcsStreamBuffer m_buffer;
    MhegIcsGuardedStreamBuffer m_guarded;
    MhegIcsWriter m_writer;
    AnyMhegIcsSource& m_source;
    AnyMhegMediaPlayer& m_mediaPlayer;
    int m_lastHandle = 0;
    AnyMhegIcsSourceRequest* m_request = nullptr;  // the open fetch, of m_bufferingHandle
    int m_bufferingHandle = 0;
    BufferList m_records;
    PlaybackState m_playbackState = PlaybackIdle;
    int m_playbackHandle = 0;
    bool m_startedReported = false;
    bool m_requestedPause = false;
    bool m_playerPaused = false;
    int m_pendingPosition = 0;
    int m_loopsLeft = 0;
    mutable ZidadMutex m_lock;
    mutable std::vector<Report> m_reports;
    MhegIcsXKeys m_keys;
    MhegIcsXKeysParser m_keysParser;
    MhegIcsXKeysHeaderParser m_keysHeaderParser;
    MhegIcsXKeyLocation m_keyLocation;
    MhegIcsXKeyLocationHeaderParser m_keyLocationHeaderParser;
    MhegIcsXKeyFileHandler m_keyFileHandler;
    bool m_keyFilePending = false;
    // Whether the stream playback reads has been fetched whole; set under the lock, read by the
    // media player's thread without it.
    std::atomic<bool> m_frontComplete{false};
    // Counts the media player's moves (each flushes the host). A report is tagged with the count
    // when the media player makes it: an end of data made before a move is of bytes the move
    // dropped, though its command may run after it. Read without the lock: the media player
    // reports while it holds its own, which a move takes under the player's.
    std::atomic<unsigned> m_moves{0};
};

// The stream-player provider of the UK profile with interaction channel: the ring of 6,291,420
// bytes (33,465 packets), the source, the media player and the player, for "http:" and "https:"
// references. Torn down on the engine's thread (or once it ended): reports still on their way to
// the command thread are dropped.
class MhegIcsBufferedStreamPlayerProvider : public AnyMhegStreamPlayerProvider {
public:
    enum : unsigned { kRingSize = 6291420, kWriteLimit = 3000000, kPacketSize = 188 };

    // threadRunning tells whether the command thread still takes commands (see
    // MhegIcsCommandPoster); certificates may be null (HTTPS then trusts nothing).
    MhegIcsBufferedStreamPlayerProvider(AnyCommandThread& commands, MhegIcAccessRules& accessRules,
                                        MhegAuthTlsCertificates* certificates, std::function<bool()> threadRunning = {},
                                        const MhegNonBufferedHost& host = MhegNonBufferedHost::diru());
    ~MhegIcsBufferedStreamPlayerProvider() override;

    bool initialise();
    AnyMhegStreamPlayer* getStreamPlayer(const char* reference) override;

private:
    void destroy();

    MhegIcsCommandPoster m_poster;
    MhegIcAccessRules& m_accessRules;
    std::unique_ptr<Curl::AnyCertificateProvider> m_certificates;
    const MhegNonBufferedHost& m_host;
    std::unique_ptr<unsigned char[]> m_ringMemory;
    std::unique_ptr<quolt::StaticCircularBuffer> m_ring;
    std::unique_ptr<MhegIcsCurlReader> m_source;
    std::unique_ptr<MhegDiruNonBufferedMediaPlayer> m_mediaPlayer;
    std::unique_ptr<MhegIcsBufferedStreamPlayer> m_player;
};

#endif
