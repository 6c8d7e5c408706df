// The guidance descriptor (private tag 0x89, in the scope of the UK private data specifier
// 0x233A): a warning about an event's or service's content: guidance_type 0 (a language and
// a text), 1 (a mode bit, a language and a text), 2 and 3 (nothing read).
#ifndef SLX_GUIDANCEDESCRIPTOR_H
#define SLX_GUIDANCEDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/core/LanguageCode.h"
#include "utilities/UString.h"

class GuidanceDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x89, SPECIFIER = 0x233A };
    explicit GuidanceDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned guidanceType() const { return byteAt(2) & 0x03u; }
    // guidance_mode (bit 0 of byte 3) for type 1, else 0.
    unsigned guidanceMode() const { return guidanceType() == 1 ? (byteAt(3) & 0x01u) : 0u; }
    // The normalised language; "und" for types 2 and 3.
    LanguageCode languageCode() const;
    // The text decoded to UTF-8 (long form); empty for types 2 and 3.
    UString guidanceText() const;
};

#endif
