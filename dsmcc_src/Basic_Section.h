// Basic_Section: one received DSM-CC section: its long section header and the DSM-CC message
// header that follows. It loads a section of table id 0x3B, 0x3C or 0x4B with a section length of
// at most 4093 whose bytes are all there and whose CRC-32 checks, carrying a DSM-CC message that
// ends before the CRC; anything else is not loaded, so a damaged section is never read further.
#ifndef DSMCC_SRC_BASIC_SECTION_H
#define DSMCC_SRC_BASIC_SECTION_H

#include "dsmcc_src/Generic_Packet.h"
#include "dsmcc_src/PSI_Section_Header.h"
#include "dsmcc_src/Section_Header.h"

class Basic_Section : public Generic_Packet {
public:
    enum MessageType : unsigned { DII = 0x1002, DDB = 0x1003, DSI = 0x1006 };

    // Parses the section that starts at bytes; length is what the buffer holds.
    bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    void Clear() override;

    // The DSM-CC message id; 0 when not loaded.
    unsigned GetMessageType() const { return IsValid() ? m_message.GetMessageId() : 0; }
    // Bits 29 to 16 of the transaction id; 0 when not loaded.
    unsigned GetVersion() const { return IsValid() ? m_message.GetTransactionIdVersion() : 0; }
    // The whole transaction id (for a DDB, the download id).
    unsigned GetTransactionId() const { return IsValid() ? m_message.GetTransactionId() : 0; }
    // Offset of the message body from the section's first byte (8 + 12 + adaptation length).
    unsigned GetPayloadStart() const override { return IsValid() ? 20 + m_message.GetAdaptationLength() : 0; }
    // The message length less the adaptation length.
    unsigned GetPayloadLength() const override { return IsValid() ? m_message.GetPayloadLength() : 0; }
    // The bytes from the message body to the end of the section (its CRC_32 included).
    unsigned GetBytesToSectionEnd() const { return IsValid() ? m_sectionBytes - GetPayloadStart() : 0; }
    unsigned GetSectionNumber() const { return m_header.GetSectionNumber(); }
    unsigned GetLastSectionNumber() const { return m_header.GetLastSectionNumber(); }
    // The section's CRC_32 field; 0 when not loaded.
    unsigned GetCrc() const { return IsValid() ? m_crc : 0; }
    // True once a section loaded: its CRC-32 was checked then.
    bool CorrectChecksum() const { return IsValid(); }

    const PSI_Section_Header& header() const { return m_header; }
    const Section_Header& messageHeader() const { return m_message; }

private:
    PSI_Section_Header m_header;
    Section_Header m_message;
    unsigned m_sectionBytes = 0;
    unsigned m_crc = 0;
};

#endif
