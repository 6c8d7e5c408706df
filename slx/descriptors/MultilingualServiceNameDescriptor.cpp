#include "slx/descriptors/MultilingualServiceNameDescriptor.h"

#include "slx/descriptors/DescriptorText.h"

// An item: language (3 bytes), provider length P, provider, name length N, name.
unsigned MultilingualServiceNameDescriptor::nextItem(unsigned p) const {
    unsigned providerLength = byteAt(p + 3);
    return p + 5 + providerLength + byteAt(p + 4 + providerLength);
}

unsigned MultilingualServiceNameDescriptor::itemAt(unsigned i) const {
    unsigned end = length();
    unsigned p = 2;
    for (unsigned k = 0; k < i && p < end; ++k) p = nextItem(p);
    return p < end ? p : 0u;
}

unsigned MultilingualServiceNameDescriptor::numberOfItems() const {
    unsigned end = length();
    unsigned count = 0;
    for (unsigned p = 2; p < end; p = nextItem(p)) ++count;
    return count;
}

quolt::String MultilingualServiceNameDescriptor::languageCode(unsigned i) const {
    unsigned p = itemAt(i);
    return p != 0 ? DescriptorText::raw(*this, p, 3) : quolt::String();
}

quolt::String MultilingualServiceNameDescriptor::provider(unsigned i) const {
    unsigned p = itemAt(i);
    return p != 0 ? DescriptorText::raw(*this, p + 4, byteAt(p + 3)) : quolt::String();
}

quolt::String MultilingualServiceNameDescriptor::name(unsigned i) const {
    unsigned p = itemAt(i);
    if (p == 0) return quolt::String();
    unsigned providerLength = byteAt(p + 3);
    return DescriptorText::raw(*this, p + 5 + providerLength, byteAt(p + 4 + providerLength));
}
