#include "slx/descriptors/ShortEventDescriptor.h"

#include "slx/descriptors/DescriptorLanguage.h"
#include "slx/descriptors/DescriptorText.h"

LanguageCode ShortEventDescriptor::langCode() const {
    return DescriptorLanguage::read(readerFrom(2));
}

quolt::String ShortEventDescriptor::name() const {
    return DescriptorText::raw(*this, 6, byteAt(5));
}

quolt::String ShortEventDescriptor::text() const {
    unsigned nameLength = byteAt(5);
    return DescriptorText::raw(*this, 7 + nameLength, byteAt(6 + nameLength));
}
