#include "utilities/MemoryBufferSink.h"

#include "utilities/GrowableBuffer.h"

// Appends the bytes to the target buffer; reports how many were taken.
unsigned MemoryBufferSink::write(const void* bytes, unsigned n) {
    if (m_target == nullptr) return 0;
    return m_target->append(bytes, n) ? n : 0;
}
