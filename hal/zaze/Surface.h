// zaze::Surface: a pixel surface over one OSD surface of the platform (or its emulation in memory):
// lock and unlock for direct pixel access, fills and blits offered to the OSD surface first and
// otherwise done by the factory's software fillers and blitters, a palette copy, and the colour
// converter of its model. Used by one thread at a time; locks do not nest.
#ifndef HAL_ZAZE_SURFACE_H
#define HAL_ZAZE_SURFACE_H

#include "hal/zaze/AnyColourConverter.h"
#include "hal/zaze/AnyOsd.h"
#include "hal/zaze/BlitterCollection.h"
#include "hal/zaze/FillerCollection.h"
#include "hal/zaze/Scissors.h"

#include <memory>

namespace zaze {

class Surface {
public:
    Surface(AnyOsd& osd, const FillerCollection& fillers, const BlitterCollection& blitters);
    ~Surface();

    // A new surface of the OSD (emulated in memory when the OSD cannot make one), with the
    // contents copied in when given (rows of width x pixel size bytes). True when the surface
    // exists; on failure everything is destroyed.
    bool initialise(unsigned width, unsigned height, const ColourModel& model, const void* contents);
    // A surface over an existing platform surface (a plane's).
    bool initialise(void* planeHandle, unsigned width, unsigned height, const ColourModel& model);
    void destroy();

    // True when the OSD surface gave a non-null address.
    bool lock(void*& address, unsigned& pitch);
    // The changed rectangle is clipped to the surface; an empty result is passed on as none.
    void unlock(const URect* changed);
    // The address of a pixel of the surface while locked; null otherwise or outside it.
    void* pixelAddress(int x, int y) const;

    unsigned width() const;
    unsigned height() const;
    ColourModel colourModel() const;
    // The palette copy (256 colours) or null.
    const Colour* palette() const { return m_palette.get(); }
    // Copies 256 colours, gives the copy to the OSD surface and converts through it. A null
    // pointer drops the copy (and the converter's use of it) and fails.
    bool setPalette(const Colour* colours);
    ColourData colourData(const Colour& colour) const;

    // Fills the area (the whole surface for none) clipped to the surface; an area outside the
    // surface is a success that draws nothing.
    bool fill(const ColourData& colour, const URect* area, bool blend);
    bool fill(const Colour& colour, const URect* area, bool blend);

    // A blit of the source surface's area (the whole source for none) to the destination point,
    // scaled to destinationSize when BLIT_SCALE is set and a size is given; the pair is clipped to
    // both surfaces.
    bool blit(Surface& source, const UPoint& destination, unsigned flags, const URect* sourceArea,
              const USize* destinationSize, unsigned char alpha, Rotation rotation);
    // A copy of raw pixels of this surface's model (rows of size.width x pixel size bytes).
    bool blit(const void* pixels, const USize& size, const UPoint& destination, const URect* sourceArea);

    bool blend(Surface& source, const URect* area, unsigned first, unsigned second, unsigned char alpha, int kind);
    bool copy(const URect* from, const URect* to);

    AnyOsdSurface* osdSurface() { return m_osdSurface.get(); }

private:
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool makeConverter();
    URect bounds() const;
    // Clips a blit's rectangles: false when nothing of it remains.
    bool doClip(const Scissors& sourceScissors, const URect& sourceRect, const UPoint& destination,
                const USize* destinationSize, unsigned flags, URect& clippedSource, URect& clippedDestination) const;

    AnyOsd& m_osd;
    const FillerCollection& m_fillers;
    const BlitterCollection& m_blitters;
    std::unique_ptr<AnyColourConverter> m_converter;
    void* m_address;
    unsigned m_pitch;
    std::unique_ptr<AnyOsdSurface> m_osdSurface;
    std::unique_ptr<Colour[]> m_palette;
};

}  // namespace zaze

#endif
