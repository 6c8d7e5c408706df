/*
 * Turns MPEG-1 and MPEG-2 start code units, passed one by one to unit(), into finished pictures.
 * Sequence headers and extensions set the format state, a picture header opens m_picture, and
 * slices add their bytes to it. The next picture, sequence, group or end code closes the picture
 * through finishPicture(), which stamps it with the format from currentInfo() and pairs field
 * pictures before handing them to the Output. Units must arrive in stream order, because
 * extensions and user data apply to whatever sequence or picture came last. flush() closes the
 * last picture, which no later unit would end.
 */
#include "platform/chip/Mpeg2VideoParser.h"

#include "platform/chip/EsBitReader.h"

#include <cstring>

namespace {

// Start code values, found in head[0]. The values from 0x01 to LAST_SLICE are slices.
enum {
    PICTURE_START = 0x00,
    LAST_SLICE = 0xAF,
    USER_DATA = 0xB2,
    SEQUENCE_HEADER = 0xB3,
    EXTENSION = 0xB5,
    SEQUENCE_END = 0xB7,
    GROUP_START = 0xB8
};
enum { SEQUENCE_EXTENSION = 1, PICTURE_CODING_EXTENSION = 8 };
enum { FRAME_PICTURE = 3 };

// MPEG-1 pel aspect ratios (height / width of a pixel) by code, in ten-thousandths.
const unsigned kPelAspect[15] = {0, 10000, 6735, 7031, 7615, 8055, 8437, 8935, 9157, 9815, 10255, 10695, 10950, 11575, 12015};

// Euclid's method. gcd(a, 0) is a, so the result is zero only when both arguments are zero.
unsigned gcd(unsigned a, unsigned b) {
    while (b != 0) {
        unsigned t = a % b;
        a = b;
        b = t;
    }
    return a;
}

}  // namespace

Mpeg2VideoParser::Mpeg2VideoParser() { reset(); }

// Also drops a waiting first field, so that it cannot pair with a field that arrives after the
// reset.
void Mpeg2VideoParser::reset() {
    m_haveSequence = false;
    m_mpeg2 = false;
    m_width = 0;
    m_height = 0;
    m_aspectCode = 0;
    m_frameRateCode = 0;
    m_rateExtensionN = 0;
    m_rateExtensionD = 0;
    m_progressiveSequence = true;
    m_pictureOpen = false;
    std::memset(&m_picture, 0, sizeof m_picture);
    m_structure = FRAME_PICTURE;
    m_progressiveFrame = true;
    m_haveFirstField = false;
    std::memset(&m_firstField, 0, sizeof m_firstField);
}

void Mpeg2VideoParser::unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts,
                            Output& output) {
    if (headSize == 0) return;
    unsigned code = head[0];
    // Slices are by far the most frequent units and only add to the byte count. With no picture
    // open they are ignored. The 3 added to size accounts for the start code prefix.
    if (code >= 1 && code <= LAST_SLICE) {
        if (m_pictureOpen) m_picture.bytes += size + 3;
        return;
    }
    switch (code) {
    case PICTURE_START: {
        // The previous picture goes out before this header is checked, so a bad header leaves no
        // picture open and its slices are not counted anywhere.
        finishPicture(output);
        if (headSize < 3) {
            output.headerError();
            return;
        }
        // The type follows the 10-bit temporal reference, which fills head[1] and the top two bits
        // of head[2]. With head[2] = 0x10 the type is 2.
        unsigned type = (head[2] >> 3) & 7;
        if (type == 0 || type > 4) {
            output.headerError();
            return;
        }
        if (!m_haveSequence) return;  // nothing can be decoded before a sequence header
        std::memset(&m_picture, 0, sizeof m_picture);
        m_pictureOpen = true;
        // Zero is a possible AFD value, so -1 marks a picture without one.
        m_picture.afd = -1;
        m_picture.bytes = size + 3;
        m_picture.hasPts = pts.take(position, &m_picture.pts);
        // Defaults until a picture coding extension arrives. MPEG-1 pictures never get one and
        // stay progressive frames; in an interlaced MPEG-2 sequence the picture counts as
        // interlaced until its extension says otherwise.
        m_structure = FRAME_PICTURE;
        m_progressiveFrame = !m_mpeg2 || m_progressiveSequence;
        return;
    }
    case SEQUENCE_HEADER:
        // Must come before sequenceHeader(), which overwrites the size and rate that the open
        // picture is still to be reported with.
        finishPicture(output);
        if (!sequenceHeader(head, headSize)) output.headerError();
        return;
    case EXTENSION:
        if (!extension(head, headSize)) output.headerError();
        return;
    case USER_DATA:
        userData(head, headSize);
        return;
    case SEQUENCE_END:
    case GROUP_START:
        finishPicture(output);
        return;
    default:
        if (isEmbeddedEndOfStream(head, headSize)) {
            finishPicture(output);
            output.endOfStream();
        }
        return;
    }
}

bool Mpeg2VideoParser::sequenceHeader(const uint8_t* head, unsigned headSize) {
    EsBitReader r(head + 1, headSize - 1);
    unsigned width = r.u(12);
    unsigned height = r.u(12);
    unsigned aspect = r.u(4);
    unsigned rate = r.u(4);
    r.u(18);                  // bit rate
    bool marker = r.flag();
    // The checks come before any member is written, so a rejected header leaves the previous
    // sequence in force.
    if (r.error() || width == 0 || height == 0 || aspect == 0 || aspect == 15 || rate == 0 || rate > 8 || !marker) {
        return false;
    }
    m_haveSequence = true;
    // Each sequence header starts as MPEG-1; only a sequence extension after it switches to
    // MPEG-2. The extension fields are cleared so that values of the previous sequence do not
    // carry over.
    m_mpeg2 = false;
    m_width = width;
    m_height = height;
    m_aspectCode = aspect;
    m_frameRateCode = rate;
    m_rateExtensionN = 0;
    m_rateExtensionD = 0;
    m_progressiveSequence = true;
    return true;
}

bool Mpeg2VideoParser::extension(const uint8_t* head, unsigned headSize) {
    EsBitReader r(head + 1, headSize - 1);
    unsigned id = r.u(4);
    if (id == SEQUENCE_EXTENSION) {
        r.u(8);  // profile and level
        bool progressive = r.flag();
        unsigned chroma = r.u(2);
        unsigned horizontalExtension = r.u(2);
        unsigned verticalExtension = r.u(2);
        r.u(12);  // bit rate extension
        bool marker = r.flag();
        r.u(8);  // buffer size extension
        r.u(1);  // low delay
        unsigned n = r.u(2);
        unsigned d = r.u(5);
        // A sequence extension only refines a sequence header, so one that arrives before any
        // header is an error.
        if (r.error() || chroma == 0 || !marker || !m_haveSequence) return false;
        m_mpeg2 = true;
        m_progressiveSequence = progressive;
        // The extension supplies bits 12 and 13 of the size. Low bits of 3584 with an extension of
        // 1 give 4096 + 3584 = 7680. The mask keeps a repeated extension from mixing with the
        // earlier one.
        m_width = (m_width & 0xFFF) | (horizontalExtension << 12);
        m_height = (m_height & 0xFFF) | (verticalExtension << 12);
        m_rateExtensionN = n;
        m_rateExtensionD = d;
        return true;
    }
    if (id == PICTURE_CODING_EXTENSION) {
        r.u(16);  // f codes
        r.u(2);   // intra dc precision
        unsigned structure = r.u(2);
        r.u(7);   // top field first ... repeat first field
        r.u(1);   // chroma 4:2:0 type
        bool progressiveFrame = r.flag();
        if (r.error() || structure == 0) return false;
        // Without an open picture the extension is still checked, but its values are dropped.
        if (m_pictureOpen) {
            m_structure = structure;
            m_progressiveFrame = progressiveFrame;
        }
        return true;
    }
    return true;  // other extensions carry nothing the decoder reports
}

void Mpeg2VideoParser::userData(const uint8_t* head, unsigned headSize) {
    // afd_identifier "DTG1", then '0' active_format_flag '000001', then '1111' active_format.
    if (!m_pictureOpen || headSize < 6 || std::memcmp(head + 1, "DTG1", 4) != 0) return;
    // Bit 0x40 is the active format flag. When it is clear no AFD byte follows, and the picture
    // keeps the value it has.
    if ((head[5] & 0x40) == 0 || headSize < 7) return;
    m_picture.afd = head[6] & 0x0F;
}

VideoStreamInfo Mpeg2VideoParser::currentInfo() const {
    VideoStreamInfo info;
    std::memset(&info, 0, sizeof info);
    info.codec = m_mpeg2 ? VIDEO_CODEC_MPEG2 : VIDEO_CODEC_MPEG1;
    info.width = m_width;
    info.height = m_height;
    // The extension scales the coded rate by (n + 1) / (d + 1): a base of 30 with n = 1 and d = 0
    // gives 60. Without an extension both are zero and the factor is 1.
    double rate = videoFramesPerSecond(m_frameRateCode) * (m_rateExtensionN + 1) / (m_rateExtensionD + 1);
    info.frameRate = videoFrameRateCode(rate);
    info.interlaced = m_mpeg2 && !m_progressiveSequence && !m_progressiveFrame;
    if (m_mpeg2) {
        // Display aspect ratio codes of ISO/IEC 13818-2; the sample aspect is derived from them.
        static const unsigned dar[5][2] = {{0, 0}, {0, 0}, {4, 3}, {16, 9}, {221, 100}};
        if (m_aspectCode == 1) {
            info.aspectRatio = VIDEO_ASPECT_SQUARE_PIXEL;
            info.sampleAspectX = 1;
            info.sampleAspectY = 1;
        } else if (m_aspectCode <= 4) {
            info.aspectRatio = m_aspectCode;  // 2 4:3, 3 16:9, 4 2.21:1 share the chip's codes
            // Sample aspect is display aspect times height over width. For 4:3 at 720x576, x = 4 *
            // 576 = 2304 and y = 3 * 720 = 2160; their divisor 144 leaves 16:15.
            unsigned x = dar[m_aspectCode][0] * m_height;
            unsigned y = dar[m_aspectCode][1] * m_width;
            unsigned g = gcd(x, y);
            info.sampleAspectX = g ? x / g : 0;
            info.sampleAspectY = g ? y / g : 0;
        }
    } else if (m_aspectCode < 15) {
        // The table holds height over width, so the ratio is turned round to give width first.
        // Code 4 gives 10000:7615, reduced by 5 to 2000:1523.
        unsigned y = kPelAspect[m_aspectCode];
        unsigned g = gcd(10000, y);
        info.aspectRatio = m_aspectCode == 1 ? VIDEO_ASPECT_SQUARE_PIXEL : VIDEO_ASPECT_SAR;
        info.sampleAspectX = 10000 / g;
        info.sampleAspectY = y / g;
    }
    return info;
}

// Closes the open picture, if there is one, so calling it twice does no harm. A frame picture is
// output at once; a first field is held back and output merged with the second.
void Mpeg2VideoParser::finishPicture(Output& output) {
    if (!m_pictureOpen) return;
    m_pictureOpen = false;
    // Taken at the close and not at the opening, because the picture coding extension that decides
    // the scan comes after the picture header.
    m_picture.info = currentInfo();
    if (m_mpeg2 && m_structure != FRAME_PICTURE) {
        if (!m_haveFirstField) {
            m_firstField = m_picture;
            m_haveFirstField = true;
            return;
        }
        // The second field completes the frame of the first.
        m_haveFirstField = false;
        // The frame keeps the first field's timestamp and AFD position in the stream order; the
        // second field adds its bytes, replaces the AFD if it has one, and supplies a timestamp
        // only if the first had none.
        DecodedPicture frame = m_firstField;
        frame.bytes += m_picture.bytes;
        if (m_picture.afd >= 0) frame.afd = m_picture.afd;
        if (!frame.hasPts && m_picture.hasPts) {
            frame.hasPts = true;
            frame.pts = m_picture.pts;
        }
        frame.info = m_picture.info;
        output.picture(frame);
        return;
    }
    m_haveFirstField = false;
    output.picture(m_picture);
}

void Mpeg2VideoParser::flush(Output& output) { finishPicture(output); }
