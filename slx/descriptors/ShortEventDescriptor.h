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

    // The normalised language.
    LanguageCode langCode() const;
    quolt::String name() const;
    quolt::String text() const;
    // The bytes of the raw name, without building it.
    unsigned nameLength() const { return byteAt(5); }
};

#endif
