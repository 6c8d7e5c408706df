#include "slx/tables/RawSection.h"

#include "slx/tables/SectionCrc.h"
#include "slx/tables/SectionHeader.h"

RawSection::RawSection(unsigned pid, const unsigned char* data) : m_data(data), m_pid(pid), m_available(UNKNOWN) {}

RawSection::RawSection(unsigned pid, const unsigned char* data, unsigned available)
    : m_data(data), m_pid(pid), m_available(data != nullptr ? available : 0) {}

unsigned RawSection::headerBytes() const {
    return m_data == nullptr ? 0 : m_available;
}

unsigned RawSection::tid() const { return SectionHeader::tid(m_data, headerBytes()); }
unsigned RawSection::tidxt() const { return SectionHeader::tidxt(m_data, headerBytes()); }
unsigned RawSection::version() const { return SectionHeader::version(m_data, headerBytes()); }
unsigned RawSection::currentNextIndicator() const { return SectionHeader::currentNextIndicator(m_data, headerBytes()); }
unsigned RawSection::sectionSyntaxIndicator() const { return SectionHeader::sectionSyntaxIndicator(m_data, headerBytes()); }
unsigned RawSection::sectionNo() const { return SectionHeader::sectionNo(m_data, headerBytes()); }
unsigned RawSection::lastSectionNo() const { return SectionHeader::lastSectionNo(m_data, headerBytes()); }
unsigned RawSection::length() const { return SectionHeader::length(m_data, headerBytes()); }

// The section's bytes plus the view itself.
unsigned RawSection::memoryUsage() const {
    return length() + static_cast<unsigned>(sizeof(RawSection));
}

bool RawSection::isWhole() const {
    if (m_data == nullptr) return false;
    return m_available == UNKNOWN || (m_available >= 3 && m_available >= length());
}

bool RawSection::crcCheckPasses() const {
    if (!isWhole()) return false;
    return SectionCrc::registerAfter(m_data, length()) == 0;
}
