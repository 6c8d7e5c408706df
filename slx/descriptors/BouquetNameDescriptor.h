// The bouquet name descriptor (tag 0x47): the bouquet's name in DVB text.
#ifndef SLX_BOUQUETNAMEDESCRIPTOR_H
#define SLX_BOUQUETNAMEDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/UString.h"

class BouquetNameDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x47 };
    explicit BouquetNameDescriptor(const Descriptor& d) : Descriptor(d) {}

    // The name decoded to UTF-8 (long form).
    UString bouquetName() const;
};

#endif
