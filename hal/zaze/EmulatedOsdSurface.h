// zaze::EmulatedOsdSurface: an OSD surface in memory, made when the platform cannot make one of
// the size asked for. It does nothing itself: fills, blends and copies report "not done" and a
// blit returns its flags, so zaze does all of it in software on the pixel array.
#ifndef HAL_ZAZE_EMULATEDOSDSURFACE_H
#define HAL_ZAZE_EMULATEDOSDSURFACE_H

#include "hal/zaze/AnyOsdSurface.h"

#include <memory>

namespace zaze {

class EmulatedOsdSurface : public AnyOsdSurface {
public:
    EmulatedOsdSurface(unsigned width, unsigned height, const ColourModel& model);

    // Allocates the pixel array (zeroed); false when the size is empty, too large or the memory
    // runs out.
    bool initialise();

    bool setPalette(const Colour* colours) override;
    bool lock(void*& address, unsigned& pitch) override;
    void unlock(const URect* changed) override;
    bool fill(const ColourData& colour, const URect* area, bool blend) override;
    unsigned blit(AnyOsdSurface& source, const UPoint& destination, unsigned flags, const URect* sourceArea,
                  const USize* destinationSize, unsigned char alpha, Rotation rotation) override;
    unsigned width() const override { return m_width; }
    unsigned height() const override { return m_height; }
    ColourModel colourModel() const override { return m_model; }
    bool blend(AnyOsdSurface& source, const URect* area, unsigned first, unsigned second, unsigned char alpha,
               int kind) override;
    bool copy(const URect* from, const URect* to) override;

private:
    unsigned m_width;
    unsigned m_height;
    ColourModel m_model;
    std::unique_ptr<unsigned char[]> m_pixels;
};

}  // namespace zaze

#endif
