#include "platform/chip/VideoDecodeEngine.h"

#include "platform/chip/ChipClock.h"
#include "platform/chip/H264Parser.h"
#include "platform/chip/HevcParser.h"
#include "platform/chip/Mpeg2VideoParser.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/Timestamp.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {

const unsigned kNoPid = 0xFFFF;  // no transport packet taken yet
QuoltTracer s_tracer("chip/videodecodeengine", false);

// The most pictures decoded ahead of their presentation kept (about a second and a half).
const size_t kMaxDecodedPictures = 40;

bool notAfter(int64_t pts, uint64_t than) {
    return pts == AV_NO_TIMESTAMP || timestamp::difference(static_cast<uint64_t>(pts), than) <= 0;
}

// Each codec without a decoder is named once in the log.
void reportUndecodable(unsigned codec, const std::string& what) {
    static std::mutex mutex;
    static unsigned told = 0;
    std::lock_guard<std::mutex> lock(mutex);
    if (codec < 32 && (told & (1u << codec)) != 0) return;
    if (codec < 32) told |= 1u << codec;
    trace_output(&s_tracer, 2, 1, 0, trace_string("no decoder for %s: its pictures show black\n", what.c_str()));
}

uint64_t frameTicks(unsigned frameRateCode) {
    double fps = videoFramesPerSecond(frameRateCode);
    return fps > 0 ? static_cast<uint64_t>(90000.0 / fps + 0.5) : 3600;
}

}  // namespace

VideoDecodeEngine::VideoDecodeEngine(unsigned codec, StcChannel* stc, bool presenting)
    : m_codec(codec),
      m_assembler(MAX_PES_BYTES),
      m_callbacks(),
      m_stc(stc),
      m_presenting(presenting),
      m_trickRate(1000),
      m_nextDue(0),
      m_haveLastPts(false),
      m_lastPts(0),
      m_firstPtsSent(false),
      m_firstPtsPassedSent(false),
      m_fifoEmptySent(true),
      m_havePresentedPts(false),
      m_presentedPts(0),
      m_scrambledTold(false),
      m_packetPid(kNoPid),
      m_pesTold(false) {
    if (codec == VIDEO_CODEC_H264) {
        m_parser.reset(new H264Parser());
    } else if (codec == VIDEO_CODEC_HEVC) {
        m_parser.reset(new HevcParser());
    } else {
        m_parser.reset(new Mpeg2VideoParser());
    }
    std::memset(&m_state, 0, sizeof m_state);
    std::string missing;
    m_av = AvDecoder::createVideo(codec, &missing);
    if (m_av == nullptr) {
        m_state.undecodable = true;
        reportUndecodable(codec, missing);
    }
    m_pictureOutput = [this](const std::shared_ptr<AvPicture>& picture) { decoded(picture); };
}

VideoDecodeEngine::~VideoDecodeEngine() {}

void VideoDecodeEngine::setCallbacks(const Callbacks& callbacks) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callbacks = callbacks;
}

void VideoDecodeEngine::startPresenting(StcChannel* stc) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stc = stc;
    m_presenting = true;
    m_firstPtsPassedSent = false;
    m_nextDue = 0;
}

void VideoDecodeEngine::setTrickRate(int rate) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trickRate = rate;
}

void VideoDecodeEngine::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_assembler.reset();
    m_scanner.reset();
    m_tracker.reset();
    m_parser->reset();
    m_queue.clear();
    m_state.queuedPictures = 0;
    m_state.queuedBytes = 0;
    m_haveLastPts = false;
    m_nextDue = 0;
    if (m_av != nullptr) m_av->reset();
    m_decoded.clear();
}

void VideoDecodeEngine::notify(const ChipCallback& callback) { ChipNotifier::instance().post(callback); }

void VideoDecodeEngine::transportPacket(const uint8_t* packet) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packetPid = ((packet[1] & 0x1Fu) << 8) | packet[2];
    if ((packet[3] & 0xC0) != 0 && !m_scrambledTold) {
        // Scrambled and not descrambled (no key): nothing to decode, the picture stays black.
        m_scrambledTold = true;
        trace_output(&s_tracer, 2, 1, 0, trace_string("PID 0x%04x is scrambled without a key: its pictures show black\n", m_packetPid));
    }
    m_assembler.packet(packet, *this);
}

void VideoDecodeEngine::elementaryData(const uint8_t* data, unsigned size) {
    std::lock_guard<std::mutex> lock(m_mutex);
    feedDecoder(data, size, false, 0);
    m_scanner.data(data, size, *this);
}

void VideoDecodeEngine::feedDecoder(const uint8_t* data, unsigned size, bool hasPts, uint64_t pts) {
    if (m_av == nullptr) return;
    const bool full = chipVideoDecoding() == CHIP_DECODE_FULL;
    m_av->setKeyFramesOnly(!full);
    // Decoding key frames only, the stream since the last one is kept for a screen's full decode.
    m_av->feed(data, size, hasPts ? static_cast<int64_t>(pts) : AV_NO_TIMESTAMP, m_pictureOutput, nullptr, !full);
    m_state.decodeErrors = m_av->counters().errors;
}

void VideoDecodeEngine::decoded(const std::shared_ptr<AvPicture>& picture) {
    ++m_state.picturesOutput;
    const int64_t pts = picture->pts();
    // A picture without a timestamp (a still picture), or one whose time has passed already (a
    // key frame the codec gave late), is shown at once once presentation has begun.
    if (m_state.pictureShown && (pts == AV_NO_TIMESTAMP || (m_havePresentedPts && notAfter(pts, m_presentedPts)))) {
        m_shown = picture;
        m_fullPicture.reset();
        return;
    }
    m_decoded.push_back(picture);
    if (m_decoded.size() > kMaxDecodedPictures) m_decoded.pop_front();
}

unsigned VideoDecodeEngine::backlogBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<unsigned>(m_state.queuedBytes);
}

void VideoDecodeEngine::pes(const PesAssembler::Pes& pes) {
    // The first PES header of the PID's packets: the stream is in the clear (or descrambled with
    // the right keys). Packets scrambled, or descrambled with other keys, never get here.
    if (!m_pesTold && m_packetPid != kNoPid) {
        m_pesTold = true;
        trace_output(&s_tracer, 3, 1, 0, trace_string("PID 0x%04x: PES headers found\n", m_packetPid));
    }
    if (AnyVideoParser::isEndOfStreamMarker(pes.payload, pes.payloadSize)) {
        m_scanner.flush(*this);
        m_parser->flush(*this);
        endOfStream();
        return;
    }
    if (pes.hasPts) m_tracker.add(m_scanner.position(), pes.pts);
    feedDecoder(pes.payload, pes.payloadSize, pes.hasPts, pes.pts);
    m_scanner.data(pes.payload, pes.payloadSize, *this);
}

void VideoDecodeEngine::unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position) {
    m_parser->unit(head, headSize, size, position, m_tracker, *this);
}

void VideoDecodeEngine::headerError() {
    ++m_state.headerErrors;
    notify(m_callbacks.decodeError);
}

void VideoDecodeEngine::endOfStream() {
    m_state.endOfStream = true;
    // What the codec holds comes out (a still picture's single frame).
    if (m_av != nullptr) {
        m_av->drain(m_pictureOutput, nullptr);
        m_state.decodeErrors = m_av->counters().errors;
    }
}

void VideoDecodeEngine::picture(const DecodedPicture& decoded) {
    ++m_state.picturesReceived;
    Queued q;
    q.format = decoded.info;
    q.bytes = decoded.bytes;
    q.hasPts = decoded.hasPts;
    q.pts = decoded.pts;
    if (!q.hasPts && m_haveLastPts) {
        q.hasPts = true;
        q.pts = timestamp::add(m_lastPts, frameTicks(decoded.info.frameRate));
    }
    if (q.hasPts) {
        m_haveLastPts = true;
        m_lastPts = q.pts;
    }
    if (decoded.hasPts && !m_firstPtsSent) {
        m_firstPtsSent = true;
        if (m_stc != nullptr) m_stc->offerTimestamp(decoded.pts, true);
        notify(m_callbacks.firstPts);
    }
    if (!m_state.haveFormat || !m_state.format.sameFormat(decoded.info)) {
        m_state.haveFormat = true;
        m_state.format = decoded.info;
        notify(m_callbacks.sourceChanged);
    }
    if (decoded.afd >= 0 && (!m_state.afdValid || m_state.afd != static_cast<unsigned>(decoded.afd))) {
        m_state.afdValid = true;
        m_state.afd = static_cast<unsigned>(decoded.afd);
        notify(m_callbacks.afdChanged);
    }
    // What has come due since the last round goes first, so that only pictures still to come
    // count against the queue's limits.
    uint64_t now = 0;
    if (m_presenting && !m_queue.empty() && ChipClock::instance().runningTime(&now)) presentDue(now);
    const bool wasEmpty = m_queue.empty();
    if (m_queue.size() >= MAX_QUEUED_PICTURES || m_state.queuedBytes + q.bytes > MAX_QUEUED_BYTES) {
        if (!m_queue.empty()) {
            m_state.queuedBytes -= m_queue.front().bytes;
            m_queue.pop_front();
        }
        ++m_state.droppedPictures;
    }
    // Display order: by timestamp (pictures arrive in decoding order).
    auto at = m_queue.end();
    if (q.hasPts) {
        while (at != m_queue.begin()) {
            auto before = at - 1;
            if (!before->hasPts || timestamp::difference(before->pts, q.pts) <= 0) break;
            at = before;
        }
    }
    m_queue.insert(at, q);
    m_state.queuedBytes += q.bytes;
    m_state.queuedPictures = static_cast<unsigned>(m_queue.size());
    m_fifoEmptySent = false;
    // A round plans the presentation of a queue that was empty.
    if (m_presenting && wasEmpty) ChipClock::instance().wake();
}

void VideoDecodeEngine::present(const Queued& picture, bool tsm) {
    ++m_state.picturesDecoded;
    m_state.ptsValid = picture.hasPts;
    m_state.pts = picture.pts;
    m_state.pictureShown = true;
    // The decoded picture of this time: the last one out of the codec up to it.
    if (picture.hasPts) {
        m_havePresentedPts = true;
        m_presentedPts = picture.pts;
    }
    bool changed = false;
    while (!m_decoded.empty() && (!picture.hasPts || notAfter(m_decoded.front()->pts(), picture.pts))) {
        m_shown = m_decoded.front();
        m_decoded.pop_front();
        changed = true;
        if (!picture.hasPts) break;
    }
    if (changed || picture.hasPts) m_fullPicture.reset();
    if (m_av != nullptr && picture.hasPts) m_av->trimKeptBefore(static_cast<int64_t>(picture.pts));
    if (tsm && !m_firstPtsPassedSent) {
        m_firstPtsPassedSent = true;
        notify(m_callbacks.firstPtsPassed);
    }
}

uint64_t VideoDecodeEngine::refresh(uint64_t now) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return presentDue(now);
}

void VideoDecodeEngine::catchUp() {
    uint64_t now = 0;
    if (!ChipClock::instance().runningTime(&now)) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_presenting) presentDue(now);
}

uint64_t VideoDecodeEngine::presentDue(uint64_t now) {
    const uint64_t everyTick = now + ChipClock::REFRESH_INTERVAL_TICKS;
    if (!m_presenting) {
        // Priming: keep what is still to come; the clock runs from the first timestamp.
        uint64_t stc = 0;
        if (m_stc == nullptr || !m_stc->value(&stc)) return everyTick;
        while (m_queue.size() > 1 && m_queue.front().hasPts && timestamp::difference(m_queue.front().pts, stc) < 0) {
            m_state.queuedBytes -= m_queue.front().bytes;
            m_queue.pop_front();
            ++m_state.droppedPictures;
        }
        m_state.queuedPictures = static_cast<unsigned>(m_queue.size());
        return everyTick;
    }
    if (m_trickRate == 0) {
        m_nextDue = 0;
        return ChipClock::NO_ROUND;
    }
    bool presented = false;
    uint64_t stc = 0;
    if (m_stc != nullptr) {
        m_state.tsm = true;
        if (!m_stc->value(&stc)) return everyTick;
        // The pictures of one round found too far ahead of the clock (a whole queue after the
        // clock jumped back) are one notification: the owner reads the count from the status.
        bool ptsError = false;
        while (!m_queue.empty()) {
            const Queued& front = m_queue.front();
            if (front.hasPts) {
                int64_t ahead = timestamp::difference(front.pts, stc);
                if (ahead > MAX_PTS_AHEAD) {
                    ++m_state.ptsErrors;
                    ptsError = true;
                } else if (ahead > 0) {
                    break;
                }
            }
            present(front, true);
            m_state.queuedBytes -= front.bytes;
            m_queue.pop_front();
            presented = true;
        }
        if (ptsError) notify(m_callbacks.ptsError);
    } else {
        m_state.tsm = false;
        if (m_nextDue == 0) m_nextDue = now;
        while (!m_queue.empty() && now >= m_nextDue) {
            const Queued& front = m_queue.front();
            present(front, false);
            m_nextDue += frameTicks(front.format.frameRate);
            m_state.queuedBytes -= front.bytes;
            m_queue.pop_front();
            presented = true;
        }
        if (m_queue.empty() && m_nextDue < now) m_nextDue = 0;
    }
    m_state.queuedPictures = static_cast<unsigned>(m_queue.size());
    if (presented && m_queue.empty() && !m_fifoEmptySent) {
        m_fifoEmptySent = true;
        notify(m_callbacks.fifoEmpty);
    }
    if (m_queue.empty()) return ChipClock::NO_ROUND;
    // The next round: when the first picture passes the clock (not told yet) or the last one
    // leaves the queue (empty not told yet), at the latest LONGEST_ROUND_GAP from now.
    uint64_t next = now + LONGEST_ROUND_GAP;
    if (m_stc != nullptr) {
        auto dueOf = [&](const Queued& picture) {
            int64_t ahead = picture.hasPts ? timestamp::difference(picture.pts, stc) : 0;
            return ahead > MAX_PTS_AHEAD ? next : now + static_cast<uint64_t>(ahead > 0 ? ahead : 0);
        };
        if (!m_firstPtsPassedSent) next = std::min(next, dueOf(m_queue.front()));
        if (!m_fifoEmptySent) next = std::min(next, dueOf(m_queue.back()));
    } else if (!m_fifoEmptySent) {
        uint64_t due = m_nextDue == 0 ? now : m_nextDue;
        for (size_t i = 0; i + 1 < m_queue.size(); ++i) due += frameTicks(m_queue[i].format.frameRate);
        next = std::min(next, due);
    }
    return next;
}

std::shared_ptr<AvPicture> VideoDecodeEngine::screenPicture(bool full) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!full || m_av == nullptr || !m_av->keyFramesOnly() || !m_havePresentedPts) return m_shown;
    if (m_shown != nullptr && m_shown->pts() != AV_NO_TIMESTAMP && static_cast<uint64_t>(m_shown->pts()) == m_presentedPts)
        return m_shown;
    if (m_fullPicture == nullptr) {
        m_fullPicture = AvDecoder::decodeUpTo(m_codec, m_av->keptPackets(), static_cast<int64_t>(m_presentedPts));
    }
    return m_fullPicture != nullptr ? m_fullPicture : m_shown;
}

VideoDecodeEngine::Snapshot VideoDecodeEngine::snapshot() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Snapshot s = m_state;
    s.tsm = m_stc != nullptr && m_presenting;
    s.pes = m_assembler.counters();
    return s;
}
