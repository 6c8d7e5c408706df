// The descriptor look-ups every table entry offers (a service of an SDT, a transport stream of a
// NIT or BAT, a stream of a PMT), written once. Entry is the iterator class deriving from it; it
// supplies descriptors(), the entry's own descriptor loop. Views point into the table's stored
// sections and stay valid while the table does.
#ifndef SLX_DESCRIPTORLOOKUP_H
#define SLX_DESCRIPTORLOOKUP_H

#include "slx/descriptors/Descriptor.h"
#include "slx/descriptors/DescriptorList.h"

template <class Entry>
class DescriptorLookup {
public:
    // The first descriptor with the tag; the null view when none.
    Descriptor findDescriptor(unsigned tag) const { return loop().descriptor(tag); }
    // The (n+1)-th descriptor with the tag.
    Descriptor descriptor(unsigned tag, unsigned n = 0) const { return loop().descriptor(tag, n); }
    // The (n+1)-th descriptor with the tag in the scope of the private data specifier.
    Descriptor privateDescriptor(unsigned tag, unsigned specifier, unsigned n = 0) const {
        return loop().privateDescriptor(tag, specifier, n);
    }
    // The (n+1)-th descriptor with the tag and extension tag.
    Descriptor extendedDescriptor(unsigned tag, unsigned extension, unsigned n = 0) const {
        return loop().extendedDescriptor(tag, extension, n);
    }

private:
    DescriptorList loop() const { return static_cast<const Entry*>(this)->descriptors(); }
};

#endif
