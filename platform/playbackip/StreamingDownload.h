// StreamingDownload: a resource fetched in the background, a window of it kept in memory for the
// playback engine while it arrives. The fetch runs on its own thread through the fetcher given
// (PlaybackIp's HTTP client): first from the start of the resource; a jump drops the window and
// fetches again from another offset (an HTTP Range request), which is how a seek reaches a part
// not yet downloaded. A transport stream is indexed as it arrives (pictures of the video PID, or
// units of the audio PID), its times counted from the first timestamp of the resource, so that the
// engine can seek in what is there.
//
// At most PlaybackIp::MAX_BYTES are kept per window; the fetch stops there.
//
// Thread use: the fetch thread appends; the engine (through StreamingPlaybackFile) and the library
// read; everything is under one mutex.
#ifndef PLATFORM_PLAYBACKIP_STREAMINGDOWNLOAD_H
#define PLATFORM_PLAYBACKIP_STREAMINGDOWNLOAD_H

#include "platform/chip/NavigationIndex.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class PictureIndexer;

class StreamingDownload {
public:
    // Fetches the resource from offset (0: the whole of it) into the download (begin, then append
    // until it returns false); the result code of PlaybackIp and the HTTP status.
    typedef std::function<int(uint64_t offset, StreamingDownload* into, int* httpStatus)> Fetcher;

    StreamingDownload(Fetcher fetcher, size_t maxBytes);
    ~StreamingDownload();

    void start();
    // Stops the fetch and waits for the thread.
    void stop();

    // Waits until at least bytes are there, the fetch ended, or the time ran out; the result code
    // (0 while it goes well or once it ended well) and the HTTP status of the first answer.
    int waitForHead(size_t bytes, unsigned timeoutMs, int* httpStatus);
    // Waits for the end of the fetch; the whole resource (when no jump was made), the result code.
    int waitForAll(std::vector<uint8_t>* out);
    // A copy of the window's data (at most bytes).
    std::vector<uint8_t> head(size_t bytes);

    // The fetcher's side: the answer arrived (the length of the whole resource, 0 when unknown);
    // data follows. append returns false when the fetch is to stop (stopped, jumping, too big).
    void begin(int httpStatus, uint64_t totalBytes);
    bool append(const uint8_t* data, size_t size);
    // True once the fetch is to stop (stopped or jumping) even though no data arrives: the
    // fetcher asks it while the server is silent, so that a stall holds up neither.
    bool fetchToEnd();

    // Indexes the transport stream in the window from now on (and what is there already).
    void indexTransportStream(unsigned pid, bool video, unsigned videoCodec);
    // Drops the window and fetches from offset (rounded down to a packet); waits until a random-
    // access point arrived there, the fetch ended, or the time ran out. False when nothing came.
    bool jump(uint64_t offset, unsigned timeoutMs);

    // The engine's side (StreamingPlaybackFile).
    void bounds(uint64_t* first, uint64_t* end);
    long read(uint64_t offset, uint8_t* buffer, size_t size);
    bool finished();
    // Moves the index entries made since the last call into index; true when the window was
    // dropped since (the index then has to start again).
    bool takeEntries(std::vector<NavigationEntry>* entries);

    // Whether the window covers the time (ms from the start of the resource).
    bool covers(uint64_t timeMs);
    // The time of the newest entry of the window (ms), 0 without one.
    uint64_t lastTimeMs();
    uint64_t totalBytes();

private:
    StreamingDownload(const StreamingDownload&) = delete;
    StreamingDownload& operator=(const StreamingDownload&) = delete;

    void run(uint64_t from);
    // m_mutex held:
    void dropWindow(uint64_t from);
    void indexNew();

    Fetcher m_fetcher;
    const size_t m_maxBytes;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop;
    bool m_finished;
    int m_result;
    int m_httpStatus;
    bool m_answered;
    uint64_t m_total;
    uint64_t m_windowStart;
    std::vector<uint8_t> m_window;
    bool m_jumpPending;
    uint64_t m_jumpOffset;
    bool m_windowDropped;
    // The index of the window.
    std::unique_ptr<PictureIndexer> m_indexer;
    unsigned m_indexPid;
    bool m_indexVideo;
    unsigned m_indexCodec;
    uint64_t m_indexedEnd;  // the next packet to index (offset in the resource)
    bool m_haveOrigin;
    uint64_t m_origin;  // the first timestamp of the resource
    std::vector<NavigationEntry> m_newEntries;
    bool m_haveWindowTimes;
    bool m_windowHasRandomAccess;
    uint64_t m_windowFirstMs;
    uint64_t m_windowLastMs;
};

#endif
