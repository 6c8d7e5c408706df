/*
 * Answers glyph and text-width questions from tables of ready-made glyphs, either the built-in
 * ones or those decodeBitmapFont extracts for the second constructor. Text goes from UTF-8 bytes
 * to a code in getPrintableCharacterFromUTF8, and from the code to its record in record(), on
 * which the glyph and metric methods rely for their range check. Codes 32 to 126 use the first 95
 * records; codes from 127 follow the order of the sequence table, so the two tables must stay in
 * step.
 */
#include "hal/BitmapFont.h"

#include "hal/SystemFont.h"
#include "hal/TextControls.h"
#include "utilities/UTF8.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace hal {

namespace {

const int kAsciiCodes = 95;  // codes 32 to 126

// The bytes 0x01, 0x2C give 300. At most 4 bytes fit the result, and the caller must already know
// that they are there.
unsigned readBigEndian(const unsigned char* p, int bytes) {
    unsigned value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

// The bytes a glyph's bitmap takes: a coverage byte a pixel, or one bit a pixel with the rows run
// on without padding.
unsigned long glyphBytes(const GlyphDimensions& g, bool greyscale) {
    long width = g.right - g.left, height = g.bottom - g.top;
    // An empty or inverted box has no bitmap, which lets a blank glyph such as a space carry an
    // arbitrary offset through the decoder's check.
    if (width <= 0 || height <= 0) return 0;
    unsigned long pixels = (unsigned long)(width * height);
    // A 5 x 7 glyph has 35 pixels: 35 bytes in greyscale, (35 + 7) / 8 = 5 bytes at one bit a
    // pixel.
    return greyscale ? pixels : (pixels + 7) / 8;
}

}  // namespace

BitmapFont::BitmapFont(int fontNumber, bool unused)
    : m_extremes(getFontExtremes(fontNumber, unused)), m_records(getGlyphDimensions(fontNumber, unused)),
      m_glyphData(getGlyphData(fontNumber, unused)), m_sequenceCount(getNbUtf8Characters(unused)),
      m_sequences(getUtf8Characters(unused)), m_greyscale(isFontGreyscale(unused)), m_metricsResolution(fontNumber),
      m_owns(false), m_recordCount(SystemFontGlyphCount) {}

// With recordCount left negative, 10 sequences mean 95 + 10 = 105 records, for codes 32 to 136.
// The glyph data is not copied, so it must outlive the font even when owns is set.
BitmapFont::BitmapFont(const GlyphDimensions& extremes, const GlyphDimensions* records, const unsigned char* glyphData,
                       unsigned short sequenceCount, const unsigned int* sequences, bool greyscale, bool owns,
                       int recordCount)
    : m_extremes(extremes), m_records(records), m_glyphData(glyphData), m_sequenceCount(sequenceCount),
      m_sequences(sequences), m_greyscale(greyscale), m_metricsResolution(1), m_owns(owns),
      m_recordCount(recordCount >= 0 ? recordCount : kAsciiCodes + sequenceCount) {}

BitmapFont::~BitmapFont() {
    if (m_owns) {
        delete[] m_records;
        delete[] m_sequences;
    }
}

// Reads front to back with p as the cursor, checking that each part is present before reading it.
// The outputs are written only once the last check has passed; until then the two unique_ptrs hold
// the arrays, so an early return frees them.
bool BitmapFont::decodeBitmapFont(const unsigned char* data, unsigned long size, GlyphDimensions& extremes,
                                  GlyphDimensions** records, unsigned char** glyphData, unsigned short* sequenceCount,
                                  unsigned int** sequences, bool* greyscale, int* recordCount) {
    if (data == nullptr || records == nullptr || glyphData == nullptr || sequenceCount == nullptr ||
        sequences == nullptr || greyscale == nullptr)
        return false;
    // Whether n more bytes lie at p within the data (p never passes its end).
    auto has = [&](const unsigned char* p, unsigned long n) {
        // Comparing n with what is left, instead of at + n with size, keeps a huge announced
        // length from wrapping round and passing.
        unsigned long at = (unsigned long)(p - data);
        return at <= size && n <= size - at;
    };
    if (!has(data, 5) || data[0] != 'E' || data[1] != 'F') return false;
    if (data[2] < '0' || data[2] > '9') return false;
    int version = data[2] - '0';
    bool wide = version >= 4;  // 32-bit lengths and offsets
    const unsigned char* p;
    unsigned long length;
    bool grey;
    if (wide) {
        if (!has(data, 8)) return false;
        grey = data[3] == '1';
        length = readBigEndian(data + 4, 4);
        p = data + 8;
    } else {
        grey = false;
        length = readBigEndian(data + 3, 2);
        p = data + 5;
    }
    const unsigned char* glyphs = p;
    if (!has(p, length)) return false;
    p += length;
    if (!has(p, 5) || std::memcmp(p, "UTF", 3) != 0) return false;
    unsigned count = readBigEndian(p + 3, 2);
    if (count == 0) return false;
    p += 5;
    // Covers the table and the 5 bytes of the \"DIM\" tag and record count after it, so both can
    // be read without another check: 13 bytes for 2 sequences.
    if (!has(p, 4ul * count + 5)) return false;
    std::unique_ptr<unsigned int[]> table(new (std::nothrow) unsigned int[count]);
    if (!table) return false;
    for (unsigned i = 0; i < count; ++i, p += 4) table[i] = readBigEndian(p, 4);
    if (std::memcmp(p, "DIM", 3) != 0) return false;
    unsigned recordTotal = readBigEndian(p + 3, 2);
    p += 5;
    // Five signed metric bytes plus an offset of 4 or 2 bytes.
    const int recordSize = wide ? 9 : 7;
    // The records and the extremes after them.
    if (!has(p, (unsigned long)(recordTotal + 1) * recordSize)) return false;
    std::unique_ptr<GlyphDimensions[]> dimensions(new (std::nothrow) GlyphDimensions[recordTotal > 0 ? recordTotal : 1]);
    if (!dimensions) return false;
    auto readRecord = [&](GlyphDimensions& g) {
        g.top = int8_t(p[0]);
        g.left = int8_t(p[1]);
        g.bottom = int8_t(p[2]);
        g.right = int8_t(p[3]);
        g.advance = int8_t(p[4]);
        g.dataOffset = readBigEndian(p + 5, wide ? 4 : 2);
        p += recordSize;
    };
    for (unsigned i = 0; i < recordTotal; ++i) {
        readRecord(dimensions[i]);
        // A glyph must lie within the glyph data, or drawing it would read past it.
        unsigned long bytes = glyphBytes(dimensions[i], grey);
        // Again a subtraction in place of a sum that could wrap. With 100 bytes of glyph data, a
        // glyph of 5 bytes at offset 96 fails, since 5 > 100 - 96.
        if (bytes > 0 && (dimensions[i].dataOffset > length || bytes > length - dimensions[i].dataOffset)) return false;
    }
    readRecord(extremes);
    // The offset stored with the extremes has not been checked against the glyph data, so it is
    // not passed on.
    extremes.dataOffset = 0;
    *records = dimensions.release();
    *sequences = table.release();
    *sequenceCount = static_cast<unsigned short>(count);
    *glyphData = const_cast<unsigned char*>(glyphs);
    *greyscale = grey;
    if (recordCount != nullptr) *recordCount = int(recordTotal);
    return true;
}

const GlyphDimensions* BitmapFont::record(unsigned short code) const {
    // Code 32 is record 0 and code 127 record 95. Testing for codes below 32 first rules out a
    // negative index.
    if (code < 32 || code - 32 >= m_recordCount || m_records == nullptr) return nullptr;
    return &m_records[code - 32];
}

bool BitmapFont::getGlyphDataForChar(GlyphData& data, unsigned short code, const Ratio*) const {
    const GlyphDimensions* g = record(code);
    if (g == nullptr) return false;
    data.dimensions = *g;
    data.pitch = 0;
    // Points straight into the font's data with nothing allocated, which is why releaseGlyphData
    // has nothing to do.
    data.bitmap = m_glyphData + g->dataOffset;
    data.handle = nullptr;
    return true;
}

long BitmapFont::getGlyphAdvanceWithKerning(unsigned short code, const unsigned short*, const Ratio*) const {
    const GlyphDimensions* g = record(code);
    return g != nullptr ? long(g->advance) * 64 : 0;
}

int BitmapFont::getCharacterWidth(unsigned short code) const {
    const GlyphDimensions* g = record(code);
    return g != nullptr ? g->advance : 0;
}

int BitmapFont::adjustWidthForFirstChar(unsigned short code, const TextControls& controls) const {
    const GlyphDimensions* g = record(code);
    if (g == nullptr || controls.horizontalJustification() == justify_start) return 0;
    // A glyph starting 2 pixels left of its origin (left = -2) adds 2; one with left at 0 or more
    // adds nothing.
    return std::max(0, -int(g->left));
}

int BitmapFont::adjustWidthForLastChar(unsigned short code) const {
    const GlyphDimensions* g = record(code);
    // Negative when the ink ends before the advance does: right 5 and advance 7 give -2.
    return g != nullptr ? g->right - g->advance : 0;
}

long BitmapFont::getPhysicalTextWidthIn64thsPixels(const unsigned short* codes, int count, const TextControls& controls,
                                                   long* leftOverhang, const Ratio*) const {
    if (codes == nullptr || count <= 0) return 0;
    long spacing = controls.charSpacingInPixels();
    long sum = 0;
    // A code without a record adds no width but still its spacing. Two glyphs of advance 7 with
    // spacing 1 sum to 16; if the last has right = 5 and there is no overhang, the width is 16 - 1
    // - 2 = 13 pixels, returned as 832.
    for (int i = 0; i < count; ++i) sum += getCharacterWidth(codes[i]) + spacing;
    long overhang = adjustWidthForFirstChar(codes[0], controls);
    // No spacing after the last character, which counts to its inked right edge.
    long width = sum - spacing + adjustWidthForLastChar(codes[count - 1]) + overhang;
    if (leftOverhang != nullptr) *leftOverhang = overhang * 64;
    return width * 64;
}

bool BitmapFont::getPrintableCharacterFromUTF8(unsigned short& code, const unsigned char* text, int bytesLeft) const {
    if (text == nullptr || bytesLeft <= 0) return false;
    if (bytesLeft == 1) {
        if (text[0] < 32 || text[0] > 126) return false;
        code = text[0];
        return true;
    }
    unsigned length = UTF8::char_length(text[0]);
    // More than 4 bytes would not fit the packed value, and a sequence longer than bytesLeft would
    // be read past the end of the text.
    if (length == 0 || length > 4 || int(length) > bytesLeft || m_sequences == nullptr || m_sequenceCount == 0)
        return false;
    unsigned packed = readBigEndian(text, int(length));
    const unsigned int* end = m_sequences + m_sequenceCount;
    // Both this shortcut and the binary search depend on the table being in ascending order;
    // end[-1] exists because a count of 0 was turned away above.
    if (packed > end[-1]) return false;
    const unsigned int* found = std::lower_bound(m_sequences, end, packed);
    if (found == end || *found != packed) return false;
    // The bytes E2 82 AC are looked up as 0xE282AC; found at index 3 they give code 130, whose
    // record is 98 = 95 + 3.
    code = static_cast<unsigned short>(127 + (found - m_sequences));
    return true;
}

}  // namespace hal
