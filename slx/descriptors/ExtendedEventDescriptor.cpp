#include "slx/descriptors/ExtendedEventDescriptor.h"

#include "slx/descriptors/DescriptorLanguage.h"
#include "slx/descriptors/DescriptorText.h"
#include "slx/core/SIText.h"

LanguageCode ExtendedEventDescriptor::languageCode() const {
    if (length() <= 5) return LanguageCode();
    return DescriptorLanguage::read(readerFrom(3));
}

unsigned ExtendedEventDescriptor::numberOfItems() const {
    unsigned end = itemsEnd();
    unsigned count = 0;
    for (unsigned p = ITEMS; p < end && p < length(); p = nextItem(p)) ++count;
    return count;
}

unsigned ExtendedEventDescriptor::itemAt(unsigned i) const {
    unsigned end = itemsEnd();
    unsigned p = ITEMS;
    for (unsigned k = 0; k < i && p < end && p < length(); ++k) p = nextItem(p);
    return (p < end && p < length()) ? p : static_cast<unsigned>(NONE);
}

quolt::String ExtendedEventDescriptor::item_description(unsigned i) const {
    unsigned p = itemAt(i);
    return p != NONE ? DescriptorText::raw(*this, p + 1, byteAt(p)) : quolt::String();
}

quolt::String ExtendedEventDescriptor::item_information(unsigned i) const {
    unsigned p = itemAt(i);
    if (p == NONE) return quolt::String();
    unsigned descriptionLength = byteAt(p);
    return DescriptorText::raw(*this, p + 2 + descriptionLength, byteAt(p + 1 + descriptionLength));
}

// The text length byte follows the last item; with items that fill length_of_items exactly it
// is at 7 + length_of_items.
quolt::String ExtendedEventDescriptor::text() const {
    unsigned end = itemsEnd();
    unsigned p = ITEMS;
    while (p < end && p < length()) p = nextItem(p);
    return DescriptorText::raw(*this, p + 1, byteAt(p));
}

UString ExtendedEventDescriptor::fullText(const DescriptorList& events, const LanguageCode& language) {
    UString joined;
    // descriptor_number has four bits: take the parts number by number.
    for (unsigned number = 0; number < 16; ++number) {
        for (DescriptorList::const_iterator it = events.find(TAG); it != events.end(); it = events.find(TAG, ++it)) {
            ExtendedEventDescriptor part(it.descriptor());
            if (part.this_descriptor_number() != number || part.languageCode() != language) continue;
            UString decoded;
            SIText::extractLongName(part.text(), decoded);
            joined.append(decoded);
        }
    }
    return joined;
}
