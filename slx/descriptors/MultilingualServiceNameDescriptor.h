// The multilingual service name descriptor (tag 0x5D): items of a three-letter language code,
// the provider's name and the service's name in that language, each name led by its length
// byte and kept as raw DVB text.
#ifndef SLX_MULTILINGUALSERVICENAMEDESCRIPTOR_H
#define SLX_MULTILINGUALSERVICENAMEDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/QuoltString.h"

class MultilingualServiceNameDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x5D };
    explicit MultilingualServiceNameDescriptor(const Descriptor& d) : Descriptor(d) {}

    // Items that start within the payload.
    unsigned numberOfItems() const;
    // Item i's three language bytes, provider and name; empty when there is no item i.
    quolt::String languageCode(unsigned i) const;
    quolt::String provider(unsigned i) const;
    quolt::String name(unsigned i) const;

private:
    // The offset of item i, or 0 when it does not start within the payload.
    unsigned itemAt(unsigned i) const;
    // The offset of the item after the one at p.
    unsigned nextItem(unsigned p) const;
};

#endif
