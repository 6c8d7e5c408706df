// PSI_Section_Header: the 8-byte long section header of ISO/IEC 13818-1 that every DSM-CC
// section begins with. It loads only with the section syntax indicator set and a section length
// of at least 9 (the header's last 5 bytes and the CRC_32); the getters other than the
// current/next indicator read 0 while it is not loaded.
#ifndef DSMCC_SRC_PSI_SECTION_HEADER_H
#define DSMCC_SRC_PSI_SECTION_HEADER_H

#include "dsmcc_src/Generic_Packet.h"

class PSI_Section_Header : public Generic_Packet {
public:
    PSI_Section_Header() { clearFields(); }

    // Parses the header from the first of length bytes; false for null bytes, fewer than 8.
    bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    void Clear() override;

    unsigned GetTableId() const { return IsValid() ? m_tableId : 0; }
    unsigned GetSectionSyntaxIndicator() const { return IsValid() ? m_syntax : 0; }
    unsigned GetPrivateIndicator() const { return IsValid() ? m_private : 0; }
    unsigned GetSectionLength() const { return IsValid() ? m_sectionLength : 0; }
    unsigned GetPrivateExtension() const { return IsValid() ? m_extension : 0; }
    unsigned GetVersionNumber() const { return IsValid() ? m_version : 0; }
    unsigned GetCurrentNextIndicator() const { return m_currentNext; }
    unsigned GetSectionNumber() const { return IsValid() ? m_sectionNumber : 0; }
    unsigned GetLastSectionNumber() const { return IsValid() ? m_lastSectionNumber : 0; }
    // Offset 8; the bytes between the header and the CRC_32 (section length - 9).
    unsigned GetPayloadStart() const override { return 8; }
    unsigned GetPayloadLength() const override { return IsValid() ? m_sectionLength - 9 : 0; }

private:
    void clearFields();

    unsigned m_tableId, m_syntax, m_private, m_sectionLength, m_extension, m_version, m_currentNext,
        m_sectionNumber, m_lastSectionNumber;
};

#endif
