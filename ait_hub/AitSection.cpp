#include "ait_hub/AitSection.h"

#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

namespace {
QuoltTracer s_tracer("ait_hub/section", false);

unsigned int declaredLength(const unsigned char* section) {
    return ((unsigned(section[1]) & 0x0F) << 8 | section[2]) + 3;
}
}  // namespace

AitSection::AitSection() : m_bytes(nullptr), m_length(0), m_pid(kNoPid), m_ownsBytes(false) {}

AitSection::AitSection(unsigned int pid, const unsigned char* section)
    : m_bytes(section), m_length(section ? uint16_t(declaredLength(section)) : 0), m_pid(uint16_t(pid)),
      m_ownsBytes(false) {}

AitSection::AitSection(unsigned int pid, const unsigned char* section, unsigned int bufferSize)
    : m_bytes(nullptr), m_length(0), m_pid(uint16_t(pid)), m_ownsBytes(false) {
    if (!section || bufferSize < 3) return;
    unsigned int length = declaredLength(section);
    if (length > bufferSize) {
        trace_output(&s_tracer, 2, 1, 0,
                     trace_string("section of %u bytes in a buffer of %u dropped\n", length, bufferSize));
        return;
    }
    m_bytes = section;
    m_length = uint16_t(length);
}

AitSection::~AitSection() {
    if (m_ownsBytes) delete[] m_bytes;
}

bool AitSection::initialise(const AitSection& other) {
    if (!other.m_bytes || other.m_length == 0) return false;
    unsigned char* copy = new (std::nothrow) unsigned char[other.m_length];
    if (!copy) return false;
    std::memcpy(copy, other.m_bytes, other.m_length);
    if (m_ownsBytes) delete[] m_bytes;
    m_bytes = copy;
    m_length = other.m_length;
    m_pid = other.m_pid;
    m_ownsBytes = true;
    return true;
}
