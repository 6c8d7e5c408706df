#include "slx/descriptors/PreferredNameListDescriptor.h"

#include "slx/descriptors/DescriptorLanguage.h"
#include "slx/descriptors/DescriptorText.h"

// A language entry: code (3 bytes), name count K, then K names of name_id, length L and L bytes.
unsigned PreferredNameListDescriptor::nextLanguage(unsigned p) const {
    unsigned end = length();
    unsigned names = byteAt(p + 3);
    p += 4;
    for (unsigned k = 0; k < names && p < end; ++k) p += 2 + byteAt(p + 1);
    return p;
}

unsigned PreferredNameListDescriptor::numberOfLanguages() const {
    unsigned end = length();
    unsigned count = 0;
    for (unsigned p = 2; p < end; p = nextLanguage(p)) ++count;
    return count;
}

unsigned PreferredNameListDescriptor::languageAt(unsigned l) const {
    unsigned end = length();
    unsigned p = 2;
    for (unsigned k = 0; k < l && p < end; ++k) p = nextLanguage(p);
    return p < end ? p : static_cast<unsigned>(NONE);
}

unsigned PreferredNameListDescriptor::nameAt(unsigned n, unsigned l) const {
    unsigned language = languageAt(l);
    if (language == NONE) return NONE;
    unsigned end = length();
    unsigned p = language + 4;
    for (unsigned k = 0; k < n && p < end; ++k) p += 2 + byteAt(p + 1);
    return p < end ? p : static_cast<unsigned>(NONE);
}

const unsigned char* PreferredNameListDescriptor::findLanguage(unsigned l) const {
    unsigned p = languageAt(l);
    return p != NONE ? body() + p : nullptr;
}

const unsigned char* PreferredNameListDescriptor::findName(unsigned n, unsigned l) const {
    unsigned p = nameAt(n, l);
    return p != NONE ? body() + p : nullptr;
}

LanguageCode PreferredNameListDescriptor::langCode(unsigned l) const {
    unsigned p = languageAt(l);
    if (p == NONE || !holds(p, 3)) return LanguageCode();
    return DescriptorLanguage::read(readerFrom(p));
}

unsigned PreferredNameListDescriptor::numberOfNames(unsigned l) const {
    unsigned p = languageAt(l);
    return p != NONE ? byteAt(p + 3) : 0u;
}

unsigned PreferredNameListDescriptor::id(unsigned n, unsigned l) const {
    unsigned p = nameAt(n, l);
    return p != NONE ? byteAt(p) : 0u;
}

quolt::String PreferredNameListDescriptor::name(unsigned n, unsigned l) const {
    unsigned p = nameAt(n, l);
    return p != NONE ? DescriptorText::raw(*this, p + 2, byteAt(p + 1)) : quolt::String();
}
