#include "media/framework/ActiveDecoderRunner.h"

#include "media/framework/AnyDecoder.h"
#include "media/framework/AnyRawPacket.h"
#include "media/framework/AnyRenderer.h"
#include "utilities/QuoltTracer.h"

namespace Media {
namespace {
QuoltTracer s_tracer("ActiveDecoderRunner", false);
}

const char* ActiveDecoderRunner::threadNameFor(int streamType) {
    switch (streamType) {
    case STREAM_VIDEO: return "ActiveVideoDecoder";
    case STREAM_AUDIO: return "ActiveAudioDecoder";
    case STREAM_AUDIO_2:
    case STREAM_AUDIO_3: return "ActiveSurAudioDecoder";
    case STREAM_SUBTITLE: return "ActiveSubtitleDecoder";
    default: return "ActiveDecoder";
    }
}

bool ActiveDecoderRunner::init(AnyDecoder* decoder, AnyRenderer* renderer, AnyDecoderRunnerObserver* observer, int streamType) {
    // The decoder becomes the runner's only once it runs: on failure the caller keeps it.
    if (decoder == nullptr || renderer == nullptr) return false;
    m_renderer = renderer;
    m_observer = observer;
    m_streamType = streamType;
    m_wake = ZIDAD_SemaphoreCreate(0);
    if (m_wake == nullptr || !m_lock.initialise()) return false;
    ThreadDetails details;
    if (!decoder->getThreadDetails(details)) return false;
    if (!m_queue.init(details.packetQueueBytes)) return false;
    m_decoder = decoder;
    m_running = true;
    if (!m_thread.initialise(this, details.stackSize, details.priority, threadNameFor(streamType))) {
        m_running = false;
        m_decoder = nullptr;
        return false;
    }
    m_threadStarted = true;
    return true;
}

ActiveDecoderRunner::~ActiveDecoderRunner() {
    if (m_threadStarted) {
        m_running = false;
        m_renderer->cancel();
        m_paused = false;
        ZIDAD_SemaphoreSignal(m_wake);
        m_discard = true;
        m_queue.clear();
        m_queue.noMoreData();
        m_thread.waitForExit();
    }
    if (m_decoder != nullptr && !m_decoder->isEmbeddedDecoder()) delete m_decoder;
    if (m_wake != nullptr) ZIDAD_SemaphoreDestroy(m_wake);
}

int ActiveDecoderRunner::queueRawPacket(AnyRawPacket* packet) {
    if (!m_running) return NOT_QUEUED;
    return m_queue.add(packet);
}

bool ActiveDecoderRunner::flush() {
    if (!m_running) return true;
    m_discard = true;
    if (!m_renderer->cancel() || !m_renderer->resetRenderer()) return false;
    {
        ZidadMutexLock hold(m_lock);
        int64_t first = m_queue.firstPacketPosition();
        if (first != -1) m_nextPosition = first;
        m_queue.clear();
    }
    pause(false);
    return true;
}

bool ActiveDecoderRunner::pause(bool paused) {
    if (!m_running || m_paused == paused) return m_paused;
    if (!m_renderer->pause(paused)) return m_paused;
    m_paused = paused;
    ZIDAD_SemaphoreSignal(m_wake);
    return m_paused;
}

void ActiveDecoderRunner::noMoreData() {
    // Finished at once only when nothing is left at all: a packet still being presented (the last
    // subtitle, waiting for its time) is finished when the thread reaches the end mark.
    if (m_queue.isEmpty() && !m_holding && m_observer != nullptr) m_observer->notify(m_streamType, RUNNER_FINISHED);
    m_queue.noMoreData();
}

int64_t ActiveDecoderRunner::nextPacketPosition() {
    ZidadMutexLock hold(m_lock);
    return m_nextPosition;
}

int64_t ActiveDecoderRunner::lastPacketPosition() {
    ZidadMutexLock hold(m_lock);
    return m_lastPosition;
}

void ActiveDecoderRunner::presentDecoded(AnyDecodedPacket* decoded, AnyRawPacket* packet) {
    while (decoded != nullptr && m_running) {
        if (!m_discard && decoded->hasRenderableData()) {
            if (m_renderer->render(decoded)) {
                m_renderFailures = 0;
                m_lastPosition = packet->position();
            } else {
                ++m_renderFailures;
            }
        }
        decoded = m_decoder->getNextDecodedPacket();
    }
}

void ActiveDecoderRunner::threadMain() {
    while (m_running) {
        while (m_paused && m_running) ZIDAD_SemaphoreWait(m_wake);
        if (!m_running) break;
        m_discard = false;
        AnyRawPacket* packet = nullptr;
        m_holding = true;
        int answer = m_queue.remove(packet);
        if (answer != RawPacketQueue::REMOVED) m_holding = false;
        if (answer == RawPacketQueue::END_OF_DATA) {
            if (!m_running) break;
            m_renderer->waitForLastPacket();
            if (m_observer != nullptr) m_observer->notify(m_streamType, RUNNER_FINISHED);
            continue;
        }
        if (answer != RawPacketQueue::REMOVED || packet == nullptr) continue;
        if (packet->hasDiscontinuity()) {
            if (!m_decoder->reset()) ++m_decodeFailures;
            if (!m_renderer->cancel() || !m_renderer->resetRenderer()) ++m_renderFailures;
        }
        bool dropped = false;
        bool failed = false;
        {
            ZidadMutexLock hold(m_lock);
            if (m_discard) m_queue.clear();
            if (m_queue.isAllocatorEmpty()) {
                // Emptying the queue released the packet's memory too.
                dropped = true;
            } else {
                m_corrector.applyTimeCorrection(packet);
                AnyDecodedPacket* decoded = m_decoder->decodePacket(packet);
                if (decoded != nullptr) {
                    m_decodeFailures = 0;
                    presentDecoded(decoded, packet);
                    m_nextPosition = -1;
                } else {
                    ++m_decodeFailures;
                }
                failed = m_decodeFailures > FAILURE_LIMIT || m_renderFailures > FAILURE_LIMIT;
                if (m_discard) {
                    if (!m_queue.isAllocatorEmpty()) m_queue.clear();
                    dropped = true;
                    m_decodeFailures = m_renderFailures = 0;
                }
            }
        }
        if (!dropped) deleteRawPacket(packet);
        m_holding = false;
        if (failed) {
            if (m_observer != nullptr) m_observer->notify(m_streamType, RUNNER_FAILED);
            m_running = false;
        }
    }
}

}  // namespace Media
