// PlaybackIp: the playback-IP library of the PC, shaped by what the media player asks of it. One
// session at a time: open starts fetching the resource named by host, port and path over HTTP or
// HTTPS (libcurl: the user agent, extra header lines and time-out given; HTTPS verified against
// the CA file given, certificate and host name) in the background (StreamingDownload) and waits
// for its head; a path naming an HLS playlist (".m3u8") is read as one (HlsPlaylist, at most 4 MiB),
// its segments (addresses resolved against the playlist's, http and https only; a master
// playlist's first variant, fetched once, which must not be a master playlist itself) fetched in
// order and joined. Set-up probes the fetched data for its stream information: a
// transport stream is played while it arrives (StreamingPlaybackFile; a seek beyond what has
// arrived fetches from there with a Range request when the server offers ranges), other
// containers once they arrived whole (ContainerPlaybackFile). Status, seek, pause, play and the
// client-side trick rate act on the playback started. The end of the data is reported to the
// event call-back as event 8.
//
// Results: 0 success; 10 the server has no such content; 11 no connection (refused, timed out,
// TLS set-up or check failed); 12 in progress (not given by this implementation: it works
// synchronously); 2 content that cannot be read; 3 no resources; 5 the connection was lost.
//
// Thread use: the operations are called from the media player's threads, one at a time; the
// event call-back runs on the chip's notifier thread.
#ifndef PLATFORM_PLAYBACKIP_PLAYBACKIP_H
#define PLATFORM_PLAYBACKIP_PLAYBACKIP_H

#include "platform/chip/MediaProbe.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class HlsPlaylist;
class PlaybackFile;
class Playpump;
class RecordingPlayback;
class StcChannel;
class StreamingDownload;
typedef void CURL;
struct curl_slist;

class PlaybackIp {
public:
    enum State { STATE_NONE = 0, STATE_OPENED = 1, STATE_OPENING = 2, STATE_SESSION_OPEN = 3, STATE_SETTING_UP = 4,
                 STATE_SET_UP = 5, STATE_PLAYING = 7, STATE_PAUSED = 8, STATE_TRICK = 9 };
    enum Result { RESULT_OK = 0, RESULT_BAD_CONTENT = 2, RESULT_NO_RESOURCES = 3, RESULT_CONNECTION_LOST = 5,
                  RESULT_NOT_FOUND = 10, RESULT_NO_CONNECTION = 11, RESULT_IN_PROGRESS = 12, RESULT_BAD_STATE = 20 };
    enum Event { EVENT_END = 8 };
    enum { MAX_BYTES = 64 << 20, MAX_SEGMENTS = 2000 };
    // What the open waits for before the stream is probed; how long a seek into a part not yet
    // downloaded waits for it.
    enum { HEAD_BYTES = 256 << 10, JUMP_WAIT_MS = 10000 };
    // A live playlist is read again this many times without a new segment before its end.
    enum { LIVE_REFRESHES = 3 };

    typedef void (*EventCallback)(void* context, int event);

    struct OpenSettings {
        std::string host;
        unsigned port;
        std::string path;
        bool https;
        std::string caFile;  // HTTPS: the CA certificates the server is verified against
        unsigned timeoutSeconds;
        unsigned bufferBytes;
        std::string userAgent;
        std::string extraHeaders;  // header lines, separated by "\r\n" or "\n"
        void* keySlot;
        EventCallback callback;
        void* context;
    };

    struct SetupSettings {
        bool skipProbe;
        unsigned pcmValue;
        bool pcm;
        unsigned bits;
        unsigned sampleRate;
        unsigned channels;
    };

    struct StreamInfo {
        bool valid;
        unsigned videoCodec;  // MediaVideoCodec
        unsigned videoPid;
        unsigned audioCodec;  // MediaAudioCodec
        unsigned audioPid;
        unsigned audioCount;
        unsigned audioCodecs[10];
        unsigned audioPids[10];
        unsigned container;  // MediaContainer
        bool timestamps;
        uint64_t durationMs;
        uint64_t maxBitRate;
        unsigned frameRate;  // thousandths
        unsigned width;
        unsigned height;
        bool live;
    };

    struct Status {
        int state;
        uint64_t positionMs;
        uint64_t bufferedMs;
        uint64_t maxBufferedMs;
        bool serverClosed;
    };

    PlaybackIp();
    ~PlaybackIp();

    // Open and set up; httpStatus is the server's answer (0 without one).
    int sessionOpen(const OpenSettings& settings, int* httpStatus);
    int sessionSetup(const SetupSettings& settings, StreamInfo* info);
    // Makes the file the playback engine plays and remembers the playback; the file is the
    // caller's (it must outlive the playback's stop).
    int sessionStart(RecordingPlayback* playback, PlaybackFile** file);
    // A live stream: the data is written into the playpump (started by the caller) as it takes
    // it; the position is the time the clock has run since the first look at it.
    int sessionStartLive(Playpump* playpump, StcChannel* stc);
    void sessionStop();
    void sessionClose();

    int getStatus(Status* status) const;
    int seek(uint64_t positionMs);
    int pause();
    int play();
    int trickMode(int rate);
    // Pre-charging: while on, the playback is held so that the buffer fills.
    int setPrecharge(bool on);
    // The stream started is played while it downloads (its buffered amount is what has arrived).
    bool streaming() const { return m_progressive; }
    // The playback engine reached the end of the data: event 8.
    void reportEnd();

    // The average distance of the random-access points of the last MP4 stream started (ms).
    static uint32_t mp4RandomAccessPointDistance();

    // What the server sent (tests).
    const std::vector<uint8_t>& data() const { return m_data; }

    // Fuzzing and tests: every request goes to the connected socket that connect returns (-1: no
    // connection) instead of the server named; null restores the network.
    static void setConnectionForTest(int (*connect)(void* context), void* context);

private:
    PlaybackIp(const PlaybackIp&) = delete;
    PlaybackIp& operator=(const PlaybackIp&) = delete;

    // The request settings of every fetch; the header list to free afterwards.
    curl_slist* configure(CURL* curl, const std::string& url) const;
    // Fetches one address into out (at most limit bytes: a longer answer is RESULT_NO_RESOURCES);
    // the result code and the HTTP status.
    int fetch(const std::string& url, std::vector<uint8_t>* out, int* httpStatus, size_t limit = MAX_BYTES);
    // Fetches the address from the offset (a Range request when not 0) into the download.
    int fetchInto(const std::string& url, uint64_t offset, StreamingDownload* into, int* httpStatus);
    // Probes what was fetched: a transport stream on its head (then played while it arrives),
    // other containers once they arrived whole.
    bool describeFetched(MediaStream* stream);
    int fetchPlaylist(const std::string& url, int* httpStatus);
    // Fetches the playlist and reads it.
    int readPlaylist(const std::string& url, int* httpStatus, HlsPlaylist* playlist);
    // The segments of the playlist not fetched yet, appended to out.
    int fetchPlaylistSegments(const std::string& url, int* httpStatus, std::vector<uint8_t>* out);
    void feed(Playpump* playpump);
    void stopFeeder();

    mutable std::mutex m_mutex;
    std::atomic<int> m_state;
    OpenSettings m_settings;
    std::string m_url;
    std::vector<uint8_t> m_data;
    bool m_live;
    uint64_t m_playlistDurationMs;
    StreamInfo m_info;
    RecordingPlayback* m_playback;
    std::shared_ptr<StreamingDownload> m_download;
    std::atomic<bool> m_acceptsRanges;  // the first answer offered byte ranges
    std::atomic<bool> m_progressive;  // played from the download while it arrives
    bool m_heldForPrecharge;
    std::string m_playlistUrl;
    std::set<std::string> m_seenSegments;
    std::thread m_feeder;
    std::atomic<bool> m_feederStop;
    StcChannel* m_stc;  // of a live stream
    mutable bool m_haveFirstStc;
    mutable uint64_t m_firstStc;
};

#endif
