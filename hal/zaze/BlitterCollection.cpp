/*
 * Builds the three software blitters and picks the one whose supports() accepts a request. The
 * collection keeps ownership of what find() returns, and before initialise() find() returns null.
 */
#include "hal/zaze/BlitterCollection.h"

#include <new>

namespace zaze {

bool BlitterCollection::initialise() {
    // A failed allocation leaves its pointer null and the others intact, so a later call retries
    // just the missing ones.
    if (!m_copy) m_copy.reset(new (std::nothrow) BlitterCopy);
    if (!m_toARGB4444) m_toARGB4444.reset(new (std::nothrow) BlitterConvertCLUT8toARGB4444);
    if (!m_toARGB8888) m_toARGB8888.reset(new (std::nothrow) BlitterConvertCLUT8toARGB8888);
    return m_copy && m_toARGB4444 && m_toARGB8888;
}

const AnyBlitter* BlitterCollection::find(unsigned flags, const ColourModel& destination, const ColourModel* source) const {
    if (m_copy && m_copy->supports(flags, destination, source)) return m_copy.get();
    if (m_toARGB4444 && m_toARGB4444->supports(flags, destination, source)) return m_toARGB4444.get();
    if (m_toARGB8888 && m_toARGB8888->supports(flags, destination, source)) return m_toARGB8888.get();
    return nullptr;
}

}  // namespace zaze
