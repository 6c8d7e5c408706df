#include "porting/media/zaz_ts_player.h"

#include "platform/chip/AudioDecoder.h"
#include "platform/chip/Demux.h"
#include "platform/chip/KernelEvent.h"
#include "platform/chip/Playpump.h"
#include "platform/chip/VideoDecoder.h"
#include "platform/kernel/plat_refusal.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_device_source.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_video.h"
#include "utilities/os/zidad_os.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

enum { STATE_INITIAL = 0, STATE_PLAYING = 1, STATE_STOPPED = 2, STATE_PAUSED = 3 };
const uint32_t kToken = 0xDEADBEEF;
const ZIDAD_TaskPriority kThreadPriority = 2;
const unsigned kThreadStack = 1024;
const uint32_t kRestartAfterStallMs = 3000;
const uint32_t kResumeAfterStallMs = 5000;
const uint64_t kWrittenLimit = 4ull << 30;

}  // namespace

// The memory player record (one).
struct ts_handle {
    ZIDAD_Semaphore semaphore;  // the playpump, the counters and request completion
    std::mutex pidChannelMutex;
    int state;
    bool flushed;
    bool resumed;
    Playpump* playpump;
    unsigned parserBand;
    VideoDecoder* video;
    AudioDecoder* audio;
    ZAZ_TSPlayerRequestCallback request;
    void* userData;
    // The request the client still owes an answer: its size (the room when it was made).
    bool requestOutstanding;
    uint32_t requestSize;
    uint64_t bytesWritten;
    uint64_t lastPosition;
    ZAZ_TSPlayerEventCallback event;
    bool running;
    unsigned drainCount;
};

namespace {

ts_handle* g_player = nullptr;
// The open count and the request and end-of-stream scalars, guarded with the flags the playing
// thread and the client share.
std::mutex g_lock;
unsigned g_openCount = 0;
bool g_endOfStream = false;
uint64_t g_playedAtReport = 0;
ZIDAD_Thread g_thread = nullptr;
KernelEvent g_playpumpEvent;
KernelEvent g_dataReceived;
uint8_t g_requestBuffer[ZAZ_TS_PLAYER_REQUEST_BYTES];
// PID channels on playpump 2 before the player exists are opened under this lock.
std::mutex g_earlyPidChannelMutex;

bool running(ts_handle* p) {
    std::lock_guard<std::mutex> lock(g_lock);
    return p->running;
}

void setTrickRates(ts_handle* p, int rate) {
    p->video->setTrickRate(rate);
    p->audio->setTrickRate(rate);
}

void sendEvent(ts_handle* p, int code) {
    ZAZ_TSPlayerEventCallback callback;
    void* user;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        callback = p->event;
        user = p->userData;
    }
    if (callback != nullptr) callback(code, user);
}

// Whether the decoder has nothing (or fewer than `few`) queued, or is not started.
bool videoLow(ts_handle* p, unsigned few) {
    VideoDecoder::Status status;
    p->video->getStatus(&status);
    return !status.started || status.queuedPictures < few;
}

bool audioLow(ts_handle* p, unsigned few) {
    AudioDecoder::Status status;
    p->audio->getStatus(&status);
    return !status.started || status.queuedFrames < few;
}

void playing(void* argument) {
    ts_handle* p = static_cast<ts_handle*>(argument);
    uint32_t token = kToken;
    bool stalled = false;
    ZIDAD_Time_t stalledAt = 0;
    bool firstWritten = false;
    while (running(p)) {
        if (stalled && ZIDAD_TimeSubtract(ZIDAD_Time(), stalledAt) > kRestartAfterStallMs) {
            setTrickRates(p, 1000);
            sendEvent(p, ZAZ_TS_PLAYER_RESUMED);
            stalled = false;
        }
        int state;
        {
            std::lock_guard<std::mutex> lock(g_lock);
            state = p->state;
        }
        if (state == STATE_PLAYING) {
            void* buffer = nullptr;
            unsigned space = 0;
            ZIDAD_SemaphoreWait(p->semaphore);
            if (p->playpump->getBuffer(&buffer, &space) != 0) space = 0;
            ZIDAD_SemaphoreSignal(p->semaphore);
            if (space == 0) {
                if (!g_playpumpEvent.wait(500)) {
                    ZIDAD_SemaphoreWait(p->semaphore);
                    p->playpump->status();
                    ZIDAD_SemaphoreSignal(p->semaphore);
                }
                continue;
            }
            uint32_t size = std::min<uint32_t>(space, ZAZ_TS_PLAYER_REQUEST_BYTES);
            ZAZ_TSPlayerRequestCallback request;
            void* user;
            {
                std::lock_guard<std::mutex> lock(g_lock);
                request = p->request;
                user = p->userData;
            }
            {
                std::lock_guard<std::mutex> lock(g_lock);
                p->requestOutstanding = request != nullptr;
                p->requestSize = size;
            }
            if (request != nullptr) request(&token, g_requestBuffer, size, user);
            bool received = false;
            while (!received && running(p)) received = g_dataReceived.wait(2000);
            // A stop wakes the wait as well: the client may still be filling the buffer then, and
            // nothing of it is used.
            if (!received || !running(p)) break;
            if (!firstWritten) {
                firstWritten = true;
                sendEvent(p, ZAZ_TS_PLAYER_STARTED);
            }
        } else {
            // Paused: nothing to write until resumed.
            ZIDAD_Sleep(20);
        }
        bool endOfStream;
        {
            std::lock_guard<std::mutex> lock(g_lock);
            endOfStream = g_endOfStream;
        }
        if (endOfStream) {
            if (stalled) {
                sendEvent(p, ZAZ_TS_PLAYER_RESUMED);
                stalled = false;
            }
            setTrickRates(p, 1000);
            while (running(p)) {
                ZIDAD_Sleep(100);
                bool flushed;
                {
                    std::lock_guard<std::mutex> lock(g_lock);
                    flushed = p->flushed;
                    if (flushed) {
                        g_endOfStream = false;
                        p->drainCount = 0;
                    }
                }
                if (flushed) break;
                Playpump::Status pump = p->playpump->status();
                bool empty = pump.fifoDepth == 0 && videoLow(p, 1) && audioLow(p, 1);
                unsigned count;
                {
                    std::lock_guard<std::mutex> lock(g_lock);
                    p->drainCount = empty ? p->drainCount + 1 : 0;
                    count = p->drainCount;
                }
                if (count == 4) sendEvent(p, ZAZ_TS_PLAYER_PLAYED_OUT);
            }
            continue;
        }
        bool resumed;
        uint64_t written;
        {
            std::lock_guard<std::mutex> lock(g_lock);
            resumed = p->resumed;
            written = p->bytesWritten;
            state = p->state;
        }
        if (!resumed || state != STATE_PLAYING) continue;
        uint64_t fifoSize = p->playpump->status().fifoSize;
        if (written <= 4 * fifoSize && written <= kWrittenLimit) continue;
        bool starving = videoLow(p, 3) && audioLow(p, 3);
        if (starving) {
            setTrickRates(p, 0);
            if (!stalled) {
                sendEvent(p, ZAZ_TS_PLAYER_STARVING);
                stalledAt = ZIDAD_Time();
                stalled = true;
            }
        } else if (stalled && ZIDAD_TimeSubtract(ZIDAD_Time(), stalledAt) > kResumeAfterStallMs) {
            setTrickRates(p, 1000);
            sendEvent(p, ZAZ_TS_PLAYER_RESUMED);
            stalled = false;
        }
    }
    setTrickRates(p, 1000);
}

void playpumpEventSetter(void* event, int) { static_cast<KernelEvent*>(event)->set(); }

}  // namespace

bool ZAZ_TSPlayerInit() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_player != nullptr) return true;
    if (plat_call_refused("ZAZ_TSPlayerInit", 0)) return false;
    ts_handle* p = new ts_handle();
    p->semaphore = ZIDAD_SemaphoreCreate(1);
    p->state = STATE_INITIAL;
    p->flushed = false;
    p->resumed = false;
    p->playpump = get_playpump_handle(ZAZ_TS_PLAYER_PLAYPUMP);
    p->parserBand = get_parser_band_handle(0);
    p->video = get_video_decode_handle();
    p->audio = get_audio_decode_handle(0);
    p->request = nullptr;
    p->userData = nullptr;
    p->requestOutstanding = false;
    p->requestSize = 0;
    p->bytesWritten = 0;
    p->lastPosition = 0;
    p->event = nullptr;
    p->running = false;
    p->drainCount = 0;
    g_player = p;
    return true;
}

ZAZ_TSPlayerHandle ZAZ_TSPlayerOpen() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_player == nullptr || g_openCount > 0) return nullptr;
    ++g_openCount;
    return g_player;
}

void ZAZ_TSPlayerClose(ZAZ_TSPlayerHandle player) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (player != nullptr && g_openCount > 0) --g_openCount;
}

bool ZAZ_TSPlayerStart(ZAZ_TSPlayerHandle p, ZAZ_TSPlayerRequestCallback request, ZAZ_TSPlayerEventCallback event, void* userData) {
    if (p == nullptr) return false;
    zaz_VideoStop();
    zaz_AudioStop();
    ZIDAD_SemaphoreWait(p->semaphore);
    {
        std::lock_guard<std::mutex> lock(g_lock);
        p->request = request;
        p->event = event;
        p->userData = userData;
        p->requestOutstanding = false;
        p->bytesWritten = 0;
        p->flushed = false;
        p->resumed = false;
        p->lastPosition = 0;
        p->drainCount = 0;
        g_endOfStream = false;
    }
    p->playpump->stop();
    p->playpump->flush();
    g_playpumpEvent.reset();
    g_dataReceived.reset();
    Playpump::Settings settings;
    p->playpump->getSettings(&settings);
    settings.transportType = Playpump::TRANSPORT_TS;
    settings.dataCallback = ChipCallback{playpumpEventSetter, &g_playpumpEvent, 0};
    p->playpump->setSettings(settings);
    p->playpump->start();
    uint64_t played = p->playpump->status().bytesPlayed;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_playedAtReport = played;
    }
    {
        std::lock_guard<std::mutex> lock(g_lock);
        p->state = STATE_PLAYING;
    }
    p->playpump->setPause(false);
    setTrickRates(p, 1000);
    {
        std::lock_guard<std::mutex> lock(g_lock);
        p->running = true;
    }
    g_thread = ZIDAD_ThreadCreate(playing, p, kThreadStack, kThreadPriority, "Playing thread");
    ZIDAD_SemaphoreSignal(p->semaphore);
    return true;
}

bool ZAZ_TSPlayerStop(ZAZ_TSPlayerHandle p) {
    if (p == nullptr) return false;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        p->running = false;
        p->requestOutstanding = false;
    }
    // Wakes the thread from its waits at once instead of at the end of a slice.
    g_dataReceived.set();
    g_playpumpEvent.set();
    if (g_thread != nullptr) {
        ZIDAD_ThreadWaitForExit(g_thread);
        ZIDAD_ThreadDelete(g_thread);
        g_thread = nullptr;
    }
    // An answer the client was writing when the request was withdrawn above is in the playpump
    // once the semaphore is free: the flushes come after it, never between its write and the
    // demux taking it (the thread is gone, so waiting for it under the semaphore cannot block).
    ZIDAD_SemaphoreWait(p->semaphore);
    g_dataReceived.reset();
    p->playpump->flush();
    Demux::instance().flushConsumers(p->playpump->input());
    p->video->flush();
    p->audio->flush();
    {
        std::lock_guard<std::mutex> lock(g_lock);
        p->state = STATE_STOPPED;
        p->request = nullptr;
        p->event = nullptr;
        p->userData = nullptr;
        g_endOfStream = false;
    }
    p->playpump->stop();
    ZIDAD_SemaphoreSignal(p->semaphore);
    return true;
}

bool ZAZ_TSPlayerPause(ZAZ_TSPlayerHandle p, bool pause) {
    if (p == nullptr) return false;
    int state;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        state = p->state;
        if (pause) p->resumed = false;
    }
    if (pause) {
        if (state != STATE_PAUSED) {
            {
                std::lock_guard<std::mutex> lock(g_lock);
                p->state = STATE_PAUSED;
            }
            p->playpump->setPause(true);
            setTrickRates(p, 0);
        }
        return true;
    }
    if (state != STATE_PLAYING) {
        {
            std::lock_guard<std::mutex> lock(g_lock);
            p->state = STATE_PLAYING;
        }
        p->playpump->setPause(false);
        setTrickRates(p, 1000);
        ZIDAD_Sleep(200);
        std::lock_guard<std::mutex> lock(g_lock);
        p->resumed = true;
    }
    return true;
}

// Drops everything written so far: what waits in the playpump, the packets and PES begun on its
// demux input, and the decoders' queues. A paused playpump stays paused.
bool ZAZ_TSPlayerFlush(ZAZ_TSPlayerHandle p) {
    if (p == nullptr) return false;
    ZIDAD_SemaphoreWait(p->semaphore);
    p->playpump->flush();
    Demux::instance().flushConsumers(p->playpump->input());
    p->video->flush();
    p->audio->flush();
    // What the playpump played before the flush does not count in the position after it.
    const uint64_t played = p->playpump->status().bytesPlayed;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_playedAtReport = played;
        p->bytesWritten = 0;
        p->lastPosition = 0;
        p->flushed = true;
        g_endOfStream = false;
    }
    ZIDAD_SemaphoreSignal(p->semaphore);
    return true;
}

bool ZAZ_TSPlayerRequestComplete(ZAZ_TSPlayerHandle p, void*, uint32_t length, bool endOfStream) {
    if (p == nullptr) return false;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_openCount != 1) return false;
    }
    // The answer is in the playpump before this returns: a flush the client makes next drops it,
    // never the other way round. An answer with no request outstanding (the player stopped
    // meanwhile) writes nothing.
    ZIDAD_SemaphoreWait(p->semaphore);
    bool outstanding;
    uint32_t size;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        outstanding = p->requestOutstanding;
        size = p->requestSize;
        p->requestOutstanding = false;
    }
    if (outstanding) {
        void* buffer = nullptr;
        unsigned space = 0;
        // The room may have moved while the client filled the request.
        if (p->playpump->getBuffer(&buffer, &space) == 0) {
            length = std::min<uint32_t>(std::min(length, size), space);
            if (length > 0) {
                std::memcpy(buffer, g_requestBuffer, length);
                p->playpump->writeComplete(length);
            }
            std::lock_guard<std::mutex> lock(g_lock);
            p->bytesWritten += length;
            p->flushed = false;
            g_endOfStream = endOfStream;
        }
        g_dataReceived.set();
    }
    ZIDAD_SemaphoreSignal(p->semaphore);
    return true;
}

// The position counts what the decoders have taken of the stream since the start or the last
// flush. The playpump's depth already holds the decoders' backlog besides the bytes it has not
// handed on yet, so what was written less that depth is what they have taken (the bytes the
// playpump has played since it was made count earlier sessions and what a flush dropped).
bool ZAZ_TSPlayerGetPosition(ZAZ_TSPlayerHandle p, uint64_t* position) {
    if (p == nullptr) return false;
    ZIDAD_SemaphoreWait(p->semaphore);
    Playpump::Status pump = p->playpump->status();
    uint64_t now;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        uint64_t queued = pump.fifoDepth;
        if (p->drainCount != 0) {
            now = p->bytesWritten;
        } else if ((p->resumed || p->state == STATE_PAUSED) && p->bytesWritten > queued) {
            now = p->bytesWritten - queued;
        } else if (pump.bytesPlayed == 0) {
            now = 0;
        } else {
            now = p->lastPosition + (pump.bytesPlayed - g_playedAtReport);
        }
        if (now != 0 && p->lastPosition != 0 && now < p->lastPosition) now = p->lastPosition;
        p->lastPosition = now;
        g_playedAtReport = pump.bytesPlayed;
    }
    ZIDAD_SemaphoreSignal(p->semaphore);
    if (position != nullptr) *position = now;
    return true;
}

bool is_TSPlayer_active() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_player != nullptr && (g_player->state == STATE_PLAYING || g_player->state == STATE_PAUSED);
}

PidChannel* get_pid_channel_ts_player(unsigned pid, const void*) {
    ts_handle* p;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        p = g_player;
    }
    std::lock_guard<std::mutex> hold(p != nullptr ? p->pidChannelMutex : g_earlyPidChannelMutex);
    return get_playpump_handle(ZAZ_TS_PLAYER_PLAYPUMP)->openPidChannel(pid);
}

void close_pid_channel_ts_player(PidChannel* channel) {
    if (channel == nullptr) return;
    ts_handle* p;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        p = g_player;
    }
    std::lock_guard<std::mutex> hold(p != nullptr ? p->pidChannelMutex : g_earlyPidChannelMutex);
    get_playpump_handle(ZAZ_TS_PLAYER_PLAYPUMP)->closePidChannel(channel);
}

void playpump_callback(void* event, int unused) { playpumpEventSetter(event, unused); }

void ZAZ_TraceInit_zaz_ts_player() {}

void zaz_ts_player_reset_for_test() {
    ts_handle* p;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        p = g_player;
    }
    if (p == nullptr) return;
    ZAZ_TSPlayerStop(p);
    std::lock_guard<std::mutex> lock(g_lock);
    g_openCount = 0;
    p->state = STATE_INITIAL;
}
