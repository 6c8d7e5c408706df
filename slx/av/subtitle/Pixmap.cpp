/*
 * Keeps one byte per pixel, a colour index with the palette offset added, and draws run-length
 * coded DVB objects into it. placeObject() decodes the two interleaved fields through
 * decodeField(), which picks a string decoder by data type; the decoders map codes with colour()
 * and write them with rlRun(). All of them share one pen position, set by rlDecodeInit(). Finished
 * rows widen the modified rectangle, whose right and bottom edges are exclusive.
 */
#include "slx/av/subtitle/Pixmap.h"

#include "slx/av/subtitle/SubtitleSegments.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

static QuoltTracer s_tracer("subtitle/pixmap", false);

using namespace dvbsubtitles;

namespace {

// Reads a byte string bit by bit, most significant first; past the end reads zeros.
class CodeReader {
public:
    CodeReader(const uint8_t* data, unsigned length) : m_data(data), m_length(length), m_bit(0) {}
    unsigned bits(unsigned n) {
        unsigned value = 0;
        for (unsigned i = 0; i < n; ++i, ++m_bit) {
            unsigned byte = m_bit / 8;
            // Bit 10, for example, is in byte 1, shifted down by 7 - 2 = 5.
            unsigned bit = byte < m_length ? (m_data[byte] >> (7 - m_bit % 8)) & 1 : 0;
            value = (value << 1) | bit;
        }
        return value;
    }
    bool atEnd() const { return m_bit / 8 >= m_length; }
    // Bytes used, the last partial byte included.
    unsigned bytes() const { return (m_bit + 7) / 8; }

private:
    const uint8_t* m_data;
    unsigned m_length;
    unsigned m_bit;
};

const uint8_t kReduce4to2[16] = {0, 1, 1, 1, 1, 1, 1, 1, 2, 3, 3, 3, 3, 3, 3, 3};

}  // namespace

Pixmap::Pixmap()
    : m_width(0), m_height(0), m_objectX(0), m_x(0), m_y(0), m_offset(NO_OFFSET), m_depth(FOUR_BITS),
      m_nonModifying(false) {
    // Reads m_width and m_height, so these must be set first.
    resetModifiedRectangle();
    resetMapTables();
}

bool Pixmap::init(unsigned width, unsigned height) {
    clear();
    // An unusable size leaves the pixmap empty yet returns true; false is kept for a failed
    // allocation.
    if (width == 0 || height == 0 || width > MAX_SIZE || height > MAX_SIZE) return true;
    if (!m_pixels.allocate(size_t(width) * height, uint8_t(TRANSPARENT_INDEX))) return false;
    m_width = width;
    m_height = height;
    // clear() did this with a size of 0; an empty rectangle has to start at the new width and
    // height.
    resetModifiedRectangle();
    return true;
}

void Pixmap::clear() {
    m_pixels.release();
    m_width = m_height = 0;
    m_offset = NO_OFFSET;
    resetModifiedRectangle();
}

void Pixmap::setPaletteOffset(unsigned offset) {
    if (m_offset != NO_OFFSET && m_offset != offset) {
        // Stored pixels contain the old offset, so they move by the difference: from offset 16 to
        // 32, a stored 18 becomes 34. A result outside a byte turns transparent instead of
        // wrapping.
        int shift = int(offset) - int(m_offset);
        for (uint8_t& p : m_pixels) {
            if (p == TRANSPARENT_INDEX) continue;
            int moved = int(p) + shift;
            p = uint8_t(moved < 0 || moved > 255 ? int(TRANSPARENT_INDEX) : moved);
        }
    }
    m_offset = offset;
}

// Converts a code to the pixmap's own depth. Narrowing from 8 bits keeps the high nibble, so 0xA7
// becomes 0xA in a 4-bit pixmap; widening goes through the map tables, which the object data may
// have replaced.
unsigned Pixmap::colour(unsigned code, BitsPerColour codeDepth) const {
    switch (m_depth) {
        case TWO_BITS:
            if (codeDepth == TWO_BITS) return code & 3;
            if (codeDepth == FOUR_BITS) return kReduce4to2[code & 15];
            return kReduce4to2[(code >> 4) & 15];
        case FOUR_BITS:
            if (codeDepth == TWO_BITS) return m_map2to4[code & 3];
            if (codeDepth == FOUR_BITS) return code & 15;
            return (code >> 4) & 15;
        case EIGHT_BITS:
        default:
            if (codeDepth == TWO_BITS) return m_map2to8[code & 3];
            if (codeDepth == FOUR_BITS) return m_map4to8[code & 15];
            return code & 255;
    }
}

void Pixmap::fill(unsigned code) {
    if (m_pixels.empty()) return;
    unsigned value = (code & 255) + (m_offset == NO_OFFSET ? 0 : m_offset);
    std::memset(m_pixels.data(), value > 255 ? int(TRANSPARENT_INDEX) : int(value), m_pixels.size());
    setModifiedRectangleToWholePixmap();
}

void Pixmap::resetMapTables() {
    static const uint8_t map2to4[4] = {0x0, 0x7, 0x8, 0xF};
    static const uint8_t map2to8[4] = {0x00, 0x7F, 0x80, 0xFF};
    std::memcpy(m_map2to4, map2to4, 4);
    std::memcpy(m_map2to8, map2to8, 4);
    // Repeats the nibble, so 0xA maps to 0xAA.
    for (unsigned i = 0; i < 16; ++i) m_map4to8[i] = uint8_t(i * 0x11);
}

void Pixmap::rlDecodeInit(unsigned x, unsigned y) {
    m_objectX = x;
    m_x = x;
    m_y = y;
}

void Pixmap::rlRun(unsigned count, unsigned colour) {
    if (m_x >= m_width || m_y >= m_height || count == 0) {
        // The pen moves even when nothing is drawn, so that later runs keep their columns.
        m_x += count;
        return;
    }
    // Clips at the right edge: at column 95 of 100, a run of 10 writes 5 pixels, while the pen
    // still goes on to 105.
    unsigned n = count < m_width - m_x ? count : m_width - m_x;
    // In a non-modifying object, colour 1 leaves the pixels beneath as they are. The test uses the
    // mapped colour before the offset is added.
    if (!(m_nonModifying && colour == 1)) {
        unsigned value = colour + (m_offset == NO_OFFSET ? 0 : m_offset);
        std::memset(&m_pixels[size_t(m_y) * m_width + m_x], value > 255 ? int(TRANSPARENT_INDEX) : int(value), n);
    }
    m_x += count;
}

void Pixmap::rlEOL() {
    if (m_y < m_height) {
        unsigned right = m_x < m_width ? m_x : m_width;
        if (right > m_objectX) extendModified(m_objectX, m_y, right, m_y + 1);
    }
    m_x = m_objectX;
    // A field holds every second row; the other field fills the rows between.
    m_y += 2;
}

void Pixmap::extendModified(unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
    if (x0 < m_x0) m_x0 = x0;
    if (y0 < m_y0) m_y0 = y0;
    if (x1 > m_x1) m_x1 = x1;
    if (y1 > m_y1) m_y1 = y1 > m_height ? m_height : y1;
}

unsigned Pixmap::decode2BitString(const uint8_t* data, unsigned length) {
    CodeReader r(data, length);
    while (!r.atEnd()) {
        unsigned code = r.bits(2);
        if (code != 0) {
            rlRun(1, colour(code, TWO_BITS));
        } else if (r.bits(1) == 1) {
            // The run is read in its own statement because C++ does not fix the order in which
            // call arguments are evaluated. The bits 00 1 010 11 give a run of 2 + 3 = 5 in code
            // 3.
            unsigned run = r.bits(3) + 3;
            rlRun(run, colour(r.bits(2), TWO_BITS));
        } else if (r.bits(1) == 1) {
            rlRun(1, colour(0, TWO_BITS));
        } else {
            unsigned sw3 = r.bits(2);
            if (sw3 == 0) break;
            if (sw3 == 1) {
                rlRun(2, colour(0, TWO_BITS));
            } else if (sw3 == 2) {
                unsigned run = r.bits(4) + 12;
                rlRun(run, colour(r.bits(2), TWO_BITS));
            } else {
                unsigned run = r.bits(8) + 29;
                rlRun(run, colour(r.bits(2), TWO_BITS));
            }
        }
    }
    // Rounded up to whole bytes, as the next data type starts on a byte boundary.
    return r.bytes();
}

unsigned Pixmap::decode4BitString(const uint8_t* data, unsigned length) {
    CodeReader r(data, length);
    while (!r.atEnd()) {
        unsigned code = r.bits(4);
        if (code != 0) {
            rlRun(1, colour(code, FOUR_BITS));
        } else if (r.bits(1) == 0) {
            unsigned run = r.bits(3);
            // A zero run ends the string; 1 to 7 stand for runs of 3 to 9.
            if (run == 0) break;
            rlRun(run + 2, colour(0, FOUR_BITS));
        } else if (r.bits(1) == 0) {
            // The bits 0000 1 0 01 0111 give a run of 1 + 4 = 5 in code 7.
            unsigned run = r.bits(2) + 4;
            rlRun(run, colour(r.bits(4), FOUR_BITS));
        } else {
            unsigned sw3 = r.bits(2);
            if (sw3 == 0) {
                rlRun(1, colour(0, FOUR_BITS));
            } else if (sw3 == 1) {
                rlRun(2, colour(0, FOUR_BITS));
            } else if (sw3 == 2) {
                unsigned run = r.bits(4) + 9;
                rlRun(run, colour(r.bits(4), FOUR_BITS));
            } else {
                unsigned run = r.bits(8) + 25;
                rlRun(run, colour(r.bits(4), FOUR_BITS));
            }
        }
    }
    return r.bytes();
}

unsigned Pixmap::decode8BitString(const uint8_t* data, unsigned length) {
    CodeReader r(data, length);
    while (!r.atEnd()) {
        unsigned code = r.bits(8);
        if (code != 0) {
            rlRun(1, colour(code, EIGHT_BITS));
        } else if (r.bits(1) == 0) {
            unsigned run = r.bits(7);
            if (run == 0) break;
            rlRun(run, colour(0, EIGHT_BITS));
        } else {
            // Run lengths have no bias here: the bytes 00 85 2A give 5 pixels of code 0x2A.
            unsigned run = r.bits(7);
            rlRun(run, colour(r.bits(8), EIGHT_BITS));
        }
    }
    return r.bytes();
}

void Pixmap::decodeField(const uint8_t* data, unsigned length, unsigned x, unsigned y) {
    rlDecodeInit(x, y);
    unsigned at = 0;
    // A string cut off inside a code can report more bytes than were left; at then passes length
    // and the loop ends.
    while (data != nullptr && at < length) {
        unsigned type = data[at++];
        const uint8_t* rest = data + at;
        unsigned left = length - at;
        switch (type) {
            case 0x10: at += decode2BitString(rest, left); break;
            case 0x11: at += decode4BitString(rest, left); break;
            case 0x12: at += decode8BitString(rest, left); break;
            case 0x20:
                if (left < 2) return;
                // Two entries to a byte, high nibble first: 07 8F gives 0, 7, 8, 15.
                for (unsigned i = 0; i < 4; ++i) m_map2to4[i] = uint8_t((rest[i / 2] >> (i % 2 ? 0 : 4)) & 15);
                at += 2;
                break;
            case 0x21:
                if (left < 4) return;
                std::memcpy(m_map2to8, rest, 4);
                at += 4;
                break;
            case 0x22:
                if (left < 16) return;
                std::memcpy(m_map4to8, rest, 16);
                at += 16;
                break;
            case 0xF0: rlEOL(); break;
            default: return;
        }
    }
}

void Pixmap::placeObject(unsigned x, unsigned y, const ODS* ods) {
    if (ods == nullptr || x >= m_width || y >= m_height) return;
    m_nonModifying = ods->GetNonModifing();
    if (ods->codingMethod() == 0) {
        decodeField(ods->topField(), ods->topAvailable(), x, y);
        decodeField(ods->bottomField(), ods->bottomAvailable(), x, y + 1);
    }
    if (x < m_x0) m_x0 = x;
    if (y < m_y0) m_y0 = y;
    m_nonModifying = false;
    // Tables changed in the top field stay in force for the bottom one, but must not reach the
    // next object.
    resetMapTables();
}

void Pixmap::getModifiedRectangle(unsigned& x0, unsigned& y0, unsigned& x1, unsigned& y1) const {
    x0 = m_x0;
    y0 = m_y0;
    x1 = m_x1;
    y1 = m_y1;
}

void Pixmap::resetModifiedRectangle() {
    // The edges start inverted, so the first row added sets all four through the comparisons in
    // extendModified().
    m_x0 = m_width;
    m_y0 = m_height;
    m_x1 = 0;
    m_y1 = 0;
}

void Pixmap::setModifiedRectangleToWholePixmap() {
    m_x0 = 0;
    m_y0 = 0;
    m_x1 = m_width;
    m_y1 = m_height;
}

const uint8_t* Pixmap::dirtyData() const {
    if (m_pixels.empty() || !modified()) return nullptr;
    // Points at the rectangle's top left pixel; rows remain m_width apart. With width 720, (10, 2)
    // is at 1450.
    return &m_pixels[size_t(m_y0) * m_width + m_x0];
}
