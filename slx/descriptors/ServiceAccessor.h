// ServiceAccessor: the service type, name and provider of a service straight from its SDT
// descriptor loop (the first service descriptor in it).
#ifndef SLX_SERVICEACCESSOR_H
#define SLX_SERVICEACCESSOR_H

#include "slx/descriptors/DescriptorList.h"
#include "utilities/QuoltString.h"

class ServiceAccessor {
public:
    // service_type, or 0 without a service descriptor.
    static unsigned type(const DescriptorList& list);
    // The raw name and provider bytes, or empty without a service descriptor.
    static quolt::String name(const DescriptorList& list);
    static quolt::String provider(const DescriptorList& list);
};

#endif
