// The loop of region entries that the target region descriptor and the target region name
// descriptor share: entries that carry their own lengths, from a fixed offset to the end of the
// descriptor, each naming a region down to a depth of 1 to 3 with a primary (8-bit), secondary
// (8-bit) and tertiary (16-bit) code. Each descriptor gives the entry's length and where its
// codes start.
#ifndef SLX_TARGETREGIONLOOP_H
#define SLX_TARGETREGIONLOOP_H

#include "slx/descriptors/Descriptor.h"

class TargetRegionLoop : public Descriptor {
public:
    // The entries that end within the descriptor.
    unsigned numRegions() const { return m_count; }
    // The offset of entry i's first byte (past the end when there are not that many), and the
    // length of the entry at an offset.
    unsigned getStartOfRegion(unsigned i) const;
    unsigned getRegionLength(unsigned entry) const { return entryLength(entry); }
    // region_depth of entry i.
    virtual unsigned regionDepth(unsigned i) const = 0;
    // 255 below depth 2; the tertiary code 0xFFFF below depth 3.
    unsigned secondaryRegionCode(unsigned i) const;
    unsigned tertiaryRegionCode(unsigned i) const;

protected:
    TargetRegionLoop(const Descriptor& d, unsigned loopStart) : Descriptor(d), m_loopStart(loopStart), m_count(0) {}
    // Counts the entries; each descriptor's constructor calls it once its own rules are in place.
    void countRegions();
    // The bytes of the entry at an offset (at least 1).
    virtual unsigned entryLength(unsigned entry) const = 0;
    // The offset of entry i's primary region code.
    virtual unsigned codesAt(unsigned i) const = 0;

private:
    unsigned m_loopStart;
    unsigned m_count;
};

#endif
