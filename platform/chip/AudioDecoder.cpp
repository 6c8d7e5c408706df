#include "platform/chip/AudioDecoder.h"

#include "platform/chip/AudioSink.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipResult.h"
#include "platform/chip/Demux.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/Timestamp.h"

#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

QuoltTracer s_tracer("chip/audiodecoder", false);

// Decoded chunks kept waiting for their time (a few seconds of frames).
const size_t kMaxPcmChunks = 600;

// One sink write at a time, whichever decoder writes.
std::mutex g_sinkWrite;

int16_t clip16(int64_t v) { return static_cast<int16_t>(std::max<int64_t>(-32768, std::min<int64_t>(32767, v))); }

bool formatOf(unsigned codec, AudioFrameHeader::Format* format) {
    switch (codec) {
    case AUDIO_CODEC_MPEG: *format = AudioFrameHeader::FORMAT_MPEG; return true;
    case AUDIO_CODEC_AC3: *format = AudioFrameHeader::FORMAT_AC3; return true;
    case AUDIO_CODEC_EAC3: *format = AudioFrameHeader::FORMAT_EAC3; return true;
    case AUDIO_CODEC_AAC_ADTS:
    case AUDIO_CODEC_AAC_PLUS_ADTS: *format = AudioFrameHeader::FORMAT_ADTS; return true;
    case AUDIO_CODEC_AAC_LOAS:
    case AUDIO_CODEC_AAC_PLUS_LOAS: *format = AudioFrameHeader::FORMAT_LOAS; return true;
    default: return false;
    }
}

}  // namespace

AudioDecoder::AudioDecoder(unsigned index)
    : m_index(index),
      m_started(false),
      m_trickRate(1000),
      m_listening(false),
      m_queuedBytes(0),
      m_nextDue(0),
      m_haveLastPts(false),
      m_lastPts(0),
      m_lastDuration(0),
      m_firstPtsSent(false),
      m_haveFormat(false),
      m_pcmOffset(0),
      m_havePlayedUpTo(false),
      m_playedUpTo(0),
      m_esOffset(0),
      m_esBase(0) {
    getDefaultSettings(&m_settings);
    std::memset(m_codecSettings, 0, sizeof m_codecSettings);
    std::memset(&m_start, 0, sizeof m_start);
    std::memset(&m_state, 0, sizeof m_state);
}

AudioDecoder::~AudioDecoder() {
    stop();
    ChipClock::instance().removeListener(this);
}

void AudioDecoder::getDefaultSettings(Settings* settings) {
    std::memset(settings, 0, sizeof *settings);
    settings->volumeMatrix[0][0] = UNITY_VOLUME;
    settings->volumeMatrix[1][1] = UNITY_VOLUME;
}

void AudioDecoder::getSettings(Settings* settings) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_settings;
}

int AudioDecoder::setSettings(const Settings& settings) {
    if (settings.descriptionDecoder == this) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = settings;
    return CHIP_OK;
}

int AudioDecoder::getCodecSettings(unsigned codec, CodecSettings* settings) const {
    if (codec >= AUDIO_CODECS || settings == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    *settings = m_codecSettings[codec];
    return CHIP_OK;
}

int AudioDecoder::setCodecSettings(unsigned codec, const CodecSettings& settings) {
    if (codec >= AUDIO_CODECS) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_codecSettings[codec] = settings;
    if (m_started && m_start.codec == codec) applyCodecSettings();
    return CHIP_OK;
}

void AudioDecoder::applyCodecSettings() {
    if (m_av == nullptr || (m_start.codec != AUDIO_CODEC_AC3 && m_start.codec != AUDIO_CODEC_EAC3)) return;
    const int range = m_codecSettings[m_start.codec].first;
    // 0: as coded; 1: line mode; 2: RF mode.
    m_av->setOption("drc_scale", range == 0 ? 0.0 : 1.0);
    m_av->setOption("heavy_compr", range == 2 ? 1.0 : 0.0);
    m_av->setOption("target_level", range == 1 ? -31.0 : range == 2 ? -20.0 : 0.0);
}

void AudioDecoder::getDefaultStartSettings(StartSettings* settings) {
    std::memset(settings, 0, sizeof *settings);
    settings->codec = AUDIO_CODEC_MPEG;
}

int AudioDecoder::start(const StartSettings& settings) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_listening) m_listening = ChipClock::instance().addListener(this);
        if (int code = m_failNextStart.take()) return code;
        if (m_started) return CHIP_ERROR_BUSY;
        if (settings.pidChannel == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
        AudioFrameHeader::Format format;
        if (!formatOf(settings.codec, &format)) return CHIP_ERROR_NOT_SUPPORTED;
        m_assembler.reset(new PesAssembler(MAX_PES_BYTES));
        m_framer.reset(new AudioFramer(format));
        m_tracker.reset();
        m_queue.clear();
        m_queuedBytes = 0;
        m_nextDue = 0;
        m_haveLastPts = false;
        m_lastDuration = 0;
        m_firstPtsSent = false;
        m_haveFormat = false;
        std::memset(&m_state, 0, sizeof m_state);
        m_state.codec = settings.codec;
        std::string missing;
        m_av = AvDecoder::createAudio(settings.codec, &missing);
        m_state.undecodable = m_av == nullptr;
        // Each codec without a decoder is named once.
        static std::atomic<unsigned> told{0};
        const unsigned bit = 1u << (settings.codec % 32);
        if (m_av == nullptr && (told.fetch_or(bit) & bit) == 0) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("no decoder for %s: silence\n", missing.c_str()));
        }
        m_pcm.clear();
        m_pcmOffset = 0;
        m_havePlayedUpTo = false;
        clearElementary();
        m_start = settings;
        m_started = true;
        applyCodecSettings();
    }
    ChipClock::instance().wake();
    // Outside the decoder's lock: packets arrive under the demux's locks.
    Demux::instance().attachConsumer(settings.pidChannel, this);
    return CHIP_OK;
}

void AudioDecoder::stop() {
    PidChannel* channel = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started) return;
        channel = m_start.pidChannel;
        m_started = false;
    }
    Demux::instance().detachConsumer(channel, this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.pes = m_assembler->counters();
    m_state.framing = m_framer->counters();
    m_queue.clear();
    m_queuedBytes = 0;
    m_state.fifoBytes = 0;
    std::memset(&m_start, 0, sizeof m_start);
    m_pcm.clear();
    m_pcmOffset = 0;
    clearElementary();
}

void AudioDecoder::clearElementary() {
    m_esBytes.clear();
    m_esBytes.shrink_to_fit();
    m_esOffset = 0;
    m_esBase = 0;
}

void AudioDecoder::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) return;
    m_assembler->reset();
    m_framer->reset();
    m_tracker.reset();
    m_queue.clear();
    m_queuedBytes = 0;
    m_nextDue = 0;
    m_haveLastPts = false;
    if (m_av != nullptr) m_av->reset();
    m_pcm.clear();
    m_pcmOffset = 0;
    m_havePlayedUpTo = false;
    clearElementary();
}

bool AudioDecoder::isStarted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

AudioDecoder::StartSettings AudioDecoder::startSettings() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_start;
}

void AudioDecoder::failNextStart(int code) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failNextStart.set(code);
}

int AudioDecoder::getStatus(Status* status) {
    if (status == nullptr) return CHIP_ERROR_BAD_ARGUMENT;
    uint64_t now = 0;
    const bool running = ChipClock::instance().runningTime(&now);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (running) playDue(now);
    *status = m_state;
    status->started = m_started;
    status->tsm = m_started && m_start.stcChannel != nullptr;
    status->trickRate = m_trickRate;
    if (m_started) {
        status->locked = m_framer->locked();
        status->fifoBytes = m_queuedBytes + m_framer->heldBytes();
        status->queuedFrames = static_cast<unsigned>(m_queue.size());
        status->pes = m_assembler->counters();
        status->framing = m_framer->counters();
    } else {
        status->locked = false;
        status->queuedFrames = 0;
    }
    return CHIP_OK;
}

int AudioDecoder::setTrickRate(int rate) {
    if (rate < 0) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trickRate = rate;
    ChipClock::instance().wake();
    return CHIP_OK;
}

int AudioDecoder::trickRate() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_trickRate;
}

void AudioDecoder::transportPacket(const uint8_t* packet) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_started) m_assembler->packet(packet, *this);
}

void AudioDecoder::elementaryData(const uint8_t* data, unsigned size) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) return;
    // An elementary stream (a clip from memory) is heard too. It comes far ahead of its playing
    // and carries no timestamps, so its bytes wait here and each frame is decoded as it plays.
    if (m_esBytes.size() == m_esOffset) {
        m_esBytes.clear();
        m_esOffset = 0;
        m_esBase = m_framer->position();
    }
    m_esBytes.insert(m_esBytes.end(), data, data + size);
    m_framer->data(data, size, *this);
    // Bytes no frame still to play needs (what the framer passed over as no frame, the frames
    // dropped from a full queue) go, so that a stream without frames is not kept for ever.
    const uint64_t needed = m_queue.empty() ? m_framer->position() - m_framer->heldBytes() : m_queue.front().end - m_queue.front().bytes;
    if (needed > m_esBase) consumeElementary(static_cast<size_t>(needed - m_esBase));
}

void AudioDecoder::consumeElementary(size_t n) {
    n = std::min(n, m_esBytes.size() - m_esOffset);
    m_esOffset += n;
    m_esBase += n;
    // What was taken is dropped once it is the larger part of the buffer.
    if (m_esOffset > m_esBytes.size() / 2) {
        m_esBytes.erase(m_esBytes.begin(), m_esBytes.begin() + static_cast<std::ptrdiff_t>(m_esOffset));
        m_esOffset = 0;
    }
}

void AudioDecoder::decodeElementaryUpTo(uint64_t end) {
    if (m_esBytes.size() == m_esOffset || end <= m_esBase) return;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(end - m_esBase, m_esBytes.size() - m_esOffset));
    decodeForSink(m_esBytes.data() + m_esOffset, static_cast<unsigned>(n), AV_NO_TIMESTAMP);
    consumeElementary(n);
}

unsigned AudioDecoder::backlogBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started ? m_queuedBytes + m_framer->heldBytes() : 0;
}

std::shared_ptr<AudioSink> AudioDecoder::decodeForSink(const uint8_t* data, unsigned size, int64_t pts) {
    // Samples are made only while a sink takes them.
    std::shared_ptr<AudioSink> sink = chipAudioSink();
    if (sink == nullptr || m_av == nullptr) return nullptr;
    m_av->feed(data, size, pts, nullptr, [this](AvSamples& samples) {
        if (m_pcm.size() >= kMaxPcmChunks) {
            m_pcm.pop_front();
            m_pcmOffset = 0;
        }
        m_pcm.push_back(std::move(samples));
    });
    m_state.decodeErrors = m_av->counters().errors;
    return sink;
}

void AudioDecoder::pes(const PesAssembler::Pes& pes) {
    if (pes.hasPts) m_tracker.add(m_framer->position(), pes.pts);
    m_framer->data(pes.payload, pes.payloadSize, *this);
    const int64_t pts = pes.hasPts ? static_cast<int64_t>(pes.pts) : AV_NO_TIMESTAMP;
    std::shared_ptr<AudioSink> sink = decodeForSink(pes.payload, pes.payloadSize, pts);
    if (sink == nullptr) return;
    // S/PDIF passing this decoder's stream through: the compressed frames as they came.
    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    if (configuration.spdifOutput != nullptr) {
        for (const AudioConnector& input : configuration.spdifOutput->inputs()) {
            if (input == connector(AudioConnector::COMPRESSED)) {
                std::lock_guard<std::mutex> lock(g_sinkWrite);
                sink->writeCompressed(pes.payload, pes.payloadSize, static_cast<int>(m_start.codec), pts);
            }
        }
    }
}

bool AudioDecoder::feedsDac() const {
    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    if (configuration.audioDac == nullptr) return false;
    const AudioConnector stereo = connector(AudioConnector::STEREO);
    for (const AudioConnector& input : configuration.audioDac->inputs()) {
        if (input == stereo || input == connector(AudioConnector::MULTICHANNEL)) return true;
        if (input.source != AudioConnector::MIXER) continue;
        AudioMixer* mixer = ChipPlatform::instance().audioMixer(input.index);
        if (mixer == nullptr) continue;
        AudioMixer::Settings settings;
        mixer->getSettings(&settings);
        if (!settings.master.isNone()) {
            if (settings.master == stereo) return true;
            continue;
        }
        // A mixer without a master: its first input sets the timing.
        std::vector<AudioConnector> inputs = mixer->inputs();
        if (!inputs.empty() && inputs.front() == stereo) return true;
    }
    return false;
}

void AudioDecoder::mixChunk(const AvSamples& chunk, size_t from, size_t frames, int32_t* mix) const {
    if (m_settings.muted) return;
    // A dual-channel stream: the choice of its two programmes (1 the first, 2 the second, 3 both
    // mixed) on both sides before the matrix.
    const bool dual = (m_start.codec == AUDIO_CODEC_MPEG && m_state.mpegMode == 2) ||
                      ((m_start.codec == AUDIO_CODEC_AC3 || m_start.codec == AUDIO_CODEC_EAC3) && m_state.acmod == 0);
    const int choice = dual ? m_settings.dualMonoMode : 0;
    const int64_t unity = UNITY_VOLUME;
    for (size_t i = 0; i < frames; ++i) {
        int64_t l = chunk.samples[2 * (from + i)], r = chunk.samples[2 * (from + i) + 1];
        if (choice == 1) r = l;
        else if (choice == 2) l = r;
        else if (choice == 3) l = r = (l + r) / 2;
        mix[2 * i] += static_cast<int32_t>((m_settings.volumeMatrix[0][0] * l + m_settings.volumeMatrix[0][1] * r) / unity);
        mix[2 * i + 1] += static_cast<int32_t>((m_settings.volumeMatrix[1][0] * l + m_settings.volumeMatrix[1][1] * r) / unity);
    }
}

void AudioDecoder::mixDescriptionInto(int64_t pts, int32_t* mix, size_t frames, unsigned rate) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) return;
    size_t at = 0;  // the frame of mix the next description sample goes to
    while (!m_pcm.empty() && at < frames) {
        AvSamples& chunk = m_pcm.front();
        if (chunk.sampleRate != rate || chunk.frames() <= m_pcmOffset) {
            m_pcm.pop_front();
            m_pcmOffset = 0;
            continue;
        }
        if (pts != AV_NO_TIMESTAMP && chunk.pts != AV_NO_TIMESTAMP && at == 0) {
            // Where the description's next sample lies against the main chunk.
            const int64_t start = timestamp::difference(static_cast<uint64_t>(chunk.pts), static_cast<uint64_t>(pts)) +
                                  static_cast<int64_t>(m_pcmOffset * 90000 / rate);
            const int64_t offset = start * static_cast<int64_t>(rate) / 90000;
            if (offset < 0) {
                // Late: what has passed is dropped.
                m_pcmOffset += std::min<size_t>(static_cast<size_t>(-offset), chunk.frames() - m_pcmOffset);
                continue;
            }
            if (offset >= static_cast<int64_t>(frames)) return;  // not yet
            at = static_cast<size_t>(offset);
        }
        const size_t n = std::min(frames - at, chunk.frames() - m_pcmOffset);
        mixChunk(chunk, m_pcmOffset, n, mix + 2 * at);
        at += n;
        m_pcmOffset += n;
        if (m_pcmOffset >= chunk.frames()) {
            m_pcm.pop_front();
            m_pcmOffset = 0;
        }
    }
}

void AudioDecoder::outputDue() {
    if (m_pcm.empty()) return;
    std::shared_ptr<AudioSink> sink = chipAudioSink();
    if (sink == nullptr) {
        m_pcm.clear();
        m_pcmOffset = 0;
        return;
    }
    // A description decoder's samples wait for the main decoder to take them.
    if (!feedsDac()) {
        if (!m_havePlayedUpTo) return;
        // What lies more than a second behind its own play is no longer wanted.
        while (!m_pcm.empty() && m_pcm.front().pts != AV_NO_TIMESTAMP &&
               timestamp::difference(static_cast<uint64_t>(m_pcm.front().pts), m_playedUpTo) < -90000) {
            m_pcm.pop_front();
            m_pcmOffset = 0;
        }
        return;
    }
    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    AudioOutput::Settings dac;
    configuration.audioDac->getSettings(&dac);
    std::vector<int32_t> mix;
    std::vector<int16_t> out;
    while (!m_pcm.empty()) {
        AvSamples& chunk = m_pcm.front();
        // A chunk is due once the frames played reach its start.
        if (chunk.pts != AV_NO_TIMESTAMP &&
            (!m_havePlayedUpTo || timestamp::difference(static_cast<uint64_t>(chunk.pts), m_playedUpTo) >= 0))
            break;
        const size_t frames = chunk.frames() - std::min(m_pcmOffset, chunk.frames());
        mix.assign(2 * frames, 0);
        mixChunk(chunk, m_pcmOffset, frames, mix.data());
        const int64_t pts = chunk.pts == AV_NO_TIMESTAMP
                                ? AV_NO_TIMESTAMP
                                : static_cast<int64_t>(timestamp::add(static_cast<uint64_t>(chunk.pts), m_pcmOffset * 90000 / chunk.sampleRate));
        if (m_settings.descriptionDecoder != nullptr && m_settings.descriptionDecoder != this)
            m_settings.descriptionDecoder->mixDescriptionInto(pts, mix.data(), frames, chunk.sampleRate);
        out.resize(2 * frames);
        for (size_t i = 0; i < 2 * frames; ++i) out[i] = dac.muted ? 0 : clip16(mix[i]);
        {
            std::lock_guard<std::mutex> lock(g_sinkWrite);
            sink->writePcm(out.data(), frames, 2, chunk.sampleRate, pts);
        }
        m_state.samplesOutput += frames;
        m_pcm.pop_front();
        m_pcmOffset = 0;
    }
}

void AudioDecoder::lockChanged(bool) { ChipNotifier::instance().post(m_settings.lockChanged); }

void AudioDecoder::frame(const AudioFrameHeader::Info& info, uint64_t position) {
    if (!info.configured || info.dependent || info.sampleRate == 0) return;
    ++m_state.framesReceived;
    Frame f;
    f.bytes = info.length;
    f.duration = uint64_t(info.samples) * 90000 / info.sampleRate;
    f.samples = info.samples;
    f.end = position + info.length;
    f.hasPts = m_tracker.take(position, &f.pts);
    if (f.hasPts && !m_firstPtsSent) {
        m_firstPtsSent = true;
        if (m_start.stcChannel != nullptr) m_start.stcChannel->offerTimestamp(f.pts, false);
        ChipNotifier::instance().post(m_settings.firstPts);
    }
    if (!f.hasPts && m_haveLastPts) {
        f.hasPts = true;
        f.pts = timestamp::add(m_lastPts, m_lastDuration);
    }
    if (f.hasPts) {
        m_haveLastPts = true;
        m_lastPts = f.pts;
        m_lastDuration = f.duration;
    }
    bool changed = !m_haveFormat || m_state.sampleRate != info.sampleRate || m_state.acmod != info.acmod ||
                   m_state.mpegMode != info.mpegMode || m_state.channels != info.channels;
    m_haveFormat = true;
    m_state.sampleRate = info.sampleRate;
    m_state.channels = info.channels;
    m_state.mpegMode = info.mpegMode;
    m_state.acmod = info.acmod;
    m_state.lfe = info.lfe;
    m_state.heAac = info.heAac;
    if (changed) ChipNotifier::instance().post(m_settings.sourceChanged);
    // What has come due since the last round is played first, so that only frames still to come
    // count against the queue's limit.
    uint64_t now = 0;
    if (!m_queue.empty() && ChipClock::instance().runningTime(&now)) playDue(now);
    const bool wasEmpty = m_queue.empty();
    if (m_queuedBytes + f.bytes > MAX_QUEUED_BYTES && !m_queue.empty()) {
        m_queuedBytes -= m_queue.front().bytes;
        m_queue.pop_front();
        ++m_state.droppedFrames;
    }
    m_queue.push_back(f);
    m_queuedBytes += f.bytes;
    // A round plans the playing of a queue that was empty.
    if (wasEmpty) ChipClock::instance().wake();
}

void AudioDecoder::play(const Frame& frame) {
    decodeElementaryUpTo(frame.end);
    ++m_state.framesDecoded;
    m_state.ptsValid = frame.hasPts;
    m_state.pts = frame.pts;
    m_state.samplesPlayed += frame.samples;
    if (frame.hasPts) {
        m_havePlayedUpTo = true;
        m_playedUpTo = timestamp::add(frame.pts, frame.duration);
    }
    m_queuedBytes -= frame.bytes;
    m_queue.pop_front();
}

uint64_t AudioDecoder::refresh(uint64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return playDue(now);
}

uint64_t AudioDecoder::playDue(uint64_t now) {
    if (!m_started) return ChipClock::NO_ROUND;
    if (m_trickRate == 0) {
        m_nextDue = 0;
        return ChipClock::NO_ROUND;
    }
    // Samples decoded for a sink go to it every other vertical sync (a window plays them as they
    // come); without a sink the rounds stay as far apart as the notifications allow.
    const uint64_t next = now + (m_pcm.empty() ? LONGEST_ROUND_GAP : 2 * ChipClock::REFRESH_INTERVAL_TICKS);
    if (m_start.stcChannel != nullptr) {
        uint64_t stc = 0;
        if (!m_start.stcChannel->value(&stc)) return now + ChipClock::REFRESH_INTERVAL_TICKS;
        // The frames of one round found too far ahead of the clock (a whole queue after the
        // clock jumped back) are one notification: the owner reads the count from the status.
        bool ptsError = false;
        while (!m_queue.empty()) {
            const Frame& front = m_queue.front();
            if (front.hasPts) {
                int64_t ahead = timestamp::difference(front.pts, stc);
                if (ahead > MAX_PTS_AHEAD) {
                    ++m_state.ptsErrors;
                    ptsError = true;
                } else if (ahead > 0) {
                    break;
                }
            }
            play(front);
        }
        if (ptsError) ChipNotifier::instance().post(m_settings.ptsError);
        outputDue();
        return m_queue.empty() ? ChipClock::NO_ROUND : next;
    }
    if (m_nextDue == 0) m_nextDue = now;
    while (!m_queue.empty() && now >= m_nextDue) {
        m_nextDue += m_queue.front().duration;
        play(m_queue.front());
    }
    outputDue();
    if (m_queue.empty() && m_nextDue < now) m_nextDue = 0;
    return m_queue.empty() ? ChipClock::NO_ROUND : next;
}
