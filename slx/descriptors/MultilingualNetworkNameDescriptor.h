// The multilingual network name descriptor (tag 0x5B): items of a three-letter language code,
// a name length and the network's name in that language (DVB text).
#ifndef SLX_MULTILINGUALNETWORKNAMEDESCRIPTOR_H
#define SLX_MULTILINGUALNETWORKNAMEDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/QuoltString.h"
#include "utilities/UString.h"

class MultilingualNetworkNameDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x5B };
    explicit MultilingualNetworkNameDescriptor(const Descriptor& d) : Descriptor(d) {}

    // Items that start within the payload.
    unsigned numberOfItems() const;
    // Item i's three language bytes; empty when there is no item i.
    quolt::String languageCode(unsigned i) const;
    // Item i's name decoded to UTF-8 (long form); empty when there is no item i.
    UString networkName(unsigned i) const;

private:
    // The offset of item i, or 0 when it does not start within the payload.
    unsigned itemAt(unsigned i) const;
};

#endif
