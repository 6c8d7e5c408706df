// SectionBufferManager: the engine's one pool of section buffers, as many 4096-byte blocks as the
// host names (96), reserved on first use and never grown. The host's section threads borrow a
// buffer for each filtered section; the engine thread returns it once the section is processed.
#ifndef SLX_DSMCC_SECTIONBUFFERMANAGER_H
#define SLX_DSMCC_SECTIONBUFFERMANAGER_H

#include "utilities/MemoryPool.h"
#include "utilities/ZidadMutex.h"

#include <memory>

class AnyDiruHost;

class SectionBufferManager {
public:
    enum { kBufferSize = 4096 };

    explicit SectionBufferManager(AnyDiruHost& host) : m_host(host) {}

    // The mutex, the buffer count from the host and the pool; false when any fails.
    bool initialise();
    // A buffer of kBufferSize bytes; null for sizes above that or when all are lent.
    unsigned char* requestBuffer(unsigned size);
    // Puts a lent buffer back; null is ignored.
    void returnBuffer(unsigned char* buffer);

    unsigned numberOfBuffers() const { return m_count; }
    // Buffers lent and not yet returned.
    unsigned buffersInUse();
    // Buffers lent since the start (one per section a filter handed over).
    unsigned long long buffersLent();

private:
    SectionBufferManager(const SectionBufferManager&) = delete;
    SectionBufferManager& operator=(const SectionBufferManager&) = delete;

    AnyDiruHost& m_host;
    unsigned m_count = 0;
    ZidadMutex m_mutex;  // guards m_pool and m_inUse
    std::unique_ptr<quolt::MemoryPool> m_pool;
    unsigned m_inUse = 0;
    unsigned long long m_lent = 0;
};

#endif
