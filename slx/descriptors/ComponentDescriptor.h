// The component descriptor (tag 0x50): one component of an event or service: its stream
// content and component type, the component tag that ties it to a stream, its language (as
// broadcast) and a text.
#ifndef SLX_COMPONENTDESCRIPTOR_H
#define SLX_COMPONENTDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/core/LanguageCode.h"
#include "utilities/QuoltString.h"

class ComponentDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x50 };
    explicit ComponentDescriptor(const Descriptor& d) : Descriptor(d) {}

    // stream_content: bits 3-0 of byte 2 (the upper nibble is ignored).
    unsigned streamContent() const { return byteAt(2) & 0x0Fu; }
    unsigned componentType() const { return byteAt(3); }
    unsigned componentTag() const { return byteAt(4); }
    // The three language bytes, not normalised.
    LanguageCode langCode() const;
    // The length() - 8 bytes from byte 8.
    quolt::String text() const;
};

#endif
