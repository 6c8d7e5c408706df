/*
 * Keeps the colour array and the ownership flag in step: new contents are installed after free has
 * released the old array, and the flag decides whether that release deletes anything. Calls handed
 * the palette's own array are caught before free, which would otherwise delete the very colours
 * about to be kept.
 */
#include "hal/DynamicPalette.h"

#include <algorithm>
#include <new>

namespace hal {

// The base and the flag are set up first because copy begins with free, which reads both. The new
// palette owns its array even when the other one merely uses its own.
DynamicPalette::DynamicPalette(const DynamicPalette& other) : StaticPalette(), m_owned(true) { copy(other); }

DynamicPalette& DynamicPalette::operator=(const DynamicPalette& other) {
    if (this != &other) copy(other);
    return *this;
}

DynamicPalette::~DynamicPalette() { free(); }

bool DynamicPalette::free() {
    if (m_owned) delete[] colours();
    set(nullptr, 0);
    // Back to owning, so allocate, copy and adopt can install an array without touching the flag.
    m_owned = true;
    return true;
}

bool DynamicPalette::allocate(unsigned count) {
    if (m_owned && colours() != nullptr && size() == count) return true;
    free();
    if (count == 0) return true;
    zaze::Colour* fresh = new (std::nothrow) zaze::Colour[count];
    if (fresh == nullptr) return false;
    set(fresh, count);
    return true;
}

bool DynamicPalette::copy(const AnyPalette& other) {
    if (&other == this) return true;
    free();
    if (other.isEmpty()) return true;
    unsigned count = other.size();
    zaze::Colour* fresh = new (std::nothrow) zaze::Colour[count];
    if (fresh == nullptr) return false;
    for (unsigned i = 0; i < count; ++i) fresh[i] = other[static_cast<unsigned char>(i)];
    set(fresh, count);
    return true;
}

bool DynamicPalette::copy(const zaze::Colour* source, unsigned count) {
    if (source != nullptr && source == colours()) return count == size();
    free();
    if (source == nullptr && count > 0) return false;
    if (count == 0) return true;
    zaze::Colour* fresh = new (std::nothrow) zaze::Colour[count];
    if (fresh == nullptr) return false;
    std::copy(source, source + count, fresh);
    set(fresh, count);
    return true;
}

bool DynamicPalette::adopt(zaze::Colour* source, unsigned count) {
    if (source != nullptr && source == colours()) {
        // An array so far only used becomes owned here without being copied, and will be deleted
        // by free.
        m_owned = true;
        return count == size();
    }
    free();
    if (source == nullptr && count > 0) return false;
    if (count == 0) return true;
    set(source, count);
    return true;
}

bool DynamicPalette::use(const zaze::Colour* source, unsigned count) {
    if (source != nullptr && source == colours()) {
        // Already its array: dropping ownership here would leak it; keep it as it is.
        return count == size();
    }
    free();
    set(source, count);
    // Must follow free, which sets the flag to true.
    m_owned = false;
    return true;
}

}  // namespace hal
