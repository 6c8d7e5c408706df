/*
 * Decodes the first frame of a PNG on the calling thread and leaves the later frames of an
 * animation to a worker thread. startDecoding puts the implementation in m_animations and sends a
 * wake message; threadMain sleeps for as long as sleepMs allows and then advances the frames that
 * are due. Both sides share the list under m_mutex, while the queue carries only wake and end
 * messages and no picture data.
 */
#include "hal/PngImageDecoder.h"

#include "utilities/StepClock.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>

namespace hal {

namespace {

// Numbers the decoder threads; every start attempt takes one.
std::atomic<int> g_threadNumber{0};

const int kStackSize = 0x18000;
const ZIDAD_TaskPriority kPriority = 1;
const int kQueueLength = 10;
// How often the thread looks at the animations while the step clock is stopped.
const int kPollMs = 10;
// Message words of the queue: 0 ends the thread, kWake makes it look at the animations again.
const uintptr_t kWake = 1;

}  // namespace

PngImageDecoder::PngImageDecoder(bool startThread) : m_started(false), m_ending(false), m_rounds(0) {
    m_mutex.initialise();
    if (startThread) threadStart();
}

PngImageDecoder::~PngImageDecoder() {
    // The thread must be gone before the loop below, which deletes without taking the lock.
    threadEnd();
    for (PngImageDecoderImpl* impl : m_animations) delete impl;
    m_animations.clear();
}

bool PngImageDecoder::threadStart() {
    if (m_started) return true;
    if (!m_queue.isInitialised() && !m_queue.initialise(kQueueLength)) return false;
    if (!m_mutex.initialise()) return false;
    char name[40];
    std::snprintf(name, sizeof name, "PngImageDecoderTask%d", g_threadNumber.fetch_add(1));
    // Left true by threadEnd, the flag would make a restarted thread leave its loop after its
    // first wait.
    m_ending = false;
    m_started = m_thread.initialise(this, kStackSize, kPriority, name);
    return m_started;
}

void PngImageDecoder::threadEnd() {
    if (!m_started) return;
    ZIDAD_Message message = {{0, 0, 0}};
    // The flag ends the thread within one poll should the queue refuse the message.
    m_ending = true;
    m_queue.sendTimeout(message, 100);
    m_thread.waitForExit();
    m_thread.terminate();
    m_queue.terminate();
    m_started = false;
}

unsigned PngImageDecoder::runningAnimations() const {
    if (!m_mutex.isInitialised()) return 0;
    ZidadMutexLock lock(m_mutex);
    return unsigned(m_animations.size());
}

int PngImageDecoder::decodeImage(AnySource& source, AnyMutableImage& image, const ImageProperties* requested,
                                 ImageFrameCallback callback, void* first, void* second) {
    return startDecoding(source, image, requested, callback, first, second);
}

int PngImageDecoder::startDecoding(AnySource& source, AnyMutableImage& image, const ImageProperties* requested,
                                   ImageFrameCallback callback, void* first, void* second) {
    PngImageDecoderImpl* impl = new (std::nothrow) PngImageDecoderImpl;
    if (impl == nullptr) return OutOfMemory;
    int status = impl->initialize();
    if (status == Done) status = impl->decodeImage(source, image, requested, callback, first, second);
    // Without the mutex the list cannot be shared with the thread, so the picture then stays on
    // its first frame as well.
    bool keep = status == Done && impl->isAnimated() && callback != nullptr && m_mutex.isInitialised();
    if (keep) {
        {
            ZidadMutexLock lock(m_mutex);
            m_animations.push_back(impl);
        }
        // The thread may sleep until a later frame or for ever: it looks again now. A full queue
        // holds messages that wake it anyway.
        if (m_started) {
            // Sent after the insertion, so a thread that worked out its sleep from the old list
            // finds the message waiting and works it out again.
            ZIDAD_Message wake = {{kWake, 0, 0}};
            m_queue.sendTimeout(wake, 0);
        }
    } else {
        delete impl;
    }
    return status;
}

void PngImageDecoder::endAnimationsLocked(const std::function<bool(const PngImageDecoderImpl&)>& which) {
    for (auto it = m_animations.begin(); it != m_animations.end();) {
        if (which(**it)) {
            (*it)->finish();
            delete *it;
            it = m_animations.erase(it);
        } else {
            ++it;
        }
    }
}

void PngImageDecoder::stopDecoding(void* first) {
    if (!m_mutex.isInitialised()) return;
    // Waits for a round in progress to end, so on return none of the animations ended here can
    // still write to its image.
    ZidadMutexLock lock(m_mutex);
    endAnimationsLocked([first](const PngImageDecoderImpl& impl) { return impl.isObjectOk(first); });
}

AnyMutableImage* PngImageDecoder::settleFirstFrame(AnyMutableImage* image,
                                                   const std::function<AnyMutableImage*(AnyMutableImage*)>& settle) {
    if (!m_mutex.isInitialised()) return settle(image);
    ZidadMutexLock lock(m_mutex);
    AnyMutableImage* result = settle(image);
    // The animation is looked up by its target image here, not by the call-back context as in
    // stopDecoding.
    if (result == nullptr) endAnimationsLocked([image](const PngImageDecoderImpl& impl) { return impl.decodesInto(image); });
    return result;
}

int PngImageDecoder::sleepMs() {
    StepClock& clock = StepClock::instance();
    if (clock.isManual()) return kPollMs;
    uint32_t now = clock.now();
    int64_t soonest = -1;
    ZidadMutexLock lock(m_mutex);
    for (PngImageDecoderImpl* impl : m_animations) {
        int64_t left = impl->msUntilReady(now);
        // Keeps the shortest wait and passes over ended animations, which report -1: waits of 250,
        // -1 and 40 give 40.
        if (left >= 0 && (soonest < 0 || left < soonest)) soonest = left;
    }
    // With 90000 ms left the thread wakes after 60000, finds nothing due and sleeps for the
    // remaining 30000.
    return soonest < 0 ? -1 : int(std::min<int64_t>(soonest, 60000));
}

void PngImageDecoder::threadMain() {
    for (;;) {
        ZIDAD_Message message;
        // sleepMs has released the lock before the wait begins, so decodings can start and stop
        // meanwhile. A timeout and a wake message both go on to a round.
        if (m_queue.receiveTimeout(message, sleepMs()) && message.word[0] == 0) break;
        if (m_ending) break;
        uint32_t now = StepClock::instance().now();
        {
            ZidadMutexLock lock(m_mutex);
            for (PngImageDecoderImpl* impl : m_animations) {
                if (impl->isReadyToDecode(now)) impl->decodeNextFrame(now);
            }
        }
        m_rounds.fetch_add(1);
    }
}

}  // namespace hal
