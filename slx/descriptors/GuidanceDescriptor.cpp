#include "slx/descriptors/GuidanceDescriptor.h"

#include "slx/descriptors/DescriptorLanguage.h"
#include "slx/descriptors/DescriptorText.h"

LanguageCode GuidanceDescriptor::languageCode() const {
    switch (guidanceType()) {
        case 0:
            return DescriptorLanguage::read(readerFrom(3));
        case 1:
            return DescriptorLanguage::read(readerFrom(4));
        default:
            return LanguageCode();
    }
}

UString GuidanceDescriptor::guidanceText() const {
    switch (guidanceType()) {
        case 0:
            return DescriptorText::decoded(*this, 6, length());
        case 1:
            return DescriptorText::decoded(*this, 7, length());
        default:
            return UString();
    }
}
