// MemoryBufferSource: reads sequentially from a block of memory it does not own, and shows the
// bytes not yet read as a data buffer. The memory must stay valid (and a data buffer read
// through it must neither grow nor be cleared) while the source reads it.
#ifndef UTILITIES_MEMORYBUFFERSOURCE_H
#define UTILITIES_MEMORYBUFFERSOURCE_H

#include "utilities/AnyDataBuffer.h"
#include "utilities/AnyDataSource.h"

class MemoryBufferSource : public AnyDataSource, public AnyDataBuffer {
public:
    MemoryBufferSource(const void* p, unsigned n) : m_cursor(nullptr), m_end(nullptr) { use(p, n); }
    explicit MemoryBufferSource(const AnyDataBuffer& data) : m_cursor(nullptr), m_end(nullptr) { use(data); }

    // Reads from p up to p + n next; a null p leaves nothing to read.
    void use(const void* p, unsigned n);
    // Reads the data buffer's current bytes next; returns their count.
    unsigned use(const AnyDataBuffer& data);

    // The next byte to read.
    const unsigned char* buffer() const override { return m_cursor; }
    // Bytes not yet read.
    unsigned size() const override;
    // Copies up to n bytes to destination (a null destination skips them); returns the count.
    unsigned read(void* destination, unsigned n) override;

private:
    const unsigned char* m_cursor;
    const unsigned char* m_end;
};

#endif
