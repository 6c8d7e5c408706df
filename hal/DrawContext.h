// hal::DrawContext: a draw context over a pixel buffer it owns (the locked OSD frame buffer or an
// off-screen array), with its drawable size, the screen size, the factory's colour API and the
// pixel-blending flag. With the flag set (the on-screen contexts) fills and runs always
// composite, one-bit glyphs in a translucent colour composite and pixmaps with transparency are
// blended; with it clear (off-screen contexts) they replace, and pixmaps skip their fully
// transparent pixels. Grey-scale glyphs composite by coverage either way.
//
// Every fill, run, glyph, pixmap and merge is kept within the context's own size as well as the
// screen, so that an off-screen context smaller than the screen is never written past, whatever
// clip rectangle a caller passes; a merge is kept within its source too.
#ifndef HAL_DRAWCONTEXT_H
#define HAL_DRAWCONTEXT_H

#include "hal/AnyDrawContext.h"
#include "hal/ScreenSize.h"

#include <memory>

namespace hal {

class DrawContext : public AnyDrawContext {
public:
    // Takes ownership of the buffer.
    DrawContext(AnyPixelBuffer& buffer, const ScreenSize& screen, int width, int height, const AnyColourAPI& colourAPI,
                bool pixelBlending);

    bool lockOsd() override;
    void unlockOsd(const URect& changed) override;
    const AnyColourAPI& getColourAPI() const override { return m_colourAPI; }
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    int getFullScreenWidth() const override { return m_fullScreen.Width(); }
    int getFullScreenHeight() const override { return m_fullScreen.Height(); }
    void mergeWithDrawContext(AnyDrawContext& source, const URect& placement, const URect& area) override;
    void mergeWithPixelBuffer(AnyPixelBuffer& target, const URect& placement, const URect& area) override;
    // The size becomes 0 x 0 until the buffer has taken the new one.
    bool resize(int width, int height) override;
    void fillRegion(const URect& rect, const zaze::ColourData& colour, bool blend) override;
    void fillRegionNoBlending(const URect& rect, const zaze::ColourData& colour) override;
    void drawGlyph(const UPoint& pen, const GlyphDimensions& glyph, int bytesPerRow, const unsigned char* bits,
                   const zaze::ColourData& colour, const URect* clip) override;
    void drawGreyScaleGlyph(const UPoint& pen, const GlyphDimensions& glyph, const unsigned char* coverage,
                            const zaze::ColourData& colour, const URect* clip) override;
    void drawPixmap(const unsigned char* pixels, const URect& destination, unsigned sourceStride,
                    bool hasTransparency) override;
    void plotAcross(int x, int y, int length, const zaze::ColourData& colour, const URect& clip, bool blend) override;
    void plotDown(int x, int y, int length, const zaze::ColourData& colour, const URect& clip, bool blend) override;
    void plotStepPoint(const UPoint& origin, unsigned thickness, const zaze::ColourData& colour, const StepPoint& step,
                       const URect& clip, bool wholeSquare) override;

    // The address of pixel (x, y) of the context with the row stride; null without a stride
    // pointer, outside the context or while the buffer is not locked.
    unsigned char* getBuffer(int x, int y, int* stride);
    // Whether the pointer lies within the buffer's rows 0 to height - 1.
    bool isValidPixel(const unsigned char* pixel);
    bool pixelBlending() const { return m_pixelBlending; }

private:
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // The part of the context that may be drawn: its own size within the screen.
    URect drawable() const;
    // Clips the area to the drawable part; the address of its top-left pixel with the stride, or
    // null when nothing of it remains.
    unsigned char* clippedAddress(URect& area, int& stride);
    void fill(const URect& rect, const zaze::ColourData& colour, bool blend);
    // Calls draw(address) for every pixel of the glyph box that paint(column, row) selects, within
    // the clip and the context, unless the box's first pixel lies outside the context.
    template <typename Paint, typename Draw>
    void forGlyphPixels(const UPoint& pen, const GlyphDimensions& glyph, const URect* clip, Paint paint, Draw draw);

    std::unique_ptr<AnyPixelBuffer> m_buffer;
    URect m_fullScreen;
    int m_width;
    int m_height;
    const AnyColourAPI& m_colourAPI;
    bool m_pixelBlending;
};

}  // namespace hal

#endif
