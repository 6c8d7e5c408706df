/*
 * Walks the variable-length entries for both descriptors, which supply entryLength() and
 * codesAt(); numRegions() stays 0 until countRegions() has run.
 */
#include "slx/descriptors/TargetRegionLoop.h"

#include "slx/descriptors/TargetRegion.h"

void TargetRegionLoop::countRegions() {
    m_count = countEntries(m_loopStart, [this](unsigned entry) { return entryLength(entry); });
}

unsigned TargetRegionLoop::getStartOfRegion(unsigned i) const {
    return entryOffset(m_loopStart, i, [this](unsigned entry) { return entryLength(entry); });
}

unsigned TargetRegionLoop::secondaryRegionCode(unsigned i) const {
    if (regionDepth(i) < 2) return TargetRegion::NO_CODE;
    return byteAt(codesAt(i) + 1);
}

unsigned TargetRegionLoop::tertiaryRegionCode(unsigned i) const {
    if (regionDepth(i) < 3) return TargetRegion::NO_TERTIARY_CODE;
    // With codes starting at p, the secondary is at p + 1 and the tertiary fills p + 2 and p + 3.
    return uint16At(codesAt(i) + 2);
}
