// hal::AnyDrawContext: the pixel target of draw commands: a pixel buffer with a size, the screen
// size and a colour API, offering fills, runs, thick-pen points, glyphs, pixmaps and merging of
// two contexts, all within the context. Drawing happens between lockOsd() and unlockOsd().
#ifndef HAL_ANYDRAWCONTEXT_H
#define HAL_ANYDRAWCONTEXT_H

#include "hal/AnyColourAPI.h"
#include "hal/AnyPixelBuffer.h"
#include "hal/GlyphDimensions.h"
#include "hal/StepPoint.h"
#include "hal/zaze/ColourData.h"
#include "utilities/URect.h"

namespace hal {

class AnyDrawContext {
public:
    virtual bool lockOsd() = 0;
    virtual void unlockOsd(const URect& changed) = 0;
    virtual const AnyColourAPI& getColourAPI() const = 0;
    // The drawable size.
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    // The screen size.
    virtual int getFullScreenWidth() const = 0;
    virtual int getFullScreenHeight() const = 0;
    // Composites the source context's pixels into this one (both locked by the caller).
    virtual void mergeWithDrawContext(AnyDrawContext& source, const URect& placement, const URect& area) = 0;
    // Composites this context's pixels onto the target buffer.
    virtual void mergeWithPixelBuffer(AnyPixelBuffer& target, const URect& placement, const URect& area) = 0;
    virtual bool resize(int width, int height) = 0;
    virtual void fillRegion(const URect& rect, const zaze::ColourData& colour, bool blend) = 0;
    virtual void fillRegionNoBlending(const URect& rect, const zaze::ColourData& colour) = 0;
    // One bit a pixel, most significant first; bytesPerRow below 1 runs the rows on without
    // padding; null bits paint the whole box.
    virtual void drawGlyph(const UPoint& pen, const GlyphDimensions& glyph, int bytesPerRow, const unsigned char* bits,
                           const zaze::ColourData& colour, const URect* clip) = 0;
    // One coverage byte a pixel, rows packed.
    virtual void drawGreyScaleGlyph(const UPoint& pen, const GlyphDimensions& glyph, const unsigned char* coverage,
                                    const zaze::ColourData& colour, const URect* clip) = 0;
    // Pixels already in the context's colour model.
    virtual void drawPixmap(const unsigned char* pixels, const URect& destination, unsigned sourceStride,
                            bool hasTransparency) = 0;
    // A run of one row from (x, y), clipped.
    virtual void plotAcross(int x, int y, int length, const zaze::ColourData& colour, const URect& clip, bool blend) = 0;
    // A run of one column from (x, y), clipped.
    virtual void plotDown(int x, int y, int length, const zaze::ColourData& colour, const URect& clip, bool blend) = 0;
    // A pen of thickness pixels square at origin plus the step: the whole square, or only the edge
    // the step uncovered.
    virtual void plotStepPoint(const UPoint& origin, unsigned thickness, const zaze::ColourData& colour,
                               const StepPoint& step, const URect& clip, bool wholeSquare) = 0;
    virtual ~AnyDrawContext() {}
};

}  // namespace hal

#endif
