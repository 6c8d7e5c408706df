// RawSection: a view of one received section that copies nothing. The bytes stay with whoever
// received them (a section filter pool buffer) and must outlive the view.
//
// A section filter delivers whole sections, so by default the view trusts the section_length
// field for the section's size. A caller that holds a buffer of known size (a test, a file, a
// fuzzer) gives that size too: the header then reads as 0 beyond it, and a section whose
// section_length claims more bytes than the buffer holds is not whole (isWhole) and is never
// stored or CRC-checked.
#ifndef SLX_RAWSECTION_H
#define SLX_RAWSECTION_H

#include "slx/tables/AnySection.h"
#include "slx/tables/SectionHeader.h"

class RawSection : public AnySection {
public:
    RawSection(unsigned pid, const unsigned char* data) : m_data(data), m_pid(pid), m_available(UNKNOWN) {}
    RawSection(unsigned pid, const unsigned char* data, unsigned available)
        : m_data(data), m_pid(pid), m_available(data != nullptr ? available : 0) {}

    unsigned pid() const final { return m_pid; }
    // The header fields, defined here (and final) so that a caller holding a RawSection, or a
    // reference to one, reads them inline.
    unsigned tid() const final { return SectionHeader::tid(m_data, headerBytes()); }
    unsigned tidxt() const final { return SectionHeader::tidxt(m_data, headerBytes()); }
    unsigned version() const final { return SectionHeader::version(m_data, headerBytes()); }
    unsigned currentNextIndicator() const final { return SectionHeader::currentNextIndicator(m_data, headerBytes()); }
    unsigned sectionSyntaxIndicator() const final { return SectionHeader::sectionSyntaxIndicator(m_data, headerBytes()); }
    unsigned sectionNo() const final { return SectionHeader::sectionNo(m_data, headerBytes()); }
    unsigned lastSectionNo() const final { return SectionHeader::lastSectionNo(m_data, headerBytes()); }
    unsigned length() const final { return SectionHeader::length(m_data, headerBytes()); }
    const unsigned char* body() const final { return m_data; }
    unsigned char operator[](unsigned index) const final { return m_data[index]; }
    unsigned memoryUsage() const override;

    // True when the bytes of the whole section (length()) are there to read: always for a view
    // made without a buffer size, else when the buffer holds at least length() bytes.
    bool isWhole() const {
        if (m_data == nullptr) return false;
        return m_available == UNKNOWN || (m_available >= 3 && m_available >= length());
    }

    // The section CRC-32 over all length() bytes, its CRC_32 field included, leaves zero.
    // False for a section that is not whole.
    bool crcCheckPasses() const;

private:
    // Header bytes that may be read.
    unsigned headerBytes() const { return m_data == nullptr ? 0 : m_available; }

    const unsigned char* m_data;
    unsigned m_pid;
    unsigned m_available;  // bytes of the buffer; UNKNOWN when the section is trusted
    enum : unsigned { UNKNOWN = 0xFFFFFFFFu };
};

#endif
