// MemoryBufferSink: a data sink that appends everything written to it to a GrowableBuffer
// (not owned; may be null, and then nothing is taken).
#ifndef UTILITIES_MEMORYBUFFERSINK_H
#define UTILITIES_MEMORYBUFFERSINK_H

#include "utilities/AnyDataSink.h"

class GrowableBuffer;

class MemoryBufferSink : public AnyDataSink {
public:
    explicit MemoryBufferSink(GrowableBuffer* target) : m_target(target) {}

    void writeStart(unsigned number, bool flag) override {}
    // n when the bytes were appended; 0 without a target, for no bytes or when memory runs out.
    unsigned write(const void* bytes, unsigned n) override;

private:
    GrowableBuffer* m_target;
};

#endif
