#include "hal/FreeTypeFont.h"

#include "hal/TextControls.h"
#include "utilities/UTF8.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

namespace hal {

namespace {

// The bitmap handed out for spaces: zeros enough for any glyph box of signed 8-bit edges.
const unsigned char kBlank[256 * 256] = {};

bool isSpace(unsigned short code) { return code == 32 || code == 160 || code == 8199; }

GlyphDimensions dimensionsOf(FT_BitmapGlyph glyph) {
    GlyphDimensions g;
    int top = -glyph->top;
    g.top = int8_t(top);
    g.left = int8_t(glyph->left);
    g.bottom = int8_t(top + int(glyph->bitmap.rows));
    g.right = int8_t(glyph->left + int(glyph->bitmap.width));
    g.advance = int8_t(glyph->root.advance.x >> 16);
    g.dataOffset = 0;
    return g;
}

// The extremes of the fonts measured in this process. Measuring renders every glyph the filter
// allows (thousands of a full font), and the menus make the same fonts again each time they
// start: a font of the same bytes, scaler, load flags and glyphs takes the extremes measured
// before. The bytes are known by their CRC-32 and Adler-32 with their length, not by where they
// lie, so that bytes read again into other memory still match and other bytes in the same memory
// do not.
class MeasuredExtremes {
public:
    struct Key {
        uint32_t crc;
        uint32_t adler;
        unsigned long length;
        FTC_ScalerRec scaler;  // its face identifier left out
        FT_Int32 loadFlags;
        uint32_t glyphsCrc;  // of the glyph indices measured, in their order
        size_t glyphs;

        bool operator==(const Key& o) const {
            return crc == o.crc && adler == o.adler && length == o.length && scaler.width == o.scaler.width &&
                   scaler.height == o.scaler.height && scaler.pixel == o.scaler.pixel && scaler.x_res == o.scaler.x_res &&
                   scaler.y_res == o.scaler.y_res && loadFlags == o.loadFlags && glyphsCrc == o.glyphsCrc && glyphs == o.glyphs;
        }
    };

    static MeasuredExtremes& instance() {
        // Never destroyed: fonts may be made while the process ends.
        static MeasuredExtremes* extremes = new MeasuredExtremes();
        return *extremes;
    }

    bool find(const Key& key, GlyphDimensions* extremes) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& entry : m_entries) {
            if (entry.key == key) {
                *extremes = entry.extremes;
                return true;
            }
        }
        return false;
    }

    // Keeps the last kEntries measured.
    void add(const Key& key, const GlyphDimensions& extremes) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_entries.size() >= kEntries) m_entries.erase(m_entries.begin());
        m_entries.push_back(Entry{key, extremes});
    }

private:
    enum { kEntries = 64 };
    struct Entry {
        Key key;
        GlyphDimensions extremes;
    };
    std::mutex m_mutex;  // guards m_entries
    std::vector<Entry> m_entries;
};

}  // namespace

FT_Int32 FreeTypeFont::loadFlags(bool greyscale, bool hinting) {
    if (greyscale) return hinting ? FT_LOAD_RENDER | FT_LOAD_NO_BITMAP : FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
    return hinting ? FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO
                   : FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_NO_HINTING;
}

FreeTypeFont::FreeTypeFont(FTC_Manager manager, FTC_CMapCache cmapCache, FTC_ImageCache imageCache,
                           const unsigned char* bytes, unsigned long length, int charWidth, int charHeight,
                           bool greyscale, bool hinting, const AnyFontCharacterFilter& filter)
    : m_manager(manager), m_cmapCache(cmapCache), m_imageCache(imageCache), m_scaler(), m_filter(filter),
      m_loadFlags(loadFlags(greyscale, hinting)), m_extremes{0, 0, 0, 0, 0, 0}, m_bytes(bytes), m_length(length),
      m_faceIndex(0), m_greyscale(greyscale), m_cmapIndex(-1), m_logicalTopOffset(0), m_pixelTolerance(0) {
    m_scaler.face_id = faceId();
    m_scaler.width = FT_UInt(charWidth);
    m_scaler.height = FT_UInt(charHeight);
    m_scaler.pixel = 0;
    m_scaler.x_res = 72;
    m_scaler.y_res = 72;
}

FreeTypeFont::~FreeTypeFont() { FTC_Manager_RemoveFaceID(m_manager, faceId()); }

FT_Face FreeTypeFont::lookupFace() const {
    FT_Face face = nullptr;
    if (FTC_Manager_LookupFace(m_manager, faceId(), &face) != 0) return nullptr;
    return face;
}

FT_Face FreeTypeFont::sizedFace(FTC_ScalerRec& scaler) const {
    FT_Face face = lookupFace();
    if (face == nullptr || m_cmapIndex < 0 || m_cmapIndex >= face->num_charmaps) return nullptr;
    if (FT_Set_Charmap(face, face->charmaps[m_cmapIndex]) != 0) return nullptr;
    FT_Size size = nullptr;
    // The size looked up is made the face's active size.
    if (FTC_Manager_LookupSize(m_manager, &scaler, &size) != 0) return nullptr;
    return size->face;
}

FT_UInt FreeTypeFont::glyphIndex(unsigned short code) const {
    if (m_cmapIndex < 0 || !m_filter.isCharacterAllowed(code)) return 0;
    return FTC_CMapCache_Lookup(m_cmapCache, faceId(), m_cmapIndex, code);
}

FT_BitmapGlyph FreeTypeFont::cachedGlyph(FTC_ScalerRec& scaler, FT_UInt index, FTC_Node* node) const {
    FT_Glyph glyph = nullptr;
    if (index == 0 || FTC_ImageCache_LookupScaler(m_imageCache, &scaler, FT_ULong(m_loadFlags), index, &glyph, node) != 0)
        return nullptr;
    if (glyph->format != FT_GLYPH_FORMAT_BITMAP) {
        if (node != nullptr && *node != nullptr) FTC_Node_Unref(*node, m_manager);
        return nullptr;
    }
    return reinterpret_cast<FT_BitmapGlyph>(glyph);
}

FTC_ScalerRec FreeTypeFont::scalerFor(const Ratio*) const { return m_scaler; }

bool FreeTypeFont::initialise() {
    FT_Face face = lookupFace();
    if (face == nullptr) return false;
    m_cmapIndex = -1;
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == FT_ENCODING_UNICODE) {
            m_cmapIndex = i;
            break;
        }
    }
    if (m_cmapIndex < 0 || FT_Set_Charmap(face, face->charmaps[m_cmapIndex]) != 0) return false;
    FT_Size size = nullptr;
    if (FTC_Manager_LookupSize(m_manager, &m_scaler, &size) != 0) return false;
    return measureExtremes(face);
}

bool FreeTypeFont::measureExtremes(FT_Face face) {
    std::vector<FT_UInt> glyphs;
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
        if (code <= 0xFFFF && m_filter.isCharacterAllowed(unsigned(code))) glyphs.push_back(index);
    }
    MeasuredExtremes::Key key;
    key.crc = uint32_t(crc32_z(crc32_z(0, nullptr, 0), m_bytes, m_length));
    key.adler = uint32_t(adler32_z(adler32_z(0, nullptr, 0), m_bytes, m_length));
    key.length = m_length;
    key.scaler = m_scaler;
    key.scaler.face_id = nullptr;
    key.loadFlags = m_loadFlags;
    key.glyphsCrc = uint32_t(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(glyphs.data()),
                                     glyphs.size() * sizeof(FT_UInt)));
    key.glyphs = glyphs.size();
    GlyphDimensions e = {0, 0, 0, 0, 0, 0};
    if (!MeasuredExtremes::instance().find(key, &e)) {
        for (FT_UInt glyphIndex : glyphs) {
            FT_BitmapGlyph glyph = cachedGlyph(m_scaler, glyphIndex, nullptr);
            if (glyph == nullptr) continue;
            GlyphDimensions g = dimensionsOf(glyph);
            e.top = std::min(e.top, g.top);
            e.left = std::min(e.left, g.left);
            e.bottom = std::max(e.bottom, g.bottom);
            e.right = std::max(e.right, g.right);
            e.advance = std::max(e.advance, g.advance);
        }
        MeasuredExtremes::instance().add(key, e);
    }
    m_extremes = e;
    if (e.top == 0 && e.left == 0 && e.bottom == 0 && e.right == 0) return false;
    // The pen's y is the baseline: the line's top lies the tallest glyph's height above it.
    m_logicalTopOffset = -e.top;
    return true;
}

bool FreeTypeFont::getGlyphDataForChar(GlyphData& data, unsigned short code, const Ratio* scale) const {
    FT_UInt index = glyphIndex(code);
    if (index == 0) return false;
    FTC_ScalerRec scaler = scalerFor(scale);
    FTC_Node node = nullptr;
    FT_BitmapGlyph glyph = cachedGlyph(scaler, index, &node);
    if (glyph == nullptr) return false;
    data.dimensions = dimensionsOf(glyph);
    data.pitch = glyph->bitmap.pitch;
    data.bitmap = glyph->bitmap.buffer;
    data.handle = node;
    if (isSpace(code)) {
        data.bitmap = kBlank;
        long bytes = long(data.dimensions.bottom - data.dimensions.top) *
                     (data.pitch > 0 ? data.pitch : long(data.dimensions.right - data.dimensions.left));
        if (bytes < 0 || bytes > long(sizeof kBlank)) {
            data.dimensions.right = data.dimensions.left;
            data.dimensions.bottom = data.dimensions.top;
        }
    }
    return true;
}

void FreeTypeFont::releaseGlyphData(GlyphData& data) const {
    if (data.handle != nullptr && data.handle != reinterpret_cast<void*>(0xdeadbeef))
        FTC_Node_Unref(static_cast<FTC_Node>(data.handle), m_manager);
    data.bitmap = reinterpret_cast<const unsigned char*>(0xdeadbeef);
    data.handle = reinterpret_cast<void*>(0xdeadbeef);
}

namespace {

// The leftmost and rightmost inked column of each row of a rendered glyph, in pen coordinates
// (rows counted down from the baseline's top, as the bitmap's top gives them); a row without ink
// has first > last. A greyscale pixel is ink from a quarter coverage on: the faint edges of two
// strokes that meet in the column between them then still add up to less than half, and the
// column reads as a gap.
const unsigned char kInkLevel = 64;

struct RowInk {
    int first;
    int last;
};

// The glyph's rows with ink, from its top row: the row of index i lies at y = top - i.
int inkRows(FT_BitmapGlyph glyph, RowInk* rows, int capacity) {
    const FT_Bitmap& bitmap = glyph->bitmap;
    int height = std::min(int(bitmap.rows), capacity);
    bool grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = bitmap.buffer + long(y) * bitmap.pitch;
        int first = int(bitmap.width), last = -1;
        for (int x = 0; x < int(bitmap.width); ++x) {
            bool ink = grey ? row[x] >= kInkLevel : (row[x >> 3] & (0x80 >> (x & 7))) != 0;
            if (!ink) continue;
            if (first > x) first = x;
            last = x;
        }
        rows[y] = RowInk{glyph->left + first, glyph->left + last};
    }
    return height;
}

}  // namespace

long FreeTypeFont::pairAdvance(FTC_ScalerRec& scaler, FT_UInt index, FT_UInt next) const {
    // Indices and sizes fit 16 bits each in practice; a key that does not fit is not cached.
    bool cacheable = index < 0x10000 && next < 0x10000 && scaler.width < 0x10000 && scaler.height < 0x10000;
    unsigned long long key = (unsigned long long)index << 48 | (unsigned long long)next << 32 | (unsigned long long)scaler.width << 16 |
                             (unsigned long long)scaler.height;
    if (cacheable) {
        std::lock_guard<std::mutex> hold(m_pairLock);
        auto found = m_pairAdvances.find(key);
        if (found != m_pairAdvances.end()) return found->second;
    }
    long advance = measurePairAdvance(scaler, index, next);
    if (cacheable) {
        std::lock_guard<std::mutex> hold(m_pairLock);
        // A bound on the memory: a font shows a few hundred pairs; past the bound the cache starts again.
        if (m_pairAdvances.size() >= 4096) m_pairAdvances.clear();
        m_pairAdvances.emplace(key, advance);
    }
    return advance;
}

long FreeTypeFont::measurePairAdvance(FTC_ScalerRec& scaler, FT_UInt index, FT_UInt next) const {
    FTC_Node node = nullptr;
    FT_BitmapGlyph glyph = cachedGlyph(scaler, index, &node);
    if (glyph == nullptr) return 0;
    // The cached glyph's advance is 16.16: the hinted advance the glyph was loaded with.
    long advance = long(glyph->root.advance.x >> 10);
    FT_Face face = next != 0 ? sizedFace(scaler) : nullptr;
    FT_Vector kerning = {0, 0};
    if (face != nullptr && FT_HAS_KERNING(face) && FT_Get_Kerning(face, index, next, FT_KERNING_UNFITTED, &kerning) != 0) kerning.x = 0;
    if (next == 0 || glyph->bitmap.width == 0) {
        if (node != nullptr) FTC_Node_Unref(node, m_manager);
        return advance + kerning.x;
    }
    // The closest the two glyphs' ink comes in a row where both have ink.
    enum { MaxRows = 256 };
    RowInk left[MaxRows], right[MaxRows];
    int leftTop = glyph->top, leftRows = inkRows(glyph, left, MaxRows);
    if (node != nullptr) FTC_Node_Unref(node, m_manager);
    node = nullptr;
    FT_BitmapGlyph following = cachedGlyph(scaler, next, &node);
    if (following == nullptr) return advance + kerning.x;
    int rightTop = following->top, rightRows = inkRows(following, right, MaxRows);
    if (node != nullptr) FTC_Node_Unref(node, m_manager);
    // The smallest whole-pixel advance that keeps a blank column between the inks of every row.
    int needed = INT_MIN;
    for (int i = 0; i < leftRows; ++i) {
        if (left[i].first > left[i].last) continue;
        int j = rightTop - (leftTop - i);
        if (j < 0 || j >= rightRows || right[j].first > right[j].last) continue;
        needed = std::max(needed, left[i].last + 2 - right[j].first);
    }
    long kerned = advance + kerning.x;
    if (needed == INT_MIN) return kerned;
    return std::max(kerned, long(needed) * 64);
}

long FreeTypeFont::getGlyphAdvanceWithKerning(unsigned short code, const unsigned short* next, const Ratio* scale) const {
    FT_UInt index = glyphIndex(code);
    if (index == 0) return 0;
    FTC_ScalerRec scaler = scalerFor(scale);
    return pairAdvance(scaler, index, next != nullptr ? glyphIndex(*next) : 0);
}

long FreeTypeFont::getPhysicalTextWidthIn64thsPixels(const unsigned short* codes, int count,
                                                     const TextControls& controls, long* leftOverhang,
                                                     const Ratio* scale) const {
    if (codes == nullptr || count <= 0) return 0;
    FTC_ScalerRec scaler = scalerFor(scale);
    if (sizedFace(scaler) == nullptr) return 0;
    long spacing = long(controls.charSpacingInPixels()) * 64;
    long width = 0;
    FT_UInt index = glyphIndex(codes[0]);
    for (int i = 0; i < count; ++i) {
        FT_UInt next = i + 1 < count ? glyphIndex(codes[i + 1]) : 0;
        FT_BitmapGlyph glyph = index != 0 ? cachedGlyph(scaler, index, nullptr) : nullptr;
        if (glyph != nullptr) {
            if (i + 1 < count) {
                width += pairAdvance(scaler, index, next) + spacing;
            } else {
                width += long(glyph->left + int(glyph->bitmap.width)) * 64;
            }
        }
        index = next;
    }
    long overhang = 0;
    if (controls.horizontalJustification() != justify_start) {
        FT_BitmapGlyph first = cachedGlyph(scaler, glyphIndex(codes[0]), nullptr);
        if (first != nullptr && first->left < 0) overhang = long(-first->left) * 64;
    }
    width += overhang;
    if (leftOverhang != nullptr) *leftOverhang = overhang;
    return width;
}

bool FreeTypeFont::getPrintableCharacterFromUTF8(unsigned short& code, const unsigned char* text, int bytesLeft) const {
    if (text == nullptr || bytesLeft <= 0) return false;
    if (bytesLeft == 1) {
        if (text[0] < 32 || text[0] > 126) return false;
        code = text[0];
        return true;
    }
    unsigned length = UTF8::char_length(text[0]);
    if (length == 0 || length >= 4 || int(length) > bytesLeft) return false;
    // A sequence cut short is no character (decoding would give its first byte's value).
    for (unsigned i = 1; i < length; ++i) {
        if (UTF8::is_lead_byte(text[i])) return false;
    }
    code = UTF8::decodeToUcs2(text);
    return glyphIndex(code) != 0;
}

int FreeTypeFont::getCharacterWidth(unsigned short code) const { return int(getGlyphAdvanceWithKerning(code, nullptr, nullptr) >> 6); }

}  // namespace hal
