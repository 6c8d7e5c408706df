/*
 * Walks the chunks of a PNG held in memory once, recording where each animation frame's compressed
 * bytes lie, and later assembles a standalone PNG from those records. parse() comes first and
 * resets the frames, spans and flags, so one object can serve several files in turn. Apart from
 * the 13 header bytes it keeps offsets only, and buildFramePng() reads the caller's memory again
 * through them. Damage in an animation chunk stops the walk, while frames completed before it stay
 * usable.
 */
#include "hal/ApngDemuxer.h"

#include <zlib.h>

#include <cstring>

namespace hal {

namespace {

const unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// The bytes are widened before the shift, because a first byte of 128 or more shifted by 24 would
// not fit a signed int.
uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }

void putBe32(std::vector<unsigned char>& out, uint32_t value) {
    const unsigned char bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

bool typeIs(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// The CRC of a chunk: over its type and data.
uint32_t chunkCrc(const unsigned char* type, size_t dataLength) {
    // Type and data must lie next to each other in memory; the extra 4 counts the type.
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), type, uInt(dataLength + 4)));
}

}  // namespace

// Whole milliseconds, rounded down: 1/30 gives 33, and 5/0 counts as 5/100 and gives 50. The
// largest numerator, 65535, times 1000 still fits 32 bits.
uint32_t ApngDemuxer::Frame::delayMs() const {
    uint32_t denominator = delayDenominator == 0 ? 100 : delayDenominator;
    return uint32_t(delayNumerator) * 1000u / denominator;
}

const ApngDemuxer::Frame* ApngDemuxer::frame(unsigned index) const {
    if (index >= m_frames.size() || !m_frames[index].good) return nullptr;
    return &m_frames[index];
}

bool ApngDemuxer::mayShowThrough() const {
    if (m_frames.empty()) return false;
    // The first frame has nothing before it to restore, so disposing it to the previous state
    // leaves an empty picture.
    if (!m_frames[0].whole(m_width, m_height) || m_frames[0].dispose == DISPOSE_PREVIOUS) return true;
    for (const Frame& f : m_frames) {
        if (f.dispose == DISPOSE_BACKGROUND) return true;
    }
    return false;
}

// Marks the last frame only while it is being gathered, so a second call changes nothing; leaving
// the chunk loop is up to the caller.
void ApngDemuxer::damage() {
    if (m_gathering && !m_frames.empty()) m_frames.back().good = false;
    m_gathering = false;
}

bool ApngDemuxer::readFrameControl(const unsigned char* data, size_t length, bool defaultImage) {
    // A frame before it that got no data is bad.
    if (!m_frames.empty() && m_frames.back().data.empty()) {
        // damage() acts only while gathering, so the flag is raised to let it mark the empty
        // frame.
        m_gathering = true;
        damage();
        return false;
    }
    // The frame is added before its fields are checked, so that on a false return the caller's
    // damage() has this frame to mark bad.
    m_frames.emplace_back();
    m_gathering = true;
    Frame& f = m_frames.back();
    if (length != 26) return false;
    f.width = be32(data + 4);
    f.height = be32(data + 8);
    f.x = be32(data + 12);
    f.y = be32(data + 16);
    f.delayNumerator = be16(data + 20);
    f.delayDenominator = be16(data + 22);
    f.dispose = data[24];
    f.blend = data[25];
    if (f.width == 0 || f.height == 0 || f.dispose > DISPOSE_PREVIOUS || f.blend > BLEND_OVER) return false;
    // Summed in 64 bits: an x of 4294967295 and a width of 2 would wrap to 1 in 32 bits and pass.
    if (uint64_t(f.x) + f.width > m_width || uint64_t(f.y) + f.height > m_height) return false;
    return !defaultImage || f.whole(m_width, m_height);
}

bool ApngDemuxer::parse(const unsigned char* file, size_t length) {
    m_file = file;
    m_length = length;
    m_animated = false;
    m_numberOfFrames = 0;
    m_palette = m_transparency = m_resolution = Span();
    m_frames.clear();
    m_gathering = false;
    if (file == nullptr || length < 8 + 25 || std::memcmp(file, kSignature, 8) != 0) return false;
    if (be32(file + 8) != 13 || !typeIs(file + 12, "IHDR") || be32(file + 29) != chunkCrc(file + 12, 13)) return false;
    std::memcpy(m_header, file + 16, 13);
    m_width = be32(m_header);
    m_height = be32(m_header + 4);

    bool beforeImage = true;  // no IDAT yet
    bool announced = false;   // a good acTL before the first IDAT
    bool gatheringDefault = false;
    uint32_t sequence = 0;
    size_t pos = 8 + 25;
    while (length - pos >= 12) {
        uint32_t chunkLength = be32(file + pos);
        const unsigned char* type = file + pos + 4;
        const unsigned char* data = type + 4;
        // The 12 bytes are length, type and CRC; with 20 bytes left a chunk may hold at most 8.
        // This keeps the CRC read below inside the file and pos from passing length, which the
        // unsigned subtraction in the loop condition relies on.
        if (chunkLength > 0x7FFFFFFFu || chunkLength > length - pos - 12) {
            damage();  // cut off
            break;
        }
        bool crcGood = be32(data + chunkLength) == chunkCrc(type, chunkLength);
        pos += 12 + size_t(chunkLength);
        if (typeIs(type, "IEND")) break;
        if (typeIs(type, "IDAT")) {
            beforeImage = false;
            if (!(m_gathering && gatheringDefault)) continue;  // not part of the animation
            if (!crcGood) {
                damage();
                break;
            }
            m_frames.back().data.emplace_back(size_t(data - file), size_t(chunkLength));
            continue;
        }
        if (typeIs(type, "acTL")) {
            if (beforeImage && !announced && crcGood && chunkLength == 8 && be32(data) > 0) {
                announced = true;
                m_numberOfFrames = be32(data);
            }
            continue;
        }
        if (typeIs(type, "fcTL") || typeIs(type, "fdAT")) {
            if (!announced) continue;
            bool control = typeIs(type, "fcTL");
            // fcTL and fdAT share one counter, for example fcTL 0, IDAT, fcTL 1, fdAT 2, fcTL 3;
            // IDAT carries no number.
            if (!crcGood || chunkLength < 4 || be32(data) != sequence) {
                if (control) {
                    m_frames.emplace_back();
                    m_frames.back().good = false;
                }
                damage();
                break;
            }
            ++sequence;
            if (control) {
                gatheringDefault = beforeImage;
                if (!readFrameControl(data, chunkLength, beforeImage)) {
                    damage();
                    break;
                }
            } else {
                if (!m_gathering || gatheringDefault) {
                    damage();
                    break;
                }
                m_frames.back().data.emplace_back(size_t(data - file) + 4, size_t(chunkLength) - 4);
            }
            continue;
        }
        if (!beforeImage) continue;
        Span* kept = typeIs(type, "PLTE") ? &m_palette
                     : typeIs(type, "tRNS") ? &m_transparency
                     : typeIs(type, "pHYs") ? &m_resolution
                                            : nullptr;
        if (kept == nullptr) continue;
        // A damaged palette fails the file as the PNG library would; a damaged tRNS or pHYs is
        // dropped as the library drops it.
        if (!crcGood && kept == &m_palette) return false;
        if (crcGood) *kept = Span{size_t(data - file), size_t(chunkLength), true};
    }
    if (!m_frames.empty() && m_frames.back().data.empty()) m_frames.back().good = false;
    m_gathering = false;
    // Bad frames count here: a file whose only frame is bad is still animated, though frame(0)
    // returns null.
    m_animated = announced && !m_frames.empty();
    return m_animated;
}

void ApngDemuxer::appendChunk(std::vector<unsigned char>& png, const char* type, const unsigned char* data,
                              size_t length) const {
    putBe32(png, uint32_t(length));
    // An index, not a pointer, since the inserts may move the vector's storage.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    if (length > 0) png.insert(png.end(), data, data + length);
    putBe32(png, chunkCrc(&png[start], length));
}

bool ApngDemuxer::buildFramePng(unsigned index, std::vector<unsigned char>& png) const {
    const Frame* f = frame(index);
    if (f == nullptr) return false;
    png.clear();
    size_t size = 8 + 25 + 12;
    for (const Span* s : {&m_palette, &m_transparency, &m_resolution}) size += s->present ? 12 + s->length : 0;
    for (const auto& d : f->data) size += 12 + d.second;
    png.reserve(size);
    png.insert(png.end(), kSignature, kSignature + 8);
    unsigned char header[13];
    std::memcpy(header, m_header, 13);
    // Only width and height are replaced, most significant byte first: a width of 320 becomes 0,
    // 0, 1, 64. The other five header bytes stay the file's.
    for (int i = 0; i < 4; ++i) {
        header[i] = uint8_t(f->width >> (24 - 8 * i));
        header[4 + i] = uint8_t(f->height >> (24 - 8 * i));
    }
    appendChunk(png, "IHDR", header, 13);
    if (m_palette.present) appendChunk(png, "PLTE", m_file + m_palette.offset, m_palette.length);
    if (m_transparency.present) appendChunk(png, "tRNS", m_file + m_transparency.offset, m_transparency.length);
    if (m_resolution.present) appendChunk(png, "pHYs", m_file + m_resolution.offset, m_resolution.length);
    for (const auto& d : f->data) appendChunk(png, "IDAT", m_file + d.first, d.second);
    appendChunk(png, "IEND", nullptr, 0);
    return true;
}

}  // namespace hal
