/*
 * Runs a state machine over the input, which addData() only points at and segmentAvailable()
 * consumes. Position, partial headers and partial bodies live in members, so a packet may be split
 * at any byte. The machine pauses when a segment is ready, when the input is used up or on an
 * error, and an error holds it until reset(). While a payload is read, m_payloadLeft bounds what
 * its segments may claim.
 */
#include "slx/av/subtitle/PESProc.h"

#include "slx/av/subtitle/SubtitleSegments.h"
#include "utilities/CircBuf.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

static QuoltTracer s_tracer("subtitle/pesproc", false);

namespace {
bool startsWithPesHeader(const unsigned char* data, int length) {
    return length >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0xBD;
}
}  // namespace

PESProc::PESProc(CircBuf* ring)
    : m_ring(ring), m_state(SEEK), m_block(nullptr), m_compositionPageId(0), m_ancillaryPageId(0), m_abandoned(nullptr), m_abandonedSize(0) {
    // reset() begins with abandonBody(), which reads m_state and m_block, so both are set in the
    // initialiser list.
    reset();
}

void PESProc::reset() {
    // Must come before the state and block are overwritten, or the block being filled could not be
    // reported. The page ids and the remembered block survive a reset.
    abandonBody();
    m_state = SEEK;
    m_zeros = 0;
    m_startSeen = false;
    m_headerFill = 0;
    m_payloadLeft = 0;
    m_skip = 0;
    m_segmentFill = 0;
    m_block = nullptr;
    m_copied = 0;
    m_toCopy = 0;
    m_blockType = 0;
    m_pts = 0;
    m_error = false;
    m_segmentSent = false;
    m_displaySetOpen = false;
    m_input = nullptr;
    m_inputLeft = 0;
    m_ready = false;
}

void PESProc::language(unsigned short compositionPageId, unsigned short ancillaryPageId) {
    m_compositionPageId = compositionPageId;
    m_ancillaryPageId = ancillaryPageId;
}

// A body being copied is given up: its block is remembered so that the caller can give it back
// to the ring in allocation order.
void PESProc::abandonBody() {
    if (m_state == SEGMENT_BODY && m_block != nullptr) {
        m_abandoned = m_block;
        // The sum is the full allocated length however far the copy got: 30 bytes copied and 70 to
        // go give 100.
        m_abandonedSize = m_copied + m_toCopy;
    }
    m_block = nullptr;
}

unsigned PESProc::takeAbandoned(const uint8_t** block) {
    unsigned size = m_abandonedSize;
    if (block) *block = m_abandoned;
    m_abandoned = nullptr;
    m_abandonedSize = 0;
    return size;
}

void PESProc::addData(const unsigned char* data, int length) {
    if (data == nullptr || length <= 0) return;
    // A new PES while the last one is still being read: the rest of that one is lost.
    if (m_state != SEEK && startsWithPesHeader(data, length)) {
        abandonBody();
        m_state = SEEK;
        m_zeros = 0;
        m_startSeen = false;
        m_segmentFill = 0;
    }
    // The bytes are not copied: the caller's buffer must stay valid until segmentAvailable()
    // returns false.
    m_input = data;
    m_inputLeft = unsigned(length);
}

bool PESProc::findPesStart(uint8_t byte) {
    if (m_startSeen) {
        m_startSeen = false;
        m_zeros = 0;
        if (byte == 0xBD) return true;
        // After 00 00 01 with another stream id, a 00 may itself begin the next start code.
        if (byte == 0) m_zeros = 1;
        return false;
    }
    if (byte == 0) {
        if (m_zeros < 2) ++m_zeros;  // a further 00 keeps two zeros counted
    } else if (byte == 1 && m_zeros == 2) {
        m_startSeen = true;
        m_zeros = 0;
    } else {
        m_zeros = 0;
    }
    return false;
}

// The header bytes after the stream id: length (2), flags (2), header data length, header data,
// data identifier, subtitle stream id.
bool PESProc::pesHeaderDone() {
    unsigned pesLength = (unsigned(m_header[0]) << 8) | m_header[1];
    unsigned headerLength = m_header[4];
    const uint8_t* optional = m_header + 5;
    const uint8_t* ids = optional + headerLength;
    // The PES length counts from after its own field: 2 flag bytes, the header length byte, the
    // header data and the 2 id bytes come off. Length 100 with 5 header bytes leaves 90.
    m_payloadLeft = int(pesLength) - 5 - int(headerLength);
    bool aligned = (m_header[2] & 0x04) != 0;
    bool ptsOnly = (m_header[3] >> 6) == 2;
    bool markers = headerLength >= 5 && (optional[0] & 0xF1) == 0x21 && (optional[2] & 1) && (optional[4] & 1);
    bool used = ids[0] == 0x20 && ids[1] == 0x00 && aligned && ptsOnly && markers && m_payloadLeft > 0;
    if (!used) {
        m_segmentSent = false;
        return false;
    }
    // The 33-bit PTS is spread over five bytes with marker bits between; the mask 0x06 leaves out
    // its top bit so that the rest fits 32 bits. The bytes 21 00 05 BF 21 give 65536 + 24448 + 16
    // = 90000, one second.
    m_pts = (uint32_t(optional[0] & 0x06) << 29) | (uint32_t(optional[1]) << 22) | (uint32_t(optional[2] & 0xFE) << 14) |
            (uint32_t(optional[3]) << 7) | (uint32_t(optional[4]) >> 1);
    return true;
}

void PESProc::deliver(uint8_t type, uint16_t length, const uint8_t* body) {
    m_message.type = type;
    m_message.length = length;
    m_message.body = body;
    m_ready = true;
}

void PESProc::segmentHdr() {
    unsigned type = m_segment[1];
    unsigned page = (unsigned(m_segment[2]) << 8) | m_segment[3];
    unsigned length = (unsigned(m_segment[4]) << 8) | m_segment[5];
    m_segmentFill = 0;
    // m_payloadLeft no longer includes this 6-byte header, so it is compared with the body length
    // alone.
    if (int(length) > m_payloadLeft) {
        m_error = true;
        return;
    }
    bool wantedPage = page == m_compositionPageId || page == m_ancillaryPageId;
    bool kept = wantedPage && type >= dvbsubtitles::PAGE_COMPOSITION && type <= dvbsubtitles::DISPLAY_DEFINITION;
    if (wantedPage && type == dvbsubtitles::END_OF_DISPLAY_SET) {
        // Cleared so that the 0xFF marker later in this PES does not supply a second end for the
        // same set.
        m_displaySetOpen = false;
        deliver(uint8_t(type), 0, nullptr);
        m_skip = length;
        m_state = SKIP_SEGMENT;
        return;
    }
    if (!kept || length == 0) {
        // A length of 0 goes through the skip state as well: it takes no input there and moves on
        // to the next header.
        m_skip = length;
        m_state = SKIP_SEGMENT;
        return;
    }
    m_block = m_ring ? m_ring->alloc(length) : nullptr;
    if (m_block == nullptr) {
        m_error = true;
        return;
    }
    m_blockType = uint8_t(type);
    m_copied = 0;
    m_toCopy = length;
    m_state = SEGMENT_BODY;
}

void PESProc::endOfPayload() {
    m_state = SEEK;
    m_zeros = 0;
    m_startSeen = false;
}

bool PESProc::segmentAvailable() {
    m_ready = false;
    while (!m_ready && !m_error && m_inputLeft > 0) {
        switch (m_state) {
            case SEEK: {
                uint8_t byte = *m_input++;
                --m_inputLeft;
                if (findPesStart(byte)) {
                    m_headerFill = 0;
                    m_state = PES_HEADER;
                }
                break;
            }
            case PES_HEADER: {
                m_header[m_headerFill++] = *m_input++;
                --m_inputLeft;
                // The first test makes sure that m_header[4] has been filled before it is used.
                // The largest total, 5 + 255 + 2 = 262 bytes, fits the array.
                if (m_headerFill >= 5 && m_headerFill == 5u + m_header[4] + 2u) {
                    if (pesHeaderDone()) {
                        m_segmentFill = 0;
                        m_state = SEGMENT_HEADER;
                    } else {
                        unsigned pesLength = (unsigned(m_header[0]) << 8) | m_header[1];
                        // m_headerFill includes the two length bytes, which the PES length does
                        // not, hence the + 2. Length 100 with 12 bytes collected leaves 90 to
                        // skip.
                        int rest = int(pesLength) - int(m_headerFill) + 2;
                        if (rest > 0) {
                            m_skip = unsigned(rest);
                            m_state = SKIP_PES;
                        } else {
                            endOfPayload();
                        }
                    }
                }
                break;
            }
            case SEGMENT_HEADER: {
                // Tested before a byte is looked at, so a PES that ends without the 0xFF marker
                // does not swallow the first byte of what follows.
                if (m_payloadLeft <= 0) {
                    endOfPayload();
                    break;
                }
                uint8_t byte = *m_input;
                if (m_segmentFill == 0 && byte == 0xFF) {
                    // The end of the PES data field: the rest of the payload is stuffing.
                    ++m_input;
                    --m_inputLeft;
                    --m_payloadLeft;
                    m_skip = unsigned(m_payloadLeft);
                    m_payloadLeft = 0;
                    m_state = SKIP_PES;
                    if (m_displaySetOpen) {
                        m_displaySetOpen = false;
                        deliver(dvbsubtitles::END_OF_DISPLAY_SET, 0, nullptr);
                    }
                    break;
                }
                if (m_segmentFill == 0 && byte != 0x0F) {
                    m_error = true;
                    break;
                }
                m_segment[m_segmentFill++] = byte;
                ++m_input;
                --m_inputLeft;
                --m_payloadLeft;
                if (m_segmentFill == 6) segmentHdr();
                break;
            }
            case SEGMENT_BODY: {
                // A body may span several inputs: with 100 bytes to copy and 60 at hand, 40 wait
                // for the next addData().
                unsigned n = m_toCopy < m_inputLeft ? m_toCopy : m_inputLeft;
                std::memcpy(m_block + m_copied, m_input, n);
                m_copied += n;
                m_toCopy -= n;
                m_input += n;
                m_inputLeft -= n;
                m_payloadLeft -= int(n);
                if (m_toCopy == 0) {
                    m_displaySetOpen = true;
                    deliver(m_blockType, uint16_t(m_copied), m_block);
                    // The message refers to the block from here on, so it must no longer count as
                    // one being filled.
                    m_block = nullptr;
                    m_state = SEGMENT_HEADER;
                }
                break;
            }
            case SKIP_SEGMENT:
            case SKIP_PES: {
                unsigned n = m_skip < m_inputLeft ? m_skip : m_inputLeft;
                m_skip -= n;
                m_input += n;
                m_inputLeft -= n;
                // In SKIP_PES, m_skip already covers the whole rest of the packet, so the payload
                // count is not needed.
                if (m_state == SKIP_SEGMENT) m_payloadLeft -= int(n);
                if (m_skip == 0) {
                    if (m_state == SKIP_PES) {
                        endOfPayload();
                    } else {
                        m_state = SEGMENT_HEADER;
                    }
                }
                break;
            }
        }
    }
    return m_ready;
}

SubtitleSegmentMessage* PESProc::segmentMessage() {
    if (!m_ready) return nullptr;
    m_ready = false;
    // The caller owns the returned object, but its body still points into the ring. Null also
    // means that the allocation failed.
    return new (std::nothrow) SubtitleSegmentMessage(m_message);
}
