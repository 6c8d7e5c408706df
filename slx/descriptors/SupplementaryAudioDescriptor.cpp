#include "slx/descriptors/SupplementaryAudioDescriptor.h"

#include "slx/descriptors/DescriptorLanguage.h"

LanguageCode SupplementaryAudioDescriptor::langCode() const {
    return DescriptorLanguage::read(readerFrom(4));
}
