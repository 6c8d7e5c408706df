// The service descriptor (tag 0x48): the service type and the provider's and service's names
// as raw DVB text (each led by its length byte), decoded later with SIText.
#ifndef SLX_SERVICEDESCRIPTOR_H
#define SLX_SERVICEDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/QuoltString.h"

class ServiceDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x48 };
    explicit ServiceDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned type() const { return byteAt(2); }
    quolt::String provider() const;
    quolt::String name() const;
};

#endif
