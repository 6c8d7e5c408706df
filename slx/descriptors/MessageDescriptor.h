// The message descriptor (extension descriptor 0x7F/0x08): a text message of the network
// operator with its id and language, kept with the id of the network that sent it.
#ifndef SLX_MESSAGEDESCRIPTOR_H
#define SLX_MESSAGEDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/core/LanguageCode.h"

class MessageDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x7F, EXTENSION = 0x08 };
    MessageDescriptor(unsigned networkId, const Descriptor& d) : Descriptor(d), m_networkId(networkId) {}

    unsigned getMessageId() const { return byteAt(3); }
    LanguageCode getLanguageCode() const;
    // descriptor_length - 5: the bytes of the text (0 when the descriptor has none).
    unsigned getMessageLength() const { return length() > 7 ? length() - 7 : 0u; }
    // The undecoded text (byte 7 on), or null when it has no bytes.
    const unsigned char* getMessage() const { return getMessageLength() > 0 ? body() + 7 : nullptr; }
    unsigned getNetworkId() const { return m_networkId; }

private:
    unsigned m_networkId;
};

#endif
