/*
 * Reads region entries whose size varies with their flag byte. The base class walks the loop
 * through entryLength(), and the getters here locate an entry with getStartOfRegion() and decode
 * from there.
 */
#include "slx/descriptors/TargetRegionDescriptor.h"

#include "slx/descriptors/DescriptorCountry.h"
#include "slx/descriptors/TargetRegion.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/target_region", false);

const unsigned COUNTRY_FLAG = 0x04;
// Region code bytes by depth.
const unsigned CODE_BYTES[4] = {0, 1, 2, 4};
}  // namespace

TargetRegionDescriptor::TargetRegionDescriptor(const Descriptor& d) : TargetRegionLoop(d, LOOP_START) {
    // Runs here and not in the base constructor, where entryLength() would still be pure virtual.
    countRegions();
}

unsigned TargetRegionDescriptor::entryLength(unsigned entry) const {
    unsigned flags = byteAt(entry);
    // A flag byte of 0x06 has the country flag and depth 2: 1 + 3 + 2 = 6 bytes.
    return 1 + ((flags & COUNTRY_FLAG) != 0 ? 3u : 0u) + CODE_BYTES[flags & 0x03u];
}

unsigned TargetRegionDescriptor::codesAt(unsigned i) const {
    unsigned p = getStartOfRegion(i);
    return p + 1 + ((byteAt(p) & COUNTRY_FLAG) != 0 ? 3u : 0u);
}

unsigned TargetRegionDescriptor::regionDepth(unsigned i) const {
    if (!containsLoop()) return 0;
    return byteAt(getStartOfRegion(i)) & 0x03u;
}

CountryCode TargetRegionDescriptor::countryCode(unsigned i) const {
    if (containsLoop()) {
        unsigned p = getStartOfRegion(i);
        if ((byteAt(p) & COUNTRY_FLAG) != 0 && holds(p + 1, 3)) return DescriptorCountry::read(readerFrom(p + 1));
    }
    return DescriptorCountry::read(readerFrom(3));
}

unsigned TargetRegionDescriptor::primaryRegionCode(unsigned i) const {
    // A depth 0 entry has no code bytes, so codesAt() would point past it.
    if (regionDepth(i) < 1) return TargetRegion::NO_CODE;
    return byteAt(codesAt(i));
}
