// hal::MemoryBufferSource: a picture's bytes in the caller's memory, which must outlive the
// source, read from the start to the end.
#ifndef HAL_MEMORYBUFFERSOURCE_H
#define HAL_MEMORYBUFFERSOURCE_H

#include "hal/AnySource.h"

namespace hal {

class MemoryBufferSource : public AnySource {
public:
    MemoryBufferSource(const void* data, unsigned int size);

    Status init() override { return Success; }
    // ReadError without data, BadParameter without a destination; otherwise copies what there is
    // of the bytes wanted: EndOfData when fewer remained, else Success (also when the read empties
    // the source).
    Status read(void* destination, unsigned int wanted, unsigned int& got) override;
    Status done() override { return Success; }
    unsigned int getSize() const override;
    const void* getBuffer() const override { return m_position; }

    static Status error(Status status) { return status; }

private:
    const unsigned char* m_position;
    const unsigned char* m_end;
};

}  // namespace hal

#endif
