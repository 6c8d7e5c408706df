#include "slx/descriptors/Descriptor.h"

unsigned Descriptor::length() const {
    return m_body != nullptr ? m_body[1] + 2u : 0u;
}

unsigned Descriptor::tag() const {
    return m_body != nullptr ? m_body[0] : 0u;
}

unsigned Descriptor::tagExtension() const {
    return byteAt(2);
}

BitReader Descriptor::readerFrom(unsigned offset) const {
    unsigned n = length();
    if (offset >= n) return BitReader();
    return BitReader(m_body + offset, n - offset);
}

unsigned Descriptor::byteAt(unsigned offset) const {
    return offset < length() ? m_body[offset] : 0u;
}

unsigned Descriptor::uint16At(unsigned offset) const {
    return holds(offset, 2) ? ((m_body[offset] << 8) | m_body[offset + 1]) : 0u;
}

bool Descriptor::holds(unsigned offset, unsigned count) const {
    unsigned n = length();
    return offset <= n && count <= n - offset;
}

unsigned Descriptor::entryCount(unsigned offset, unsigned entrySize) const {
    unsigned n = length();
    return (entrySize != 0 && n > offset) ? (n - offset) / entrySize : 0u;
}
