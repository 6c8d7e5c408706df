/*
 * Reads named regions whose codes follow a name of variable length, so codesAt() skips the name
 * before a code can be read. Country and language sit ahead of the loop at fixed offsets.
 */
#include "slx/descriptors/TargetRegionNameDescriptor.h"

#include "slx/descriptors/DescriptorCountry.h"
#include "slx/core/SIText.h"
#include "slx/descriptors/TargetRegion.h"

namespace {
// Code bytes after the name by depth: the primary code always, then the lower ones.
const unsigned CODE_BYTES[4] = {1, 1, 2, 4};
}  // namespace

TargetRegionNameDescriptor::TargetRegionNameDescriptor(const Descriptor& d) : TargetRegionLoop(d, LOOP_START) {
    countRegions();
}

unsigned TargetRegionNameDescriptor::entryLength(unsigned entry) const {
    unsigned first = byteAt(entry);
    // A first byte of 0x85 means depth 2 and a 5-byte name: 1 + 5 + 2 = 8 bytes.
    return 1 + (first & 0x3Fu) + CODE_BYTES[first >> 6];
}

unsigned TargetRegionNameDescriptor::codesAt(unsigned i) const {
    unsigned p = getStartOfRegion(i);
    return p + 1 + (byteAt(p) & 0x3Fu);
}

CountryCode TargetRegionNameDescriptor::countryCode() const {
    return DescriptorCountry::read(readerFrom(3));
}

LanguageCode TargetRegionNameDescriptor::languageCode() const {
    LanguageCode code("");
    if (!holds(6, 3)) return code;
    code.setFromBytes(body() + 6);
    return code;
}

UString TargetRegionNameDescriptor::regionName(unsigned i) const {
    unsigned p = getStartOfRegion(i);
    unsigned n = byteAt(p) & 0x3Fu;
    if (!holds(p + 1, 1)) return UString();
    // A name length that runs past the descriptor's end is cut to the bytes left; the check above
    // keeps this subtraction from wrapping.
    unsigned left = length() - (p + 1);
    SIText text(body() + p + 1, n < left ? n : left);
    return text.utf8LongName();
}

unsigned TargetRegionNameDescriptor::primaryRegionCode(unsigned i) const {
    // Needs no depth test, because even a depth 0 entry counts one code byte.
    return byteAt(codesAt(i));
}
