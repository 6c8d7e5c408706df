/*
 * Makes surfaces that keep references to this factory's OSD, fillers and blitters, so the factory
 * must outlive each surface it hands out.
 */
#include "hal/zaze/Factory.h"

#include <memory>
#include <new>

namespace zaze {

bool Factory::initialise() {
    // Both results are taken before they are combined, so a failure of the fillers does not keep
    // the blitters from being initialised.
    bool fillers = m_fillers.initialise();
    bool blitters = m_blitters.initialise();
    return fillers && blitters;
}

Surface* Factory::createSurface(unsigned width, unsigned height, const ColourModel& model, const void* contents) {
    std::unique_ptr<Surface> surface(new (std::nothrow) Surface(m_osd, m_fillers, m_blitters));
    if (!surface || !surface->initialise(width, height, model, contents)) return nullptr;
    return surface.release();
}

Surface* Factory::createSurface(void* planeHandle, unsigned width, unsigned height, const ColourModel& model) {
    std::unique_ptr<Surface> surface(new (std::nothrow) Surface(m_osd, m_fillers, m_blitters));
    if (!surface || !surface->initialise(planeHandle, width, height, model)) return nullptr;
    return surface.release();
}

}  // namespace zaze
