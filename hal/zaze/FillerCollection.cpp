/*
 * Creates the three fillers once and picks one by colour model; before initialise, or after a
 * failed allocation, find gives null for a missing one.
 */
#include "hal/zaze/FillerCollection.h"

#include <new>

namespace zaze {

bool FillerCollection::initialise() {
    if (!m_clut8) m_clut8.reset(new (std::nothrow) FillerCLUT8);
    if (!m_argb4444) m_argb4444.reset(new (std::nothrow) FillerARGB4444Blend);
    if (!m_argb8888) m_argb8888.reset(new (std::nothrow) FillerARGB8888Blend);
    return m_clut8 && m_argb4444 && m_argb8888;
}

const AnyFiller* FillerCollection::find(const ColourModel& model, bool blend) const {
    switch (model.model()) {
    // The null makes a blended CLUT8 fill fail in Surface::fill once the OSD surface has declined
    // it.
    case ColourModel::CLUT8: return blend ? nullptr : m_clut8.get();
    case ColourModel::ARGB4444: return m_argb4444.get();
    case ColourModel::ARGB8888: return m_argb8888.get();
    default: return nullptr;
    }
}

}  // namespace zaze
