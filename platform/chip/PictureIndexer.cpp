#include "platform/chip/PictureIndexer.h"

#include "platform/chip/PesAssembler.h"
#include "platform/chip/Timestamp.h"
#include "platform/chip/VideoStreamInfo.h"

namespace {
// 90 kHz ticks: a picture period of 25 Hz until a step is seen, and the longest step between two
// units that is not a discontinuity.
const int64_t kDefaultStep = 3600;
const int64_t kLongestStep = 90000;
}  // namespace

PictureIndexer::PictureIndexer(bool video, unsigned codec)
    : m_video(video), m_codec(codec), m_haveFirst(false), m_lastTimestamp(0), m_elapsedTicks(0), m_lastStep(kDefaultStep) {}

void PictureIndexer::reset() {
    m_haveFirst = false;
    m_lastTimestamp = 0;
    m_elapsedTicks = 0;
    m_lastStep = kDefaultStep;
}

bool PictureIndexer::randomAccess(const uint8_t* p, unsigned payload) const {
    if (!m_video) return true;
    if ((p[3] & 0x20) != 0 && p[4] > 0 && (p[5] & 0x40) != 0) return true;
    for (unsigned i = payload; i + 3 < 188; ++i) {
        if (p[i] != 0 || p[i + 1] != 0 || p[i + 2] != 1) continue;
        unsigned code = p[i + 3];
        if (m_codec == VIDEO_CODEC_H264) {
            unsigned type = code & 0x1F;
            if ((code & 0x80) == 0 && (type == 5 || type == 7)) return true;
        } else if (m_codec == VIDEO_CODEC_HEVC) {
            // An intra random access point (16 to 21) or a sequence parameter set (33).
            unsigned type = (code >> 1) & 0x3F;
            if ((code & 0x80) == 0 && ((type >= 16 && type <= 21) || type == 33)) return true;
        } else if (code == 0xB3) {
            return true;
        }
    }
    return false;
}

bool PictureIndexer::packet(const uint8_t* p, uint64_t offset, NavigationEntry* entry) {
    if ((p[1] & 0x40) == 0 || (p[1] & 0x80) != 0) return false;
    unsigned control = (p[3] >> 4) & 3;
    if ((control & 1) == 0) return false;
    unsigned payload = 4;
    if (control & 2) {
        if (p[4] > 182) return false;
        payload = 5 + p[4];
    }
    if (payload >= 188) return false;
    // The PES header normally lies whole in its first packet; a unit whose header does not is
    // left out of the index. The header is read as that of a PES of unbounded length, so that a
    // longer PES does not read as cut short.
    const uint8_t* b = p + payload;
    unsigned size = 188 - payload;
    if (size < 9) return false;
    uint8_t head[188];
    for (unsigned i = 0; i < size; ++i) head[i] = b[i];
    head[4] = 0;
    head[5] = 0;
    PesAssembler::Pes pes;
    if (!PesAssembler::parse(head, size, &pes)) return false;
    if (!pes.hasPts && !pes.hasDts) return false;
    uint64_t timestamp = pes.hasDts ? pes.dts : pes.pts;
    if (!m_haveFirst) {
        m_haveFirst = true;
        m_elapsedTicks = 0;
    } else {
        // Across a discontinuity (a stream spliced or started again) the time goes on by the last
        // step, so that times stay in order and a recording's length counts what it holds.
        int64_t step = timestamp::difference(timestamp, m_lastTimestamp);
        if (step < 0 || step > kLongestStep) {
            step = m_lastStep;
        } else if (step > 0) {
            m_lastStep = step;
        }
        m_elapsedTicks += step;
    }
    m_lastTimestamp = timestamp;
    entry->offset = offset;
    entry->timestamp = timestamp;
    entry->timeMs = static_cast<uint32_t>(m_elapsedTicks / 90);
    entry->flags = randomAccess(p, payload) ? NavigationIndex::ENTRY_RANDOM_ACCESS : 0;
    return true;
}
