#include "slx/descriptors/SubtitlingDescriptor.h"

#include "slx/descriptors/DescriptorLanguage.h"

LanguageCode SubtitlingDescriptor::langCode(unsigned n) const {
    return DescriptorLanguage::read(readerFrom(2 + 8 * n));
}
