// Section_Header: the DSM-CC message header of ISO/IEC 13818-6 (12 bytes and the adaptation
// header). It loads only with protocol discriminator 0x11, an adaptation header within the bytes
// given and a message length that holds the adaptation header; the message then lies within
// the bytes given. While not loaded the lengths and the message id read 0.
#ifndef DSMCC_SRC_SECTION_HEADER_H
#define DSMCC_SRC_SECTION_HEADER_H

#include "dsmcc_src/Generic_Packet.h"

class Section_Header : public Generic_Packet {
public:
    Section_Header() { clearFields(); }

    // Parses the header from the first of length bytes (the message up to the section's CRC).
    bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    void Clear() override;

    unsigned GetProtocolDiscriminator() const { return m_protocol; }
    unsigned GetDsmccType() const { return m_type; }
    unsigned GetMessageId() const { return IsValid() ? m_messageId : 0; }
    unsigned GetTransactionId() const { return m_transactionId; }
    unsigned GetTransactionIdOriginator() const { return m_transactionId >> 30; }
    unsigned GetTransactionIdVersion() const { return (m_transactionId >> 16) & 0x3FFF; }
    unsigned GetTransactionIdIdentification() const { return (m_transactionId >> 1) & 0x7FFF; }
    unsigned GetTransactionIdUpdateFlag() const { return m_transactionId & 1; }
    unsigned GetAdaptationLength() const { return IsValid() ? m_adaptationLength : 0; }
    unsigned GetMessageLength() const { return IsValid() ? m_messageLength : 0; }
    // 12 + the adaptation length; the message length less the adaptation length.
    unsigned GetPayloadStart() const override { return 12 + GetAdaptationLength(); }
    unsigned GetPayloadLength() const override { return IsValid() ? m_messageLength - m_adaptationLength : 0; }

private:
    void clearFields();

    unsigned m_protocol, m_type, m_messageId, m_transactionId, m_adaptationLength, m_messageLength;
};

#endif
