/*
 * Decodes 5-byte entries from offset 2: three language bytes, one byte shared by type and
 * magazine, then the page.
 */
#include "slx/descriptors/TeletextDescriptor.h"

#include "slx/descriptors/DescriptorLanguage.h"

LanguageCode TeletextDescriptor::langCode(unsigned n) const {
    return DescriptorLanguage::read(readerFrom(2 + 5 * n));
}

unsigned TeletextDescriptor::teletextType(unsigned n) const {
    // 0x11 gives type 2 and magazine 1.
    unsigned type = byteAt(5 + 5 * n) >> 3;
    return (type >= 1 && type <= 5) ? type : 0u;
}

unsigned TeletextDescriptor::magazineNumber(unsigned n) const {
    unsigned magazine = byteAt(5 + 5 * n) & 0x07u;
    return magazine == 0 ? 8u : magazine;
}
