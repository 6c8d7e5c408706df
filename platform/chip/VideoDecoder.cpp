/*
 * Runs at most one decode engine, from start or a primer takeover until stop, and answers status
 * and picture requests from it or, once it is gone, from what the stop saved. The mutex guards the
 * engine pointer and that saved state. Attaching to and detaching from the demux happen outside
 * it, because packets arrive under the demux's own locks. Readers of the running engine let it
 * catch up first, so pictures that fell due since the last clock round are counted.
 */
#include "platform/chip/VideoDecoder.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/Demux.h"
#include "platform/chip/VideoDecodeEngine.h"
#include "platform/chip/VideoDecoderPrimer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {
// Negative means not decided yet; 0 is off and 1 is on.
std::atomic<int> g_testPattern{-1};
}  // namespace

void VideoDecoder::setTestPattern(bool on) { g_testPattern.store(on ? 1 : 0); }

bool VideoDecoder::testPattern() {
    int on = g_testPattern.load();
    if (on < 0) {
        const char* value = std::getenv("QUOLT_VIDEO_TEST_PATTERN");
        int expected = -1;
        // Only an undecided value is replaced, so a setTestPattern call that lands after the load
        // above wins, and the second load returns its choice. Just the exact text "1" turns the
        // pattern on; an unset variable or "true" stores 0.
        g_testPattern.compare_exchange_strong(expected, value != nullptr && std::strcmp(value, "1") == 0 ? 1 : 0);
        on = g_testPattern.load();
    }
    return on == 1;
}

VideoDecoder::VideoDecoder(unsigned index)
    : m_index(index), m_started(false), m_trickRate(1000), m_listening(false), m_held(false) {
    std::memset(&m_settings, 0, sizeof m_settings);
    std::memset(&m_start, 0, sizeof m_start);
    std::memset(&m_last, 0, sizeof m_last);
    std::memset(&m_userData, 0, sizeof m_userData);
    m_last.trickRate = 1000;
}

VideoDecoder::~VideoDecoder() {
    // Stopping first detaches the engine from the demux while it still exists. The listener is
    // then removed without the mutex held, as refresh takes that mutex.
    reset();
    ChipClock::instance().removeListener(this);
}

void VideoDecoder::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

void VideoDecoder::applyCallbacks() {
    // Without an engine the callbacks simply wait in the settings; start and startFromPrimer call
    // this again for the engine they install.
    if (m_engine != nullptr) m_engine->setCallbacks(m_settings);
}

int VideoDecoder::setSettings(const Settings& settings) {
    // The mode is a plain int, so values outside 0 to 3 are possible. A refused call leaves the
    // old settings and callbacks in force.
    if (settings.channelChangeMode < CHANNEL_CHANGE_MUTE || settings.channelChangeMode > CHANNEL_CHANGE_HOLD_UNTIL_FIRST_PICTURE) {
        return CHIP_ERROR_BAD_ARGUMENT;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = settings;
    applyCallbacks();
    return CHIP_OK;
}

void VideoDecoder::getDefaultStartSettings(StartSettings* settings) {
    std::memset(settings, 0, sizeof *settings);
    // The PID channel and clock stay null: the caller must fill in the channel, or start refuses
    // the settings.
    settings->codec = VIDEO_CODEC_MPEG2;
}

int VideoDecoder::start(const StartSettings& settings) {
    VideoDecodeEngine* engine = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Registration outlives a stop, so it is done once; if it did not succeed, the next start
        // tries again.
        if (!m_listening) m_listening = ChipClock::instance().addListener(this);
        // Comes before the other checks, so an injected code is returned even when the decoder is
        // already started or the settings are bad.
        if (int code = m_failNextStart.take()) return code;
        if (m_started) return CHIP_ERROR_BUSY;
        if (settings.pidChannel == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
        if (settings.codec < VIDEO_CODEC_MPEG1 || settings.codec > VIDEO_CODEC_HEVC) return CHIP_ERROR_NOT_SUPPORTED;
        m_engine.reset(new VideoDecodeEngine(settings.codec, settings.stcChannel, true));
        // With no engine, refresh answers NO_ROUND, so the clock has to be woken once there is
        // one. A refresh that comes at once waits on the mutex until the engine is fully set up.
        ChipClock::instance().wake();
        // The trick rate belongs to the decoder and outlives its engines, so each new engine must
        // be told it.
        m_engine->setTrickRate(m_trickRate);
        applyCallbacks();
        m_start = settings;
        m_started = true;
        m_held = false;
        engine = m_engine.get();
    }
    // Outside the decoder's lock: packets reach the engine under the demux's locks.
    Demux::instance().attachConsumer(settings.pidChannel, engine);
    return CHIP_OK;
}

// Called with the mutex held. It hands the engine and channel out instead of destroying the
// engine, so that the caller can detach after unlocking. When not started it leaves both arguments
// alone, and stop then finds a null engine.
void VideoDecoder::stopLocked(std::unique_ptr<VideoDecodeEngine>& engine, PidChannel*& channel) {
    if (!m_started) return;
    m_engine->catchUp();
    Status last;
    fillStatus(*m_engine, &last);
    VideoDecodeEngine::Snapshot s = m_engine->snapshot();
    // What describes running decoding is cleared; counters such as picturesDecoded stay readable
    // after the stop.
    last.started = false;
    last.tsm = false;
    last.queuedPictures = 0;
    last.fifoBytes = 0;
    // Modes 1 and 3 hold, 0 and 2 mute. In mode 3 with five pictures received and none shown yet,
    // the hold still applies.
    bool hold = m_settings.channelChangeMode == CHANNEL_CHANGE_HOLD_UNTIL_TSM_LOCK ||
                m_settings.channelChangeMode == CHANNEL_CHANGE_HOLD_UNTIL_FIRST_PICTURE;
    // The display keeps the last picture decoded (shown already, or about to be).
    m_held = hold && (s.pictureShown || s.picturesReceived > 0);
    m_heldPicture.reset();
    if (m_held) m_heldPicture = m_engine->screenPicture(false);
    // Without a hold the format goes as well, so getStreamInformation sees width 0 and reports
    // nothing available.
    if (!m_held) std::memset(&last.source, 0, sizeof last.source);
    last.pictureOnDisplay = m_held;
    m_last = last;
    m_userData.afdValid = s.afdValid;
    m_userData.afd = s.afd;
    // Must be read before m_start is cleared below, since the detach needs it.
    channel = m_start.pidChannel;
    engine = std::move(m_engine);
    std::memset(&m_start, 0, sizeof m_start);
    m_started = false;
}

void VideoDecoder::stop() {
    std::unique_ptr<VideoDecodeEngine> engine;
    PidChannel* channel = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        stopLocked(engine, channel);
    }
    // The local pointer keeps the engine alive until the demux has let go of it; it is destroyed
    // on return.
    if (engine != nullptr) Demux::instance().detachConsumer(channel, engine.get());
}

void VideoDecoder::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_engine != nullptr) m_engine->flush();
}

void VideoDecoder::reset() {
    stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = false;
    m_heldPicture.reset();
    std::memset(&m_last, 0, sizeof m_last);
    // The settings and the trick rate survive a reset.
    m_last.trickRate = m_trickRate;
    std::memset(&m_userData, 0, sizeof m_userData);
}

bool VideoDecoder::isStarted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

VideoDecoder::StartSettings VideoDecoder::startSettings() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_start;
}

void VideoDecoder::failNextStart(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextStart.set(code);
}

int VideoDecoder::getStatus(Status* status) const {
    if (status == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Freeze and trick rate can change while stopped, so they come from the live fields and not
    // from the saved status.
    if (!m_started) {
        *status = m_last;
        status->started = false;
        status->tsm = false;
        status->frozen = m_settings.freeze;
        status->trickRate = m_trickRate;
        return CHIP_OK;
    }
    m_engine->catchUp();
    fillStatus(*m_engine, status);
    status->frozen = m_settings.freeze;
    status->pictureOnDisplay = status->pictureOnDisplay || m_held;
    status->trickRate = m_trickRate;
    return CHIP_OK;
}

void VideoDecoder::fillStatus(const VideoDecodeEngine& engine, Status* status) {
    VideoDecodeEngine::Snapshot s = engine.snapshot();
    // Zeroing first leaves the source empty when no format is known. Freeze, trick rate and the
    // hold are unknown to the engine and left to the caller.
    std::memset(status, 0, sizeof *status);
    status->started = true;
    status->tsm = s.tsm;
    status->pictureOnDisplay = s.pictureShown;
    if (s.haveFormat) status->source = s.format;
    status->ptsValid = s.ptsValid;
    status->pts = s.pts;
    status->picturesDecoded = s.picturesDecoded;
    status->picturesReceived = s.picturesReceived;
    status->queuedPictures = s.queuedPictures;
    status->fifoBytes = s.queuedBytes;
    status->headerErrors = s.headerErrors;
    status->ptsErrors = s.ptsErrors;
    status->droppedPictures = s.droppedPictures;
    status->endOfStream = s.endOfStream;
    status->undecodable = s.undecodable;
    status->decodeErrors = s.decodeErrors;
    status->pes = s.pes;
}

int VideoDecoder::getStreamInformation(StreamInformation* information) const {
    if (information == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    Status status;
    // getStatus takes the mutex, which is not recursive, so it must not be held here.
    getStatus(&status);
    std::memset(information, 0, sizeof *information);
    if (status.source.width == 0) return CHIP_ERROR_NOT_AVAILABLE;
    information->valid = true;
    information->codec = status.source.codec;
    information->width = status.source.width;
    information->height = status.source.height;
    information->aspectRatio = status.source.aspectRatio;
    information->sampleAspectX = status.source.sampleAspectX;
    information->sampleAspectY = status.source.sampleAspectY;
    information->frameRate = status.source.frameRate;
    information->interlaced = status.source.interlaced;
    return CHIP_OK;
}

int VideoDecoder::getUserDataStatus(UserDataStatus* status) const {
    if (status == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_engine == nullptr) {
        *status = m_userData;
        return CHIP_OK;
    }
    m_engine->catchUp();
    VideoDecodeEngine::Snapshot s = m_engine->snapshot();
    status->afdValid = s.afdValid;
    status->afd = s.afd;
    return CHIP_OK;
}

int VideoDecoder::setTrickRate(int rate) {
    if (rate < 0) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trickRate = rate;
    if (m_engine != nullptr) m_engine->setTrickRate(rate);
    // The next round was worked out at the old rate, so the clock is woken to ask again.
    ChipClock::instance().wake();
    return CHIP_OK;
}

int VideoDecoder::trickRate() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_trickRate;
}

int VideoDecoder::startFromPrimer(VideoDecoderPrimer* primer) {
    if (primer == nullptr || primer->decoder() != this) return CHIP_ERROR_BAD_ARGUMENT;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_listening) m_listening = ChipClock::instance().addListener(this);
        if (m_started) return CHIP_ERROR_BUSY;
    }
    std::unique_ptr<VideoDecodeEngine> engine;
    StartSettings settings;
    // The primer's start attached this engine to its PID channel and release leaves it attached,
    // so no attach follows here.
    if (!primer->release(&engine, &settings)) return CHIP_ERROR_NOT_STARTED;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_engine = std::move(engine);
    m_engine->setTrickRate(m_trickRate);
    // Callbacks are in place before presenting begins, so its first notifications have somewhere
    // to go.
    applyCallbacks();
    m_engine->startPresenting(settings.stcChannel);
    ChipClock::instance().wake();
    m_start = settings;
    m_started = true;
    m_held = false;
    return CHIP_OK;
}

std::shared_ptr<AvPicture> VideoDecoder::screenPicture(bool full) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_engine != nullptr) {
        m_engine->catchUp();
        std::shared_ptr<AvPicture> picture = m_engine->screenPicture(full);
        // Held until the first picture of the new stream (the hold modes).
        if (picture != nullptr || !m_held) return picture;
    }
    return m_held ? m_heldPicture : nullptr;
}

uint64_t VideoDecoder::refresh(uint64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_engine != nullptr ? m_engine->refresh(now) : ChipClock::NO_ROUND;
}
