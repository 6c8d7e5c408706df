// The default authority descriptor (tag 0x73): the CRID authority that completes relative
// CRIDs of a network, transport stream or service.
#ifndef SLX_DEFAULTAUTHORITYDESCRIPTOR_H
#define SLX_DEFAULTAUTHORITYDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/UString.h"

class DefaultAuthorityDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x73 };
    explicit DefaultAuthorityDescriptor(const Descriptor& d) : Descriptor(d) {}

    // The authority's bytes as they are; empty for the null view.
    UString value() const;
};

#endif
