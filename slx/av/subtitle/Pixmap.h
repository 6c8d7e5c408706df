// Pixmap: the off-screen picture of one region as palette indices, ready for the OSD palette:
// objects are decoded into it from their pixel code strings (2-, 4- and 8-bit, with map tables)
// through the colour mapping of the region's depth, and the palette offset of the region's CLUT
// slot is added as each run is written. It records the rectangle changed since the last reset.
#ifndef SLX_AV_SUBTITLE_PIXMAP_H
#define SLX_AV_SUBTITLE_PIXMAP_H

#include "slx/av/subtitle/PixelBytes.h"

#include <cstddef>
#include <cstdint>

class ODS;

namespace dvbsubtitles {
// The depth classes of regions and code strings.
enum BitsPerColour { TWO_BITS = 0, FOUR_BITS = 1, EIGHT_BITS = 2 };
// The palette index that is always transparent.
enum { TRANSPARENT_INDEX = 187 };
}  // namespace dvbsubtitles

class Pixmap {
public:
    enum { MAX_SIZE = 5000, NO_OFFSET = 256 };
    Pixmap();

    // Sizes the pixmap, every pixel the transparent index; a side above 5000 gives no buffer
    // (0 x 0). False only when the buffer cannot be had.
    bool init(unsigned width, unsigned height);
    // Empties it (0 x 0) and forgets its palette offset.
    void clear();
    // Sets the offset added to every colour written; pixels already written move with it.
    void setPaletteOffset(unsigned offset);
    unsigned paletteOffset() const { return m_offset; }
    // Fills the whole pixmap with the region's pixel code of its own depth.
    void fill(unsigned code);
    void depth(dvbsubtitles::BitsPerColour depth) { m_depth = depth; }
    dvbsubtitles::BitsPerColour depth() const { return m_depth; }
    // The region colour of a code of a code string of codeDepth.
    unsigned colour(unsigned code, dvbsubtitles::BitsPerColour codeDepth) const;
    // Decodes the object's two fields at (x, y); nothing when (x, y) lies outside.
    void placeObject(unsigned x, unsigned y, const ODS* ods);

    // Writes count pixels of colour at the cursor, cut at the right edge.
    void rlRun(unsigned count, unsigned colour);
    void rlEOL();
    void rlDecodeInit(unsigned x, unsigned y);

    void getModifiedRectangle(unsigned& x0, unsigned& y0, unsigned& x1, unsigned& y1) const;
    bool modified() const { return m_x1 > m_x0 && m_y1 > m_y0; }
    void resetModifiedRectangle();
    void setModifiedRectangleToWholePixmap();
    // The address of the modified rectangle's top-left pixel.
    const uint8_t* dirtyData() const;
    const uint8_t* data() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    unsigned width() const { return m_width; }
    unsigned height() const { return m_height; }
    uint8_t at(unsigned x, unsigned y) const { return m_pixels[size_t(y) * m_width + x]; }

private:
    // The sub-blocks of one field; stops at the field's end or an unknown data type.
    void decodeField(const uint8_t* data, unsigned length, unsigned x, unsigned y);
    // Each returns the bytes it read.
    unsigned decode2BitString(const uint8_t* data, unsigned length);
    unsigned decode4BitString(const uint8_t* data, unsigned length);
    unsigned decode8BitString(const uint8_t* data, unsigned length);
    void resetMapTables();
    void extendModified(unsigned x0, unsigned y0, unsigned x1, unsigned y1);

    unsigned m_width;
    unsigned m_height;
    PixelBytes m_pixels;
    unsigned m_objectX;
    unsigned m_x;
    unsigned m_y;
    unsigned m_offset;
    unsigned m_x0, m_y0, m_x1, m_y1;  // right and bottom exclusive
    dvbsubtitles::BitsPerColour m_depth;
    uint8_t m_map2to4[4];
    uint8_t m_map2to8[4];
    uint8_t m_map4to8[16];
    bool m_nonModifying;
};

#endif
