/*
 * Finds picture starts and stream information in HEVC NAL units. unit() takes the type from the
 * two-byte header and passes slices, parameter sets and SEI to their handlers. A slice is tied to
 * its size and scan by its PPS id, through m_ppsSps to m_sps, so both tables must be filled before
 * a picture can open. A flag at the start of the slice header marks the first slice of a picture;
 * the other slices only add their size.
 */
#include "platform/chip/HevcParser.h"

#include "platform/chip/EsBitReader.h"

#include <cstring>
#include <vector>

namespace {

enum { NAL_LAST_VCL = 31, NAL_FIRST_IRAP = 16, NAL_LAST_IRAP = 23, NAL_VPS = 32, NAL_SPS = 33, NAL_PPS = 34, NAL_AUD = 35,
       NAL_END_OF_SEQUENCE = 36, NAL_END_OF_BITSTREAM = 37, NAL_PREFIX_SEI = 39 };

// Reads past profile_tier_level(1, maxSubLayersMinus1); false when it is cut short.
bool skipProfileTierLevel(EsBitReader& r, unsigned maxSubLayersMinus1, bool* interlaced) {
    // The general part is 96 bits: these 40, the two source flags and the 54 skipped below.
    r.skip(2 + 1 + 5 + 32);  // profile space, tier, profile, compatibility flags
    bool progressive = r.flag();
    bool interlacedSource = r.flag();
    r.skip(2 + 43 + 1 + 8);  // non-packed, frame-only, the reserved bits, level
    *interlaced = interlacedSource && !progressive;
    // All presence flags come before the first sub-layer's data, so they are kept for the second
    // loop. The caller admits at most 6 sub-layers, which fits these arrays.
    bool profilePresent[8] = {false}, levelPresent[8] = {false};
    for (unsigned i = 0; i < maxSubLayersMinus1; ++i) {
        profilePresent[i] = r.flag();
        levelPresent[i] = r.flag();
    }
    if (maxSubLayersMinus1 > 0) {
        // Flags and padding together fill 16 bits: with 2 sub-layers, 2 pairs are read and 6
        // skipped. With none, neither is in the stream.
        for (unsigned i = maxSubLayersMinus1; i < 8; ++i) r.skip(2);
    }
    for (unsigned i = 0; i < maxSubLayersMinus1; ++i) {
        if (profilePresent[i]) r.skip(88);
        if (levelPresent[i]) r.skip(8);
    }
    return !r.error();
}

}  // namespace

HevcParser::HevcParser() : NalVideoParser(2) { reset(); }

void HevcParser::reset() {
    std::memset(m_sps, 0, sizeof m_sps);
    // 0 is a valid SPS id, so -1 stands for unknown.
    for (int& p : m_ppsSps) p = -1;
    resetPicture();
}

void HevcParser::unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts,
                      Output& output) {
    if (headSize == 0) return;
    if ((head[0] & 0x80) || headSize < 2) {
        // forbidden_zero_bit (or no whole header): not a NAL unit; perhaps the chip's end-of-stream marker.
        notANalUnit(head, headSize, output);
        return;
    }
    // The type is the six bits below the top bit: 0x42 gives 33, a sequence parameter set.
    const unsigned type = (head[0] >> 1) & 0x3F;
    if (type <= NAL_LAST_VCL) {
        if (!slice(type, head, headSize, size, position, pts, output)) output.headerError();
        return;
    }
    switch (type) {
    case NAL_SPS:
        if (!sequenceParameterSet(head, headSize)) output.headerError();
        return;
    case NAL_PPS:
        if (!pictureParameterSet(head, headSize, m_ppsSps, PPS_COUNT, SPS_COUNT)) output.headerError();
        return;
    case NAL_PREFIX_SEI:
        supplementalInformation(head, headSize);
        return;
    case NAL_VPS:
    case NAL_AUD:
    case NAL_END_OF_SEQUENCE:
    case NAL_END_OF_BITSTREAM:
        finishPicture(output);
        return;
    default:
        addToPicture(size);
        return;
    }
}

bool HevcParser::sequenceParameterSet(const uint8_t* head, unsigned headSize) {
    std::vector<uint8_t> bytes = payloadOf(head, headSize);
    EsBitReader r(bytes.data(), static_cast<unsigned>(bytes.size()));
    r.skip(4);  // the VPS
    unsigned maxSubLayersMinus1 = r.u(3);
    r.flag();  // temporal id nesting
    bool interlaced = false;
    // The range check must come first, as the count indexes the arrays in skipProfileTierLevel().
    if (maxSubLayersMinus1 > 6 || !skipProfileTierLevel(r, maxSubLayersMinus1, &interlaced)) return false;
    unsigned id = r.ue();
    unsigned chroma = r.ue();
    if (r.error() || id >= SPS_COUNT || chroma > 3) return false;
    // The flag is in the stream only for 4:4:4; reading it for other formats would shift the width
    // by one bit.
    bool separate = chroma == 3 && r.flag();
    unsigned width = r.ue();
    unsigned height = r.ue();
    if (r.error() || width == 0 || height == 0 || width > 16888 || height > 16888) return false;
    if (r.flag()) {  // conformance window, in chroma samples
        unsigned left = r.ue(), right = r.ue(), top = r.ue(), bottom = r.ue();
        unsigned arrayType = separate ? 0 : chroma;
        // 4:2:0 halves both directions, 4:2:2 only the width. A right offset of 4 removes 8 luma
        // columns in both, while a bottom offset of 4 removes 8 lines in 4:2:0 and 4 in 4:2:2.
        unsigned subX = arrayType == 1 || arrayType == 2 ? 2 : 1;
        unsigned subY = arrayType == 1 ? 2 : 1;
        uint64_t cropWidth = uint64_t(subX) * (uint64_t(left) + right);
        uint64_t cropHeight = uint64_t(subY) * (uint64_t(top) + bottom);
        // At least one column and one line must remain. The 64-bit sums keep large offsets from
        // wrapping round below the limit.
        if (r.error() || cropWidth >= width || cropHeight >= height) return false;
        width -= static_cast<unsigned>(cropWidth);
        height -= static_cast<unsigned>(cropHeight);
    }
    // Nothing is written before all checks have passed, so a bad set leaves the earlier one of
    // this id usable.
    Sps& sps = m_sps[id];
    std::memset(&sps.info, 0, sizeof sps.info);
    sps.info.codec = VIDEO_CODEC_HEVC;
    sps.info.width = width;
    sps.info.height = height;
    sps.info.interlaced = interlaced;
    // Square pixels are a fixed value here, not read from the stream, and frameRate stays zero.
    sps.info.aspectRatio = VIDEO_ASPECT_SQUARE_PIXEL;
    sps.info.sampleAspectX = 1;
    sps.info.sampleAspectY = 1;
    sps.valid = true;
    return true;
}

bool HevcParser::slice(unsigned type, const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts,
                       Output& output) {
    std::vector<uint8_t> bytes = payloadOf(head, headSize < 64 ? headSize : 64);
    EsBitReader r(bytes.data(), static_cast<unsigned>(bytes.size()));
    bool first = r.flag();
    // Only types 16 to 23 have this flag. It stands before the PPS id, which would be misread if
    // it were left in.
    if (type >= NAL_FIRST_IRAP && type <= NAL_LAST_IRAP) r.flag();  // no output of prior pictures
    unsigned ppsId = r.ue();
    if (r.error() || ppsId >= PPS_COUNT) return false;
    // Such a slice is passed over without a header error, and its bytes are added to no picture.
    if (m_ppsSps[ppsId] < 0 || !m_sps[m_ppsSps[ppsId]].valid) return true;  // nothing decodes before its parameter sets
    if (!first) {
        addToPicture(size);
        return true;
    }
    openPicture(m_sps[m_ppsSps[ppsId]].info, size, position, pts, output);
    return true;
}
