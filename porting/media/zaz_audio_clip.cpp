// MPEG audio clips held in memory, played through playpump 1 into the main decoder on a thread of
// their own ("zaz_video_clip"): fed in pieces, repeated, drained, and reported done.
#include "porting/media/zaz_audio_private.h"

#include "platform/chip/Playpump.h"
#include "porting/media/zaz_global_handles.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// The clip thread's states.
enum { CLIP_START = 0, CLIP_FEEDING = 1, CLIP_DRAINING = 2, CLIP_DONE = 3, CLIP_PAUSED = 4, CLIP_IDLE = 5 };
// MAX_WRITE caps one copy and so the time a stop can wait for g_feedMutex. Below DRAINED_LEVEL
// bytes the decoder's FIFO may count as played out, once its level has also stopped changing.
enum { CLIP_PID = 1, MAX_WRITE = 32768, DRAINED_LEVEL = 1000 };

// Atomic because the clip thread reads it without the semaphore. Changes are made under
// g_stateSemaphore, so that a stop or a pause cannot fall between the test and the set in
// advanceState.
std::atomic<int> g_clipState(CLIP_IDLE);
int g_savedState = CLIP_IDLE;
ZIDAD_Semaphore g_stateSemaphore = nullptr;
std::atomic<bool> g_decoderRuns(false);
PidChannel* g_clipChannel = nullptr;
// Held while the clip thread copies from the clip: a stop waits for the copy to end, so that the
// clip's bytes can be replaced or freed once the stop returns.
std::mutex g_feedMutex;

void setState(int state) {
    ZIDAD_SemaphoreWait(g_stateSemaphore);
    g_clipState = state;
    ZIDAD_SemaphoreSignal(g_stateSemaphore);
}

// Moves from one state to the next unless someone else changed it meanwhile (stop, pause).
void advanceState(int from, int to) {
    ZIDAD_SemaphoreWait(g_stateSemaphore);
    if (g_clipState == from) g_clipState = to;
    ZIDAD_SemaphoreSignal(g_stateSemaphore);
}

void onBufferSpace(void* context, int) {
    ZIDAD_Semaphore semaphore = static_cast<ZAZ_AudioRecord*>(context)->bufferSemaphore;
    if (semaphore != nullptr) ZIDAD_SemaphoreSignal(semaphore);
}

// Feeds the clip: one piece per pass.
void feed(ZAZ_AudioRecord* audio, unsigned& remaining) {
    Playpump* playpump = get_playpump_handle(1);
    void* buffer = nullptr;
    unsigned room = 0;
    if (playpump->getBuffer(&buffer, &room) != 0) {
        ZIDAD_Sleep(10);
        return;
    }
    if (room == 0) {
        // Woken by onBufferSpace or by a stop. The timeout lets the thread loop look at the state
        // again even if neither comes.
        ZIDAD_SemaphoreWaitTimeout(audio->bufferSemaphore, 100);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(g_feedMutex);
        // The state is tested again because a stop may have come since getBuffer. A clip replaced
        // by a shorter one could leave remaining above clipLength, and the unsigned offset below
        // would wrap round, as in 3000 - 5000.
        if (g_clipState != CLIP_FEEDING || audio->clipData == nullptr || remaining > audio->clipLength) return;
        unsigned n = remaining;
        if (n > MAX_WRITE) n = MAX_WRITE;
        if (n > room) n = room;
        // The offset grows as remaining shrinks: with enough room, a clip of 70000 bytes goes out
        // as 32768 bytes from 0, 32768 from 32768 and 4464 from 65536.
        std::memcpy(buffer, audio->clipData + (audio->clipLength - remaining), n);
        // On failure remaining is left as it was, so the next pass copies the same piece again.
        if (playpump->writeComplete(n) != 0) {
            ZIDAD_Sleep(10);
            return;
        }
        remaining -= n;
        if (remaining == 0) {
            // A count of 0 plays until stopped. Any other count is the number of plays, not of
            // extra repeats: 3 drops to 2 and then 1 with a refill each time, and to 0 after the
            // third play, which ends the feeding.
            if (audio->repeatCount == 0) {
                remaining = audio->clipLength;
            } else if (--audio->repeatCount == 0) {
                audio->clipFinished = true;
                advanceState(CLIP_FEEDING, CLIP_DRAINING);
            } else {
                remaining = audio->clipLength;
            }
        }
    }
    ZIDAD_Sleep(10);
}

// Waits until the decoder has played what it holds.
void drain(ZAZ_AudioRecord* audio) {
    while (!g_decoderRuns && g_clipState == CLIP_DRAINING) ZIDAD_Sleep(10);
    // No earlier level exists, so the first reading only sets last. With 400 bytes read four
    // times, the second and third readings raise steady to 1 and 2, and the fourth makes it 3 and
    // ends the clip. A changed level, or one of 1000 or more, starts the count afresh.
    unsigned last = ~0u;
    unsigned steady = 0;
    while (g_clipState == CLIP_DRAINING) {
        AudioDecoder::Status status;
        audio->decoders[0]->getStatus(&status);
        if (status.fifoBytes >= DRAINED_LEVEL || status.fifoBytes != last) {
            last = status.fifoBytes;
            steady = 0;
            ZIDAD_Sleep(10);
            continue;
        }
        if (++steady > 2) {
            advanceState(CLIP_DRAINING, CLIP_DONE);
            return;
        }
        ZIDAD_Sleep(75);
    }
}

void clipThread(void* argument) {
    ZAZ_AudioRecord* audio = static_cast<ZAZ_AudioRecord*>(argument);
    // Kept across passes of the loop: a pause only parks the thread in CLIP_PAUSED, and feeding
    // goes on later at the byte where it left off.
    unsigned remaining = 0;
    while (audio->clipThreadRun) {
        switch (g_clipState.load()) {
        case CLIP_START: {
            std::lock_guard<std::mutex> lock(g_feedMutex);
            remaining = audio->clipLength;
            // Cleared before the first piece is fed, so that a lock reported for an earlier clip
            // does not end the wait in drain.
            g_decoderRuns = false;
            advanceState(CLIP_START, CLIP_FEEDING);
            break;
        }
        case CLIP_FEEDING:
            feed(audio, remaining);
            break;
        case CLIP_DRAINING:
            drain(audio);
            break;
        case CLIP_DONE:
            // Runs on the clip thread with neither g_feedMutex nor the state semaphore held. If
            // the call-back stops the clip or starts another, advanceState leaves the new state
            // alone because it is no longer CLIP_DONE.
            if (audio->state == ZAZ_AUDIO_STATE_DECODING && audio->clipCallback != nullptr) audio->clipCallback(audio->clipUserData);
            advanceState(CLIP_DONE, CLIP_IDLE);
            break;
        case CLIP_PAUSED:
            ZIDAD_Sleep(10);
            break;
        default:
            ZIDAD_SemaphoreWait(audio->playSemaphore);
            break;
        }
    }
}

}  // namespace

// Called by the main decoder's lock notification while a clip plays.
void zaz_audio_clip_decoder_runs() { g_decoderRuns = true; }

void zaz_audio_stop_clip(ZAZ_AudioRecord* audio) {
    // The state goes first: feed tests it under g_feedMutex, so once that lock has been taken and
    // released no new copy can begin.
    if (g_stateSemaphore != nullptr) setState(CLIP_IDLE);
    {
        // A copy from the clip in progress ends before the stop goes on.
        std::lock_guard<std::mutex> lock(g_feedMutex);
    }
    if (audio->bufferSemaphore != nullptr) ZIDAD_SemaphoreSignal(audio->bufferSemaphore);
    audio->decoders[0]->stop();
    Playpump* playpump = get_playpump_handle(1);
    if (g_clipChannel != nullptr) {
        playpump->closePidChannel(g_clipChannel);
        g_clipChannel = nullptr;
    }
    playpump->stop();
    audio->state = ZAZ_AUDIO_STATE_STOPPED;
    audio->clipPlaying = false;
}

void zaz_audio_forget_clip(ZAZ_AudioRecord* audio) {
    std::lock_guard<std::mutex> lock(g_feedMutex);
    std::free(audio->clipData);
    audio->clipData = nullptr;
    audio->clipLength = 0;
}

int ZAZ_AudioFileLoad(ZAZ_AudioHandle audio, const uint8_t* data, unsigned length) {
    if (audio == nullptr) return 0;
    if (audio->clipPlaying) zaz_audio_stop_clip(audio);
    // At least one byte is asked for, as malloc(0) may return null and look like a failure. An
    // empty clip therefore loads, but ZAZ_AudioPlaySample refuses it.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(length > 0 ? length : 1));
    if (copy == nullptr) return 0;
    if (length > 0) std::memcpy(copy, data, length);
    std::lock_guard<std::mutex> lock(g_feedMutex);
    std::free(audio->clipData);
    audio->clipData = copy;
    audio->clipLength = length;
    if (audio->bufferSemaphore == nullptr) audio->bufferSemaphore = ZIDAD_SemaphoreCreate(0);
    return 1;
}

int ZAZ_AudioPlaySample(ZAZ_AudioHandle audio, unsigned repeatCount, void* userData, ZAZ_AudioClipCallback callback) {
    if (audio == nullptr || audio->clipData == nullptr || audio->clipLength == 0) return 0;
    if (audio->state == ZAZ_AUDIO_STATE_DECODING && ZAZ_AudioStop(audio) == 0) return 0;
    zaz_AudioOutputConnect(AUDIO_CODEC_MPEG, 0);
    {
        std::lock_guard<std::mutex> lock(g_feedMutex);
        audio->clipCallback = callback;
        audio->clipUserData = userData;
        audio->repeatCount = repeatCount;
        audio->clipFinished = false;
    }

    Playpump* playpump = get_playpump_handle(1);
    if (!playpump->isStarted()) {
        Playpump::Settings settings;
        playpump->getSettings(&settings);
        settings.transportType = Playpump::TRANSPORT_ES;
        settings.dataCallback = ChipCallback{onBufferSpace, audio, 0};
        if (playpump->setSettings(settings) != 0) return 0;
    }
    if (g_clipChannel == nullptr) g_clipChannel = playpump->openPidChannel(CLIP_PID);
    if (g_clipChannel == nullptr) return 0;
    if (!playpump->isStarted() && playpump->start() != 0) return 0;
    AudioDecoder::StartSettings start;
    AudioDecoder::getDefaultStartSettings(&start);
    start.pidChannel = g_clipChannel;
    start.codec = AUDIO_CODEC_MPEG;
    start.stcChannel = nullptr;
    if (audio->decoders[0]->start(start) != 0) {
        playpump->closePidChannel(g_clipChannel);
        g_clipChannel = nullptr;
        playpump->stop();
        return 0;
    }
    audio->clipThreadRun = true;
    audio->clipPlaying = true;
    audio->state = ZAZ_AUDIO_STATE_DECODING;
    if (g_stateSemaphore == nullptr) g_stateSemaphore = ZIDAD_SemaphoreCreate(1);
    // Must come before playSemaphore is signalled: a thread that woke to CLIP_IDLE would go
    // straight back to waiting.
    setState(CLIP_START);
    if (audio->playSemaphore == nullptr) audio->playSemaphore = ZIDAD_SemaphoreCreate(0);
    // One thread serves every clip: the first play creates it and later plays wake it through
    // playSemaphore. clipThreadRun is already true here, or its loop would end at once.
    if (audio->clipThread == nullptr) audio->clipThread = ZIDAD_ThreadCreate(clipThread, audio, 1024, 2, "zaz_video_clip");
    ZIDAD_SemaphoreSignal(audio->playSemaphore);
    return 1;
}

int ZAZ_AudioPause(ZAZ_AudioHandle audio, int resume) {
    if (audio == nullptr || !audio->clipPlaying || g_stateSemaphore == nullptr) return 0;
    ZIDAD_SemaphoreWait(g_stateSemaphore);
    if (resume) {
        g_clipState = g_savedState;
    } else if (g_clipState == CLIP_PAUSED) {
        g_clipState = g_savedState;
    } else {
        g_savedState = g_clipState;
        g_clipState = CLIP_PAUSED;
    }
    ZIDAD_SemaphoreSignal(g_stateSemaphore);
    return audio->decoders[0]->setTrickRate(resume ? 1000 : 0) == 0 ? 1 : 0;
}
