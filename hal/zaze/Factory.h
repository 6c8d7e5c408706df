// zaze::Factory: the maker of zaze surfaces over the platform's OSD (not owned), with the software
// fillers and blitters all its surfaces share. The set-top root object makes one over its OSD and
// initialises it with the other drivers; the OSD devices make their plane surfaces through it.
#ifndef HAL_ZAZE_FACTORY_H
#define HAL_ZAZE_FACTORY_H

#include "hal/zaze/AnyOsd.h"
#include "hal/zaze/BlitterCollection.h"
#include "hal/zaze/FillerCollection.h"
#include "hal/zaze/Surface.h"

namespace zaze {

class Factory {
public:
    explicit Factory(AnyOsd& osd) : m_osd(osd) {}

    // True when both collections are complete.
    bool initialise();
    // A new surface of that size and model (emulated in memory when the OSD cannot make it), with
    // the contents copied in when given; null on failure. The caller owns it.
    Surface* createSurface(unsigned width, unsigned height, const ColourModel& model, const void* contents);
    // A new surface over an existing platform surface; null on failure. The caller owns it.
    Surface* createSurface(void* planeHandle, unsigned width, unsigned height, const ColourModel& model);

private:
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    AnyOsd& m_osd;
    FillerCollection m_fillers;
    BlitterCollection m_blitters;
};

}  // namespace zaze

#endif
