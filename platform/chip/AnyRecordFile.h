// AnyRecordFile: where a record writes: the stream's bytes in order and the entries of its
// navigation index. Called only on the record's writer thread.
#ifndef PLATFORM_CHIP_ANYRECORDFILE_H
#define PLATFORM_CHIP_ANYRECORDFILE_H

#include "platform/chip/NavigationIndex.h"

#include <cstddef>
#include <cstdint>

class AnyRecordFile {
public:
    virtual ~AnyRecordFile() = default;
    // Appends stream bytes; 0, or the errno of the failed write (what was written before it
    // stays).
    virtual int writeData(const uint8_t* data, size_t size) = 0;
    // Appends index entries of bytes already written; 0 or an errno.
    virtual int writeIndex(const NavigationEntry* entries, size_t count) = 0;
    // Stream bytes written so far.
    virtual uint64_t bytesWritten() const = 0;
};

#endif
