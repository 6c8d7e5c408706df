// AnySection: how the receiver sees every PSI/SI section (ISO/IEC 13818-1 long form): the PID
// it came on and the header fields, read from the section's bytes at each call.
//
//   byte 0       table_id                                   tid()
//   byte 1 bit 7 section_syntax_indicator                   sectionSyntaxIndicator()
//   bytes 1-2    section_length (low 4 bits of 1, all of 2)  length() = section_length + 3
//   bytes 3-4    table_id_extension                         tidxt()
//   byte 5       version_number (bits 5-1), current_next    version(), currentNextIndicator()
//   byte 6, 7    section_number, last_section_number        sectionNo(), lastSectionNo()
//   last 4 bytes CRC_32
#ifndef SLX_ANYSECTION_H
#define SLX_ANYSECTION_H

class AnySection {
public:
    virtual unsigned pid() const = 0;
    virtual unsigned tid() const = 0;
    virtual unsigned tidxt() const = 0;
    virtual unsigned version() const = 0;
    virtual unsigned currentNextIndicator() const = 0;
    virtual unsigned sectionSyntaxIndicator() const = 0;
    virtual unsigned sectionNo() const = 0;
    virtual unsigned lastSectionNo() const = 0;
    // The whole section's size in bytes, header and CRC included.
    virtual unsigned length() const = 0;
    // Byte 0 of the section.
    virtual const unsigned char* body() const = 0;
    // The byte at index (below length()).
    virtual unsigned char operator[](unsigned index) const = 0;
    // Bytes held, for memory accounting.
    virtual unsigned memoryUsage() const = 0;
    virtual ~AnySection() {}
};

#endif
