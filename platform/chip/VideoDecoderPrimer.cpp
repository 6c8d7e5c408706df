/*
 * Runs a non-presenting engine on a PID channel until it is either stopped or released to the
 * decoder. Start attaches the engine to the demux and stop detaches it, both outside the mutex;
 * release moves it out still attached. Meanwhile each clock tick lets the engine drop the pictures
 * that have passed.
 */
#include "platform/chip/VideoDecoderPrimer.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/Demux.h"
#include "platform/chip/VideoDecodeEngine.h"

#include <cstring>

VideoDecoderPrimer::VideoDecoderPrimer(VideoDecoder* decoder) : m_decoder(decoder), m_listening(false) {
    std::memset(&m_start, 0, sizeof m_start);
}

VideoDecoderPrimer::~VideoDecoderPrimer() {
    stop();
    ChipClock::instance().removeListener(this);
}

int VideoDecoderPrimer::start(const VideoDecoder::StartSettings& settings) {
    VideoDecodeEngine* engine = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_listening) m_listening = ChipClock::instance().addListener(this);
        ChipClock::instance().wake();
        if (m_engine != nullptr) return CHIP_ERROR_BUSY;
        // Unlike the decoder, a primer needs a clock: it is what tells passed pictures from those
        // still to be kept.
        if (settings.pidChannel == nullptr || settings.stcChannel == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
        if (settings.codec < VIDEO_CODEC_MPEG1 || settings.codec > VIDEO_CODEC_HEVC) return CHIP_ERROR_NOT_SUPPORTED;
        m_engine.reset(new VideoDecodeEngine(settings.codec, settings.stcChannel, false));
        m_start = settings;
        engine = m_engine.get();
    }
    Demux::instance().attachConsumer(settings.pidChannel, engine);
    return CHIP_OK;
}

void VideoDecoderPrimer::stop() {
    std::unique_ptr<VideoDecodeEngine> engine;
    PidChannel* channel = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Moving the pointer out marks the primer as stopped, so a second stop, or one after a
        // release, detaches nothing.
        engine = std::move(m_engine);
        channel = m_start.pidChannel;
        std::memset(&m_start, 0, sizeof m_start);
    }
    if (engine != nullptr) Demux::instance().detachConsumer(channel, engine.get());
}

bool VideoDecoderPrimer::isStarted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_engine != nullptr;
}

unsigned VideoDecoderPrimer::queuedPictures() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_engine != nullptr ? m_engine->snapshot().queuedPictures : 0;
}

// After this the new owner must detach the engine, using the PID channel in the settings handed
// over with it.
bool VideoDecoderPrimer::release(std::unique_ptr<VideoDecodeEngine>* engine, VideoDecoder::StartSettings* settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_engine == nullptr) return false;
    *engine = std::move(m_engine);
    *settings = m_start;
    std::memset(&m_start, 0, sizeof m_start);
    return true;
}

// Drops the pictures that have passed at every tick while priming.
uint64_t VideoDecoderPrimer::refresh(uint64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_engine == nullptr) return ChipClock::NO_ROUND;
    // The time the engine asks for is ignored, because a priming engine wants every tick.
    m_engine->refresh(now);
    return now + ChipClock::REFRESH_INTERVAL_TICKS;
}
