// BIOP_Message_Header: the header of one BIOP message in a module: magic "BIOP" version 1.0,
// big-endian, message type 0, the message size, an object key of at most 4 bytes, a kind string
// of 4 bytes, the object info and the service contexts, up to the message body's length field.
// The whole message (12 + message size bytes) must lie within the bytes given, and the header's
// fields within the message.
#ifndef DSMCC_SRC_BIOP_MESSAGE_HEADER_H
#define DSMCC_SRC_BIOP_MESSAGE_HEADER_H

#include "dsmcc_src/BIOP_FileType.h"
#include "dsmcc_src/Generic_Packet.h"
#include "dsmcc_src/ObjectKey.h"

class AnyBiopHeaderContextParser;

class BIOP_Message_Header : public Generic_Packet {
public:
    explicit BIOP_Message_Header(AnyBiopHeaderContextParser* parser = nullptr) : m_parser(parser) {}

    // Parses the common header only: on success gives the message size and copies the 4 kind
    // bytes into kind (which holds at least 4).
    virtual bool BIOP_Header_Peek(const unsigned char* bytes, unsigned length, char* kind, unsigned& size);
    // Parses the header of the message at bytes (length bytes there); true on success.
    virtual bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    void Clear() override;

    // Offset of the messageBody_length field from the start of the message.
    unsigned GetPayloadStart() const override { return IsValid() ? m_subHeaderLength + 12 : 0; }
    // The bytes from that field to the end of the message.
    unsigned GetPayloadLength() const override { return IsValid() ? m_messageSize - m_subHeaderLength : 0; }
    // 12 + the message size: where the next message starts.
    unsigned GetMessageLength() const { return IsValid() ? 12 + m_messageSize : 0; }

    const ObjectKey& GetObjectKey() const { return IsValid() ? m_objectKey : ObjectKey::InvalidKey(); }
    BIOP_FileType GetTypeOfFile() const { return m_kind; }
    bool IsFileObject() const { return IsValid() && m_kind == BIOP_FILE; }
    unsigned GetMessageSize() const { return m_messageSize; }
    unsigned GetObjectInfoLength() const { return m_objectInfoLength; }
    // Offset of the object info length field (key length + 21).
    unsigned GetObjectInfoLengthOffset() const { return m_objectKey.length() + 21; }
    unsigned GetServiceContextCount() const { return m_contextCount; }

    // The kind of a 4-byte kind string ("fil", "dir", "srg", "str", "ste" with their zero byte).
    static BIOP_FileType classify(const unsigned char* kind);

private:
    AnyBiopHeaderContextParser* m_parser;
    unsigned m_messageSize = 0;
    ObjectKey m_objectKey;
    BIOP_FileType m_kind = BIOP_OTHER;
    char m_kindString[4] = {0, 0, 0, 0};
    unsigned m_objectInfoLength = 0;
    unsigned m_contextCount = 0;
    unsigned m_subHeaderLength = 0;
};

#endif
