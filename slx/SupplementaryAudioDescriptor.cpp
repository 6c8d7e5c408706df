/*
 * Reads the language code at byte 4, after header, extension tag and flags.
 */
#include "slx/SupplementaryAudioDescriptor.h"

#include "slx/DescriptorLanguage.h"

LanguageCode SupplementaryAudioDescriptor::langCode() const {
    return DescriptorLanguage::read(readerFrom(4));
}
