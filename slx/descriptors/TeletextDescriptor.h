// The teletext descriptor (tag 0x56, and the VBI teletext descriptor 0x46 read the same way):
// one 5-byte entry per teletext page offered, with its language, type, magazine and page.
#ifndef SLX_TELETEXTDESCRIPTOR_H
#define SLX_TELETEXTDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/core/LanguageCode.h"

class TeletextDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x56, VBI_TAG = 0x46 };
    explicit TeletextDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned numberOfLanguages() const { return entryCount(2, 5); }
    // The normalised language of entry n.
    LanguageCode langCode(unsigned n) const;
    // teletext_type of entry n when 1 to 5, else 0.
    unsigned teletextType(unsigned n) const;
    // The magazine of entry n, 1 to 8 (a magazine field of 0 is magazine 8).
    unsigned magazineNumber(unsigned n) const;
    // The page of entry n as two BCD digits.
    unsigned pageNumber(unsigned n) const { return byteAt(6 + 5 * n); }
};

#endif
