#include "slx/tables/Section.h"

#include "slx/tables/RawSection.h"
#include "slx/tables/SectionHeader.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

namespace {
QuoltTracer s_tracer("slx/section", false);
}

Section::Section() : m_bytes(nullptr), m_length(0), m_pid(8192) {}

Section::~Section() {
    delete[] m_bytes;
}

bool Section::initialise(const RawSection& raw) {
    if (raw.body() == nullptr || !raw.isWhole()) return false;
    unsigned n = raw.length();
    unsigned char* bytes = new (std::nothrow) unsigned char[n];
    if (bytes == nullptr) return false;
    std::memcpy(bytes, raw.body(), n);
    delete[] m_bytes;
    m_bytes = bytes;
    m_length = n;
    m_pid = raw.pid();
    return true;
}

unsigned Section::tid() const { return SectionHeader::tid(m_bytes, m_length); }
unsigned Section::tidxt() const { return SectionHeader::tidxt(m_bytes, m_length); }
unsigned Section::version() const { return SectionHeader::version(m_bytes, m_length); }
unsigned Section::currentNextIndicator() const { return SectionHeader::currentNextIndicator(m_bytes, m_length); }
unsigned Section::sectionSyntaxIndicator() const { return SectionHeader::sectionSyntaxIndicator(m_bytes, m_length); }
unsigned Section::sectionNo() const { return SectionHeader::sectionNo(m_bytes, m_length); }
unsigned Section::lastSectionNo() const { return SectionHeader::lastSectionNo(m_bytes, m_length); }
