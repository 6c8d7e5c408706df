// DCFProcessorBuffer: an image assembled from several downloaded files before it is written; its
// size is 0 when the allocation failed. Shared through CountedPointerOfDCFProcessorBuffer.
#ifndef UPDATE_DCFPROCESSORBUFFER_H
#define UPDATE_DCFPROCESSORBUFFER_H

#include "utilities/CountedPointer.h"

#include <memory>
#include <new>

class DCFProcessorBuffer {
public:
    explicit DCFProcessorBuffer(unsigned long size)
        : m_bytes(size > 0 ? new (std::nothrow) unsigned char[size]() : nullptr), m_size(m_bytes ? size : 0) {}
    unsigned char* bytes() const { return m_bytes.get(); }
    unsigned long size() const { return m_size; }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    unsigned long m_size;
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfDCFProcessorBuffer, DCFProcessorBuffer);

#endif
