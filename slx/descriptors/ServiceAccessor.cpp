#include "slx/descriptors/ServiceAccessor.h"

#include "slx/descriptors/ServiceDescriptor.h"

unsigned ServiceAccessor::type(const DescriptorList& list) {
    Descriptor d = list.descriptor(ServiceDescriptor::TAG);
    return d.length() != 0 ? ServiceDescriptor(d).type() : 0u;
}

quolt::String ServiceAccessor::name(const DescriptorList& list) {
    Descriptor d = list.descriptor(ServiceDescriptor::TAG);
    return d.length() != 0 ? ServiceDescriptor(d).name() : quolt::String();
}

quolt::String ServiceAccessor::provider(const DescriptorList& list) {
    Descriptor d = list.descriptor(ServiceDescriptor::TAG);
    return d.length() != 0 ? ServiceDescriptor(d).provider() : quolt::String();
}
