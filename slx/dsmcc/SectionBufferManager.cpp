#include "slx/dsmcc/SectionBufferManager.h"

#include "slx/dsmcc/AnyDiruHost.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("dsmcc_sectionbuffer", false);

bool SectionBufferManager::initialise() {
    if (!m_mutex.initialise()) return false;
    m_count = m_host.dsmccSectionQueueEntries();
    if (m_count == 0) return false;
    m_pool.reset(new quolt::MemoryPool("SectionBufferManager", kBufferSize, kBufferSize, m_count));
    return m_pool != nullptr;
}

unsigned char* SectionBufferManager::requestBuffer(unsigned size) {
    if (size > kBufferSize || !m_pool) return nullptr;
    ZidadMutexLock lock(m_mutex);
    void* block = m_pool->Allocate();
    if (block) {
        ++m_inUse;
        ++m_lent;
    }
    return static_cast<unsigned char*>(block);
}

void SectionBufferManager::returnBuffer(unsigned char* buffer) {
    if (!buffer || !m_pool) return;
    ZidadMutexLock lock(m_mutex);
    m_pool->Deallocate(buffer);
    if (m_inUse > 0) --m_inUse;
}

unsigned SectionBufferManager::buffersInUse() {
    if (!m_pool) return 0;
    ZidadMutexLock lock(m_mutex);
    return m_inUse;
}

unsigned long long SectionBufferManager::buffersLent() {
    ZidadMutexLock lock(m_mutex);
    return m_lent;
}
