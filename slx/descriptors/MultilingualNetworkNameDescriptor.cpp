#include "slx/descriptors/MultilingualNetworkNameDescriptor.h"

#include "slx/core/SIText.h"

// Items are the language (3 bytes), the name length and the name.
unsigned MultilingualNetworkNameDescriptor::itemAt(unsigned i) const {
    unsigned end = length();
    unsigned p = 2;
    for (unsigned k = 0; k < i && p < end; ++k) p += 4 + byteAt(p + 3);
    return p < end ? p : 0u;
}

unsigned MultilingualNetworkNameDescriptor::numberOfItems() const {
    unsigned end = length();
    unsigned count = 0;
    for (unsigned p = 2; p < end; p += 4 + byteAt(p + 3)) ++count;
    return count;
}

quolt::String MultilingualNetworkNameDescriptor::languageCode(unsigned i) const {
    unsigned p = itemAt(i);
    if (p == 0) return quolt::String();
    unsigned left = length() - p;
    return quolt::String(body() + p, left < 3 ? left : 3u);
}

UString MultilingualNetworkNameDescriptor::networkName(unsigned i) const {
    unsigned p = itemAt(i);
    if (p == 0 || !holds(p + 4, 1)) return UString();
    unsigned n = byteAt(p + 3);
    unsigned left = length() - (p + 4);
    SIText text(body() + p + 4, n < left ? n : left);
    return text.utf8LongName();
}
