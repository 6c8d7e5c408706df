// The short event descriptor (tag 0x4D): an event's language, name and short text, each text
// led by its length byte and kept as raw DVB text.
#ifndef SLX_SHORTEVENTDESCRIPTOR_H
#define SLX_SHORTEVENTDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/core/LanguageCode.h"
#include "utilities/QuoltString.h"

class ShortEventDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x4D };
    explicit ShortEventDescriptor(const Descriptor& d) : Descriptor(d) {}

    // The normalised language: the three bytes straight from the descriptor when it holds them.
    // Inline, as the guide reads it for every event.
    LanguageCode langCode() const {
        const unsigned char* bytes = body();
        if (bytes == nullptr || bytes[1] < 3) return LanguageCode("");
        return LanguageCode::normalisedFromBytes(bytes + 2);
    }
    quolt::String name() const;
    quolt::String text() const;
    // The bytes of the raw name, without building it.
    unsigned nameLength() const { return byteAt(5); }
};

#endif
