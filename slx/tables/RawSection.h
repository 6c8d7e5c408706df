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

class RawSection : public AnySection {
public:
    RawSection(unsigned pid, const unsigned char* data);
    RawSection(unsigned pid, const unsigned char* data, unsigned available);

    unsigned pid() const override { return m_pid; }
    unsigned tid() const override;
    unsigned tidxt() const override;
    unsigned version() const override;
    unsigned currentNextIndicator() const override;
    unsigned sectionSyntaxIndicator() const override;
    unsigned sectionNo() const override;
    unsigned lastSectionNo() const override;
    unsigned length() const override;
    const unsigned char* body() const override { return m_data; }
    unsigned char operator[](unsigned index) const override { return m_data[index]; }
    unsigned memoryUsage() const override;

    // True when the bytes of the whole section (length()) are there to read: always for a view
    // made without a buffer size, else when the buffer holds at least length() bytes.
    bool isWhole() const;

    // The section CRC-32 over all length() bytes, its CRC_32 field included, leaves zero.
    // False for a section that is not whole.
    bool crcCheckPasses() const;

private:
    // Header bytes that may be read.
    unsigned headerBytes() const;

    const unsigned char* m_data;
    unsigned m_pid;
    unsigned m_available;  // bytes of the buffer; UNKNOWN when the section is trusted
    enum : unsigned { UNKNOWN = 0xFFFFFFFFu };
};

#endif
