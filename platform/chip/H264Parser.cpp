/*
 * Turns H.264 NAL units into stream information and picture boundaries. unit() sorts each unit by
 * type: sequence parameter sets fill m_sps, picture parameter sets fill m_ppsSps, and a slice
 * follows its PPS id through both tables to learn how its own header is laid out. Parameter sets
 * must therefore arrive before the slices that use them. The m_open fields remember the first
 * field of the current frame, so that its opposite field joins it instead of opening another
 * picture.
 */
#include "platform/chip/H264Parser.h"

#include "platform/chip/EsBitReader.h"

#include <cstring>
#include <vector>

namespace {

enum { NAL_SLICE = 1, NAL_IDR_SLICE = 5, NAL_SEI = 6, NAL_SPS = 7, NAL_PPS = 8, NAL_AUD = 9, NAL_END_OF_SEQUENCE = 10,
       NAL_END_OF_STREAM = 11 };

// Sample aspect ratios of aspect_ratio_idc 1 to 16 (Table E-1).
const unsigned kSar[17][2] = {{0, 0},   {1, 1},   {12, 11}, {10, 11}, {16, 11},  {40, 33}, {24, 11}, {20, 11}, {32, 11},
                              {80, 33}, {18, 11}, {15, 11}, {64, 33}, {160, 99}, {4, 3},   {3, 2},   {2, 1}};
const unsigned kExtendedSar = 255;

// These profiles carry chroma format, bit depths and scaling lists in the SPS. A profile missing
// here would have its chroma format read as the frame number length, and every later field would
// be misread.
bool isHighProfile(unsigned profile) {
    switch (profile) {
    case 100: case 110: case 122: case 244: case 44: case 83: case 86: case 118: case 128: case 138: case 139:
    case 134: case 135:
        return true;
    default:
        return false;
    }
}

// Reads past a scaling list of the given size; false when a delta is out of range.
bool skipScalingList(EsBitReader& r, unsigned size) {
    // Deltas are coded against the last non-zero value. Once next becomes 0 no more deltas are in
    // the stream, so the loop runs on without reading: a first delta of -8 gives (8 - 8 + 256) %
    // 256 = 0 and ends the reading after one code.
    int last = 8;
    int next = 8;
    for (unsigned j = 0; j < size && !r.error(); ++j) {
        if (next != 0) {
            int delta = r.se();
            if (delta < -128 || delta > 127) return false;
            next = (last + delta + 256) % 256;
        }
        if (next != 0) last = next;
    }
    return !r.error();
}

}  // namespace

// During construction the virtual call reaches this class's own reset().
H264Parser::H264Parser() : NalVideoParser(1) { reset(); }

void H264Parser::reset() {
    std::memset(m_sps, 0, sizeof m_sps);
    // -1 marks an unknown PPS because 0 is a valid SPS id.
    for (int& p : m_ppsSps) p = -1;
    resetPicture();
    m_openIsField = false;
    m_openBottom = false;
    m_openHasSecondField = false;
    m_openFrameNum = 0;
}

void H264Parser::unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts,
                      Output& output) {
    if (headSize == 0) return;
    if (head[0] & 0x80) {
        // forbidden_zero_bit: not a NAL unit; perhaps the chip's end-of-stream marker.
        notANalUnit(head, headSize, output);
        return;
    }
    // The type is the low five bits: 0x67 gives 7, a sequence parameter set. Slices and parameter
    // sets that fail to parse are counted as header errors; types without a case only add their
    // size to the picture.
    switch (head[0] & 0x1F) {
    case NAL_SLICE:
    case NAL_IDR_SLICE:
        if (!slice(head, headSize, size, position, pts, output)) output.headerError();
        return;
    case NAL_SPS:
        if (!sequenceParameterSet(head, headSize)) output.headerError();
        return;
    case NAL_PPS:
        if (!pictureParameterSet(head, headSize, m_ppsSps, PPS_COUNT, SPS_COUNT)) output.headerError();
        return;
    case NAL_SEI:
        supplementalInformation(head, headSize);
        return;
    case NAL_AUD:
    case NAL_END_OF_SEQUENCE:
    case NAL_END_OF_STREAM:
        finishPicture(output);
        return;
    default:
        addToPicture(size);
        return;
    }
}

bool H264Parser::sequenceParameterSet(const uint8_t* head, unsigned headSize) {
    std::vector<uint8_t> bytes = payloadOf(head, headSize);
    EsBitReader r(bytes.data(), static_cast<unsigned>(bytes.size()));
    unsigned profile = r.u(8);
    r.u(8);  // constraint flags
    r.u(8);  // level
    unsigned id = r.ue();
    // The id indexes m_sps below, so it is checked before anything else is parsed.
    if (r.error() || id >= SPS_COUNT) return false;
    unsigned chroma = 1;
    bool separate = false;
    if (isHighProfile(profile)) {
        chroma = r.ue();
        if (chroma > 3) return false;
        if (chroma == 3) separate = r.flag();
        if (r.ue() > 6 || r.ue() > 6) return false;  // bit depths
        r.flag();                                    // qpprime_y_zero_transform_bypass
        if (r.flag()) {
            // 4:4:4 has twelve lists, the other formats eight. The first six hold 16 entries, the
            // rest 64.
            unsigned lists = chroma != 3 ? 8 : 12;
            for (unsigned i = 0; i < lists; ++i) {
                if (r.flag() && !skipScalingList(r, i < 6 ? 16 : 64)) return false;
            }
        }
    }
    // Kept as a bit count from 4 to 16, since slice() reads frame_num with exactly this width.
    unsigned log2MaxFrameNum = r.ue() + 4;
    if (log2MaxFrameNum > 16) return false;
    unsigned pocType = r.ue();
    if (pocType == 0) {
        if (r.ue() > 12) return false;
    } else if (pocType == 1) {
        r.flag();
        r.se();
        r.se();
        unsigned cycle = r.ue();
        if (cycle > 255) return false;
        for (unsigned i = 0; i < cycle && !r.error(); ++i) r.se();
    } else if (pocType != 2) {
        return false;
    }
    if (r.ue() > 32) return false;  // max_num_ref_frames
    r.flag();                        // gaps_in_frame_num_allowed
    unsigned widthMbs = r.ue() + 1;
    unsigned heightMapUnits = r.ue() + 1;
    bool frameMbsOnly = r.flag();
    if (!frameMbsOnly) r.flag();  // mb_adaptive_frame_field
    r.flag();                     // direct_8x8_inference
    if (r.error() || widthMbs > 1024 || heightMapUnits > 1024) return false;
    unsigned width = widthMbs * 16;
    // Without frameMbsOnly a map unit covers two macroblock rows of the frame: 34 units give 34 *
    // 16 * 2 = 1088 lines, the same as 68 units of a progressive stream.
    unsigned height = heightMapUnits * 16 * (frameMbsOnly ? 1 : 2);
    if (r.flag()) {
        // Separate initialisers run from left to right, which keeps the reads in stream order.
        unsigned left = r.ue(), right = r.ue(), top = r.ue(), bottom = r.ue();
        unsigned arrayType = separate ? 0 : chroma;
        unsigned cropX = arrayType == 0 ? 1 : (arrayType == 3 ? 1 : 2);
        // Offsets count in chroma samples, and in field lines for interlaced streams. For 4:2:0
        // progressive video cropY is 2, so a bottom offset of 4 turns 1088 lines into 1080;
        // interlaced, cropY is 4 and an offset of 2 does the same.
        unsigned cropY = (arrayType == 0 ? 1 : (arrayType == 1 ? 2 : 1)) * (frameMbsOnly ? 1 : 2);
        // The sums are made in 64 bits so that huge offsets cannot wrap round and pass the check
        // below, which also keeps both sizes above zero.
        uint64_t cropWidth = uint64_t(cropX) * (uint64_t(left) + right);
        uint64_t cropHeight = uint64_t(cropY) * (uint64_t(top) + bottom);
        if (r.error() || cropWidth >= width || cropHeight >= height) return false;
        width -= static_cast<unsigned>(cropWidth);
        height -= static_cast<unsigned>(cropHeight);
    }
    VideoStreamInfo info;
    // Whatever the VUI does not give stays zero.
    std::memset(&info, 0, sizeof info);
    info.codec = VIDEO_CODEC_H264;
    info.width = width;
    info.height = height;
    info.interlaced = !frameMbsOnly;
    if (r.flag()) {  // vui_parameters_present
        if (r.flag()) {  // aspect_ratio_info_present
            unsigned idc = r.u(8);
            if (idc == kExtendedSar) {
                info.sampleAspectX = r.u(16);
                info.sampleAspectY = r.u(16);
                info.aspectRatio = VIDEO_ASPECT_SAR;
            } else if (idc >= 1 && idc <= 16) {
                info.sampleAspectX = kSar[idc][0];
                info.sampleAspectY = kSar[idc][1];
                info.aspectRatio = idc == 1 ? VIDEO_ASPECT_SQUARE_PIXEL : VIDEO_ASPECT_SAR;
            }
        }
        if (r.flag()) r.flag();  // overscan
        if (r.flag()) {          // video_signal_type
            r.u(4);
            if (r.flag()) r.u(24);  // colour description
        }
        if (r.flag()) {  // chroma_loc_info
            r.ue();
            r.ue();
        }
        if (r.flag()) {  // timing_info
            uint32_t unitsInTick = r.u(32);
            uint32_t timeScale = r.u(32);
            // A zero tick would divide by zero. The rate is halved because a tick stands for a
            // field: 50 over 1 gives 25 frames per second.
            if (!r.error() && unitsInTick != 0 && timeScale != 0) {
                info.frameRate = videoFrameRateCode(double(timeScale) / (2.0 * unitsInTick));
            }
        }
    }
    if (r.error()) return false;
    // Stored only after the whole set was read, so a damaged or cut one leaves the earlier set of
    // this id in force.
    Sps& sps = m_sps[id];
    sps.valid = true;
    sps.info = info;
    sps.frameMbsOnly = frameMbsOnly;
    sps.separateColourPlane = separate;
    sps.log2MaxFrameNum = log2MaxFrameNum;
    return true;
}

bool H264Parser::slice(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts,
                       Output& output) {
    // The fields needed here stand at the start of the slice header, so 64 bytes are enough.
    std::vector<uint8_t> bytes = payloadOf(head, headSize < 64 ? headSize : 64);
    EsBitReader r(bytes.data(), static_cast<unsigned>(bytes.size()));
    unsigned firstMb = r.ue();
    unsigned sliceType = r.ue();
    unsigned ppsId = r.ue();
    if (r.error() || sliceType > 9 || ppsId >= PPS_COUNT) return false;
    // Returning true drops the slice without counting a header error.
    if (m_ppsSps[ppsId] < 0 || !m_sps[m_ppsSps[ppsId]].valid) return true;  // nothing decodes before its parameter sets
    const Sps& sps = m_sps[m_ppsSps[ppsId]];
    if (sps.separateColourPlane) r.u(2);
    unsigned frameNum = r.u(sps.log2MaxFrameNum);
    bool field = false;
    bool bottom = false;
    if (!sps.frameMbsOnly) {
        field = r.flag();
        if (field) bottom = r.flag();
    }
    if (r.error()) return false;
    // A slice that does not start at macroblock 0 continues the current picture.
    if (firstMb != 0) {
        addToPicture(size);
        return true;
    }
    // A field joins only an open first field of the same frame_num and opposite parity. A top
    // field with frame_num 7 followed by a bottom field with 7 is one picture; one more field with
    // 7 opens the next.
    if (m_pictureOpen && field && m_openIsField && !m_openHasSecondField && frameNum == m_openFrameNum &&
        bottom != m_openBottom) {
        // The second field of the open frame.
        m_openHasSecondField = true;
        m_picture.bytes += size + 3;
        // The first field's time stamp wins; one is taken here only when that field had none.
        if (!m_picture.hasPts) m_picture.hasPts = pts.take(position, &m_picture.pts);
        return true;
    }
    openPicture(sps.info, size, position, pts, output);
    // Remembered for the next slice with firstMb 0, which is compared with these values.
    m_openIsField = field;
    m_openBottom = bottom;
    m_openHasSecondField = false;
    m_openFrameNum = frameNum;
    return true;
}
