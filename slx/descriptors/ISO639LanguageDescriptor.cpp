#include "slx/descriptors/ISO639LanguageDescriptor.h"

#include "slx/descriptors/DescriptorLanguage.h"

LanguageCode ISO639LanguageDescriptor::langCode(unsigned n) const {
    return DescriptorLanguage::read(readerFrom(2 + 4 * n));
}

ISO639LanguageDescriptorAudioType ISO639LanguageDescriptor::audioType(unsigned n) const {
    unsigned type = byteAt(5 + 4 * n);
    return (type >= 1 && type <= 3) ? static_cast<ISO639LanguageDescriptorAudioType>(type) : ISO639_AUDIO_UNDEFINED;
}
