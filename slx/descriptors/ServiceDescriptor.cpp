#include "slx/descriptors/ServiceDescriptor.h"

#include "slx/descriptors/DescriptorText.h"

quolt::String ServiceDescriptor::provider() const {
    return DescriptorText::raw(*this, 4, byteAt(3));
}

quolt::String ServiceDescriptor::name() const {
    unsigned providerLength = byteAt(3);
    return DescriptorText::raw(*this, 5 + providerLength, byteAt(4 + providerLength));
}
