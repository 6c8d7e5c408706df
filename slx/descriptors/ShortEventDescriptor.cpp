#include "slx/descriptors/ShortEventDescriptor.h"

#include "slx/descriptors/DescriptorText.h"

// Read for every event of a guide: the three bytes straight from the descriptor when it holds them.
LanguageCode ShortEventDescriptor::langCode() const {
    const unsigned char* bytes = body();
    if (bytes == nullptr || bytes[1] < 3) return LanguageCode("");
    return LanguageCode::normalisedFromBytes(bytes + 2);
}

quolt::String ShortEventDescriptor::name() const {
    return DescriptorText::raw(*this, 6, byteAt(5));
}

quolt::String ShortEventDescriptor::text() const {
    unsigned nameLength = byteAt(5);
    return DescriptorText::raw(*this, 7 + nameLength, byteAt(6 + nameLength));
}
