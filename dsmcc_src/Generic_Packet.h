// Generic_Packet: the small base of every parsed carousel structure (section headers, IOR,
// download messages, BIOP messages). Parsers read in place from the caller's bytes and keep
// plain values and pointers into them; each parse is given the end of its bytes and fails,
// reading nothing past it, when a field, a loop or a copy would go beyond.
#ifndef DSMCC_SRC_GENERIC_PACKET_H
#define DSMCC_SRC_GENERIC_PACKET_H

class Generic_Packet {
public:
    Generic_Packet() : m_loaded(false) {}
    // True after a successful parse.
    virtual bool IsValid() const { return m_loaded; }
    virtual void Clear() { m_loaded = false; }
    virtual ~Generic_Packet() {}
    virtual unsigned GetPayloadLength() const { return 0; }
    virtual unsigned GetPayloadStart() const { return 0; }

    // The big-endian 32-bit value at bytes; 0 for null bytes or fewer than four.
    static unsigned CreateFourByteIntFromBufferLocation(const unsigned char* bytes, unsigned length = 4);

protected:
    void setLoaded(bool loaded) { m_loaded = loaded; }

private:
    bool m_loaded;
};

#endif
