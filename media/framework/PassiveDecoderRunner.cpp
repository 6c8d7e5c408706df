/*
 * Decodes and renders each packet inside queueRawPacket, on the caller's thread, so a slow decoder
 * or renderer holds the caller up. A successful init has to come first, since the other calls use
 * the decoder and renderer without testing them. Two separate failure counts lead to
 * RUNNER_FAILED, and noMoreData ends in RUNNER_FINISHED.
 */
#include "media/framework/PassiveDecoderRunner.h"

#include "media/framework/AnyDecoder.h"
#include "media/framework/AnyRawPacket.h"
#include "media/framework/AnyRenderer.h"
#include "utilities/QuoltTracer.h"

namespace Media {
namespace {
QuoltTracer s_tracer("PassiveDecoderRunner", false);
}

PassiveDecoderRunner::~PassiveDecoderRunner() {
    if (m_renderer != nullptr) m_renderer->cancel();
    // After init the runner owns the decoder, unless it is an embedded one; the renderer is
    // cancelled but not deleted.
    if (m_decoder != nullptr && !m_decoder->isEmbeddedDecoder()) delete m_decoder;
}

bool PassiveDecoderRunner::init(AnyDecoder* decoder, AnyRenderer* renderer, AnyDecoderRunnerObserver* observer, int streamType) {
    if (decoder == nullptr || renderer == nullptr) return false;
    m_decoder = decoder;
    m_renderer = renderer;
    m_observer = observer;
    m_streamType = streamType;
    return true;
}

int PassiveDecoderRunner::queueRawPacket(AnyRawPacket* packet) {
    if (packet == nullptr) return NOT_QUEUED;
    m_corrector.applyTimeCorrection(packet);
    if (packet->hasDiscontinuity()) {
        if (!m_decoder->reset()) ++m_decodeFailures;
        // A failed cancel skips resetRenderer, and the pair counts as one failure.
        if (!m_renderer->cancel() || !m_renderer->resetRenderer()) ++m_renderFailures;
    }
    AnyDecodedPacket* decoded = m_decoder->decodePacket(packet);
    if (decoded != nullptr) {
        m_decodeFailures = 0;
        while (decoded != nullptr) {
            if (decoded->hasRenderableData()) {
                if (m_renderer->render(decoded)) {
                    m_renderFailures = 0;
                    m_lastPosition = packet->position();
                } else {
                    ++m_renderFailures;
                }
            }
            decoded = m_decoder->getNextDecodedPacket();
        }
    } else {
        ++m_decodeFailures;
    }
    // The counts are not cleared here, so a further failing packet notifies again. Below the
    // limit, a packet that failed to decode is still answered with QUEUED.
    if (m_decodeFailures >= FAILURE_LIMIT || m_renderFailures >= FAILURE_LIMIT) {
        if (m_observer != nullptr) m_observer->notify(m_streamType, RUNNER_FAILED);
        return NOT_QUEUED;
    }
    return QUEUED;
}

bool PassiveDecoderRunner::flush() { return m_renderer->cancel(); }

void PassiveDecoderRunner::unlock() { m_renderer->cancel(); }

bool PassiveDecoderRunner::pause(bool paused) {
    if (m_paused == paused) return true;
    if (!m_renderer->pause(paused)) return false;
    // Set after the renderer has agreed, so a refused change can be tried again.
    m_paused = paused;
    return true;
}

void PassiveDecoderRunner::noMoreData() {
    m_renderer->waitForLastPacket();
    if (m_observer != nullptr) m_observer->notify(m_streamType, RUNNER_FINISHED);
}

}  // namespace Media
