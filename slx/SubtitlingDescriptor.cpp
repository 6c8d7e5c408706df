/*
 * Finds language n by an 8-byte stride: n = 2 reads at 18.
 */
#include "slx/SubtitlingDescriptor.h"

#include "slx/DescriptorLanguage.h"

LanguageCode SubtitlingDescriptor::langCode(unsigned n) const {
    return DescriptorLanguage::read(readerFrom(2 + 8 * n));
}
