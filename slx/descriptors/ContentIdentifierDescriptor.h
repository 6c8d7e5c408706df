// The content identifier descriptor (tag 0x76): the CRIDs of an event (programme, series,
// recommendation), each with its crid_type; CRIDs carried by reference (location 1) are not
// resolved.
#ifndef SLX_CONTENTIDENTIFIERDESCRIPTOR_H
#define SLX_CONTENTIDENTIFIERDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/TypedArray.h"
#include "utilities/UString.h"

// One CRID, in lower case, and its crid_type (0 to 63).
struct ContentIdentifier {
    ContentIdentifier() : type(0) {}
    ContentIdentifier(const UString& c, unsigned t) : crid(c), type(t) {}
    UString crid;
    unsigned type;
};

QUOLT_DECLARE_ARRAY(ArrayOfContentIdentifier, ContentIdentifier);

class ContentIdentifierDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x76 };
    explicit ContentIdentifierDescriptor(const Descriptor& d) : Descriptor(d) {}

    // Appends the CRIDs carried in the descriptor (location 0), lower-cased, in order; a CRID
    // reference (location 1) is stepped over; a reserved location ends the walk.
    void getContentIdentifiers(ArrayOfContentIdentifier& out) const;
};

#endif
