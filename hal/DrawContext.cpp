/*
 * Clips drawing requests to the area shared by the context and the screen, turns the top-left
 * pixel of what is left into a buffer address and leaves the pixel work to the colour API. Fills,
 * runs and pen squares all end in fill, glyphs go pixel by pixel through forGlyphPixels, and
 * pixmaps and merges copy whole regions. Addresses exist only while the buffer is locked, so
 * drawing belongs between lockOsd and unlockOsd; without an address a call draws nothing.
 */
#include "hal/DrawContext.h"

#include <algorithm>

namespace hal {

DrawContext::DrawContext(AnyPixelBuffer& buffer, const ScreenSize& screen, int width, int height,
                         const AnyColourAPI& colourAPI, bool pixelBlending)
    : m_buffer(&buffer), m_fullScreen(UPoint(0, 0), USize(screen.width, screen.height)), m_width(width),
      m_height(height), m_colourAPI(colourAPI), m_pixelBlending(pixelBlending) {}

bool DrawContext::lockOsd() { return m_buffer && m_buffer->lockBuffer(); }

void DrawContext::unlockOsd(const URect& changed) {
    if (m_buffer) m_buffer->unlockBuffer(changed);
}

bool DrawContext::resize(int width, int height) {
    // With the size at zero, drawable() is empty and getBuffer refuses every coordinate, so a
    // failed resize leaves a context that draws nothing instead of one with a stale size.
    m_width = 0;
    m_height = 0;
    if (!m_buffer || !m_buffer->resize(width, height)) return false;
    m_width = width;
    m_height = height;
    return true;
}

URect DrawContext::drawable() const {
    URect area(UPoint(0, 0), USize(m_width, m_height));
    area.IntersectWith(m_fullScreen);
    return area;
}

unsigned char* DrawContext::getBuffer(int x, int y, int* stride) {
    if (stride == nullptr || !m_buffer || x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    return m_buffer->getBuffer(x, y, stride);
}

bool DrawContext::isValidPixel(const unsigned char* pixel) {
    int stride = 0;
    unsigned char* first = getBuffer(0, 0, &stride);
    if (first == nullptr || pixel == nullptr) return false;
    // The range covers whole strides, so padding bytes at the end of a row count as inside.
    return pixel >= first && pixel < first + ptrdiff_t(stride) * m_height;
}

unsigned char* DrawContext::clippedAddress(URect& area, int& stride) {
    // The caller's rectangle is narrowed in place, so its width and height afterwards match the
    // returned address and can be passed on as the region's size.
    area.IntersectWith(drawable());
    if (area.IsEmpty()) return nullptr;
    return getBuffer(area.left, area.top, &stride);
}

void DrawContext::fill(const URect& rect, const zaze::ColourData& colour, bool blend) {
    URect area = rect;
    int stride = 0;
    unsigned char* address = clippedAddress(area, stride);
    if (address == nullptr) return;
    m_colourAPI.fillRegion(address, area.Width(), area.Height(), stride, colour, blend);
}

void DrawContext::fillRegion(const URect& rect, const zaze::ColourData& colour, bool blend) {
    // The argument can only add blending. On a context with the flag set, fillRegionNoBlending is
    // the way to replace pixels.
    fill(rect, colour, m_pixelBlending || blend);
}

void DrawContext::fillRegionNoBlending(const URect& rect, const zaze::ColourData& colour) { fill(rect, colour, false); }

void DrawContext::plotAcross(int x, int y, int length, const zaze::ColourData& colour, const URect& clip, bool blend) {
    if (!(x < clip.right && clip.top <= y && y < clip.bottom)) return;
    // The sum is formed in 64 bits because x + length may exceed an int. With x -5, length 20 and
    // a clip from 0 to 10, start becomes 0 and end 10, a run of ten pixels.
    long long start = x, end = static_cast<long long>(x) + length;
    if (start < clip.left) start = clip.left;
    if (end > clip.right) end = clip.right;
    // Also catches a zero or negative length and a run that ends left of the clip.
    if (end <= start) return;
    fill(URect(UPoint(int(start), y), USize(int(end - start), 1)), colour, m_pixelBlending || blend);
}

void DrawContext::plotDown(int x, int y, int length, const zaze::ColourData& colour, const URect& clip, bool blend) {
    long long end = static_cast<long long>(y) + length;
    // A run that ends exactly at the clip's top passes this test and is dropped below: y 2, length
    // 3 and top 5 give start 5 and end 5.
    if (!(y < clip.bottom && end >= clip.top && clip.left <= x && x < clip.right)) return;
    long long start = std::max<long long>(y, clip.top);
    end = std::min<long long>(end, clip.bottom);
    if (end <= start) return;
    fill(URect(UPoint(x, int(start)), USize(1, int(end - start))), colour, m_pixelBlending || blend);
}

void DrawContext::plotStepPoint(const UPoint& origin, unsigned thickness, const zaze::ColourData& colour,
                                const StepPoint& step, const URect& clip, bool wholeSquare) {
    int t = static_cast<int>(thickness);
    if (t <= 0) return;
    int cx = origin.x + step.x, cy = origin.y + step.y;
    int h = t / 2;
    // The pen square covers cx - h to cx + h - e, which is t pixels for odd and even widths alike:
    // t 5 gives cx - 2 to cx + 2, t 4 gives cx - 2 to cx + 1.
    int e = t % 2 == 0 ? 1 : 0;
    int left = cx - h, top = cy - h;
    if (wholeSquare || step.direction == DIRECTION_START) {
        for (int i = 0; i < t; ++i) plotAcross(left, top + i, t, colour, clip, false);
        return;
    }
    // Only the edges the step uncovered: one column for a step with an east or west part, one
    // row for a step with a north or south part.
    if (isEastwards(step.direction)) {
        plotDown(cx + h - e, top, t, colour, clip, false);
    } else if (isWestwards(step.direction)) {
        plotDown(left, top, t, colour, clip, false);
    }
    // Tested apart from east and west, so that a diagonal step paints both a column and a row.
    if (isSouthwards(step.direction)) {
        plotAcross(left, cy + h - e, t, colour, clip, false);
    } else if (isNorthwards(step.direction)) {
        plotAcross(left, top, t, colour, clip, false);
    }
}

// Pixel addresses are counted from the top-left pixel of the glyph box, so that pixel must lie
// inside the context. A box overhanging on the right or at the bottom is cut by the area tests,
// while one starting left of or above the context is not drawn at all.
template <typename Paint, typename Draw>
void DrawContext::forGlyphPixels(const UPoint& pen, const GlyphDimensions& glyph, const URect* clip, Paint paint,
                                 Draw draw) {
    int x0 = pen.x + glyph.left, y0 = pen.y + glyph.top;
    int width = glyph.right - glyph.left, height = glyph.bottom - glyph.top;
    if (width <= 0 || height <= 0) return;
    int stride = 0;
    unsigned char* first = getBuffer(x0, y0, &stride);
    if (first == nullptr) return;
    URect area = drawable();
    if (clip != nullptr) area.IntersectWith(*clip);
    int pixelSize = m_colourAPI.pixelSize();
    for (int row = 0; row < height; ++row) {
        int y = y0 + row;
        if (y < area.top || y >= area.bottom) continue;
        for (int column = 0; column < width; ++column) {
            int x = x0 + column;
            // paint receives coordinates within the glyph, so clipping hides pixels without
            // shifting the bitmap, and it is not asked about pixels outside the area.
            if (x < area.left || x >= area.right || !paint(column, row)) continue;
            draw(first + ptrdiff_t(row) * stride + ptrdiff_t(column) * pixelSize, column, row);
        }
    }
}

void DrawContext::drawGlyph(const UPoint& pen, const GlyphDimensions& glyph, int bytesPerRow, const unsigned char* bits,
                            const zaze::ColourData& colour, const URect* clip) {
    int width = glyph.right - glyph.left;
    bool blend = m_pixelBlending && m_colourAPI.isTransparent(colour);
    auto isSet = [&](int column, int row) {
        // Without a bitmap the whole box is painted as a solid block.
        if (bits == nullptr) return true;
        // With bytesPerRow given, each row starts on a byte boundary; otherwise rows follow each
        // other bit by bit. Row 1, column 3 is bit 19 with two bytes per row (byte 2, mask 0x10),
        // but bit 8 in a packed glyph five wide (byte 1, mask 0x80).
        long long bit = bytesPerRow >= 1 ? static_cast<long long>(row) * bytesPerRow * 8 + column
                                         : static_cast<long long>(row) * width + column;
        return (bits[bit >> 3] & (0x80 >> (bit & 7))) != 0;
    };
    forGlyphPixels(pen, glyph, clip, isSet, [&](unsigned char* pixel, int, int) {
        m_colourAPI.fillRegion(pixel, 1, 1, m_colourAPI.pixelSize(), colour, blend);
    });
}

void DrawContext::drawGreyScaleGlyph(const UPoint& pen, const GlyphDimensions& glyph, const unsigned char* coverage,
                                     const zaze::ColourData& colour, const URect* clip) {
    if (coverage == nullptr) return;
    int width = glyph.right - glyph.left;
    // The coverage map holds one byte per pixel in rows of exactly the glyph's width, without
    // padding. Zero coverage is skipped before any compositing.
    auto covered = [&](int column, int row) { return coverage[ptrdiff_t(row) * width + column] != 0; };
    forGlyphPixels(pen, glyph, clip, covered, [&](unsigned char* pixel, int column, int row) {
        m_colourAPI.compositePixel(pixel, colour, coverage[ptrdiff_t(row) * width + column], m_pixelBlending);
    });
}

void DrawContext::drawPixmap(const unsigned char* pixels, const URect& destination, unsigned sourceStride,
                             bool hasTransparency) {
    if (pixels == nullptr) return;
    URect area = destination;
    int stride = 0;
    unsigned char* address = clippedAddress(area, stride);
    if (address == nullptr) return;
    // The source start moves by as much as clipping cut off the top and left. A destination
    // starting at x -4 is clipped to 0, so copying begins four pixels into each source row.
    const unsigned char* source = pixels + ptrdiff_t(area.top - destination.top) * sourceStride +
                                  ptrdiff_t(area.left - destination.left) * m_colourAPI.pixelSize();
    bool blend = hasTransparency && m_pixelBlending;
    // At most one of blend and skip is set; a pixmap without transparency sets neither and is
    // copied as it is.
    bool skip = hasTransparency && !m_pixelBlending;
    m_colourAPI.copyRegion(address, source, area.Width(), area.Height(), int(sourceStride), stride, blend, skip);
}

void DrawContext::mergeWithPixelBuffer(AnyPixelBuffer& target, const URect& placement, const URect& area) {
    // Only the part of the area whose source pixels lie within this context.
    URect source = area;
    // The area arrives in target coordinates and is moved into this context's own. With the
    // placement at x 100, an area starting at 120 reads from source x 20, and the opposite offset
    // below leads back to 120.
    source.Offset(UPoint(-placement.left, -placement.top));
    URect clipped = source;
    clipped.IntersectWith(drawable());
    if (clipped.IsEmpty()) return;
    URect targetArea = clipped;
    targetArea.Offset(placement.TopLeft());
    int sourceStride = 0, targetStride = 0;
    unsigned char* from = getBuffer(clipped.left, clipped.top, &sourceStride);
    if (from == nullptr) return;
    unsigned char* to = target.getBuffer(targetArea.left, targetArea.top, &targetStride);
    if (to == nullptr) return;
    // A merge asks for blending whatever this context's own flag says.
    m_colourAPI.copyRegion(to, from, clipped.Width(), clipped.Height(), sourceStride, targetStride, true, false);
}

void DrawContext::mergeWithDrawContext(AnyDrawContext& source, const URect& placement, const URect& area) {
    int stride = 0;
    if (area.IsEmpty() || getBuffer(0, 0, &stride) == nullptr) return;
    // Only the part of the area within this context.
    URect clipped = area;
    clipped.IntersectWith(drawable());
    if (clipped.IsEmpty()) return;
    // The source does the copying and bounds the area by its own size only, so it has to be
    // clipped to this context beforehand.
    source.mergeWithPixelBuffer(*m_buffer, placement, clipped);
}

}  // namespace hal
