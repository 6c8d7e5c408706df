// ZephrinFlashImageSource: reads a written area back in chunks, so that its digest can be
// checked. The reader is a host function: the new image in flash, or the downloaded file.
#ifndef UPDATE_ZEPHRINFLASHIMAGESOURCE_H
#define UPDATE_ZEPHRINFLASHIMAGESOURCE_H

#include "update/AnyOadDataSource.h"

#include <memory>

class ZephrinFlashImageSource : public AnyOadDataSource {
public:
    using Reader = bool (*)(unsigned char* buffer, unsigned length, unsigned offset, bool targetIsAbsolute, bool flag);

    ZephrinFlashImageSource(unsigned long chunkSize, unsigned long length, unsigned long start, bool targetIsAbsolute,
                            bool flag, Reader reader);
    // The next chunk, or null at the end or after a failed read (which ends the source).
    const unsigned char* getData(unsigned long& length) override;
    // True when a read failed.
    bool failed() const override { return m_failed; }

private:
    std::unique_ptr<unsigned char[]> m_buffer;
    unsigned long m_chunkSize;
    unsigned long m_current;
    unsigned long m_end;
    bool m_targetIsAbsolute;
    bool m_flag;
    bool m_failed;
    Reader m_reader;
};

#endif
