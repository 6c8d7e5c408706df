#include "slx/descriptors/Descriptor.h"

BitReader Descriptor::readerFrom(unsigned offset) const {
    unsigned n = length();
    if (offset >= n) return BitReader();
    return BitReader(m_body + offset, n - offset);
}

unsigned Descriptor::entryCount(unsigned offset, unsigned entrySize) const {
    unsigned n = length();
    return (entrySize != 0 && n > offset) ? (n - offset) / entrySize : 0u;
}
