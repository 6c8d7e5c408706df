// dsmcc::StreamEventDescriptor: a view over one stream event descriptor (tag 0x1A) as a stream
// event section carries it: the event id (bytes 2-3) and the private data after the event NPT
// (from byte 12). The view is given the bytes that really lie before the section's CRC: a length
// byte that claims more is cut to them, so the private data never reaches past the section.
#ifndef SLX_DSMCC_STREAMEVENTDESCRIPTOR_H
#define SLX_DSMCC_STREAMEVENTDESCRIPTOR_H

namespace dsmcc {

class AnyDescriptor {
public:
    virtual unsigned tag() const = 0;
    // The whole descriptor's length: its length byte plus 2.
    virtual unsigned length() const = 0;
    virtual ~AnyDescriptor() {}
    static unsigned tag(const unsigned char* bytes) { return bytes[0]; }
    static unsigned length(const unsigned char* bytes) { return bytes[1] + 2u; }
};

class StreamEventDescriptor : public AnyDescriptor {
public:
    enum { kTag = 0x1A, kPrivateDataOffset = 12 };
    // bytes: the descriptor; available: the bytes from there to the end of the payload (at
    // least 2).
    StreamEventDescriptor(const unsigned char* bytes, unsigned available) : m_bytes(bytes), m_available(available) {}

    unsigned tag() const override { return m_bytes[0]; }
    unsigned length() const override { return AnyDescriptor::length(m_bytes); }
    unsigned eventId() const { return bounded() >= 4 ? (unsigned(m_bytes[2]) << 8) | m_bytes[3] : 0; }
    // Null when the descriptor holds none (12 bytes or fewer).
    const char* privateData() const {
        return bounded() > kPrivateDataOffset ? reinterpret_cast<const char*>(m_bytes + kPrivateDataOffset) : nullptr;
    }
    unsigned privateDataLength() const { return bounded() > kPrivateDataOffset ? bounded() - kPrivateDataOffset : 0; }

private:
    unsigned bounded() const { return length() < m_available ? length() : m_available; }

    const unsigned char* m_bytes;
    unsigned m_available;
};

}  // namespace dsmcc

#endif
