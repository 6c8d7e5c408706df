// The section buffers of the AIT hub's filter: eight buffers of at most 1024 bytes, lent to the
// filter for one section each and given back once the hub has read it. A section longer than a
// buffer gets none, so the filter drops it.
#ifndef AIT_HUB_SECTIONMANAGER_H
#define AIT_HUB_SECTIONMANAGER_H

#include "utilities/MemoryPool.h"

#include <mutex>

class AnySectionListener {
public:
    virtual void sectionReady(unsigned int pid, unsigned char* section) = 0;

protected:
    ~AnySectionListener() = default;
};

class SectionManager {
public:
    static constexpr unsigned int kBufferSize = 1024;
    static constexpr unsigned int kBuffers = 8;

    SectionManager();
    bool initialise(AnySectionListener* listener);

    // Null when size exceeds a buffer or every buffer is lent out.
    unsigned char* requestBuffer(int size);
    void releaseBuffer(unsigned char* buffer);
    // Passes the section to the listener (on the filter's thread).
    void sectionReady(unsigned int pid, unsigned char* section);
    // Buffers lent out and not given back.
    unsigned int buffersInUse() const;

private:
    SectionManager(const SectionManager&) = delete;
    SectionManager& operator=(const SectionManager&) = delete;

    mutable std::mutex m_mutex;
    quolt::MemoryPool m_pool;
    unsigned int m_inUse;
    AnySectionListener* m_listener;
};

// The filter's call-backs, each with the manager as its user data.
unsigned char* HBB_DVB_requestBufferCallback(void* manager, int size);
void HBB_DVB_sectionReadyCallback(void* handle, void* manager, unsigned int pid, unsigned char* section);
void HBB_DVB_releaseBufferCallback(void* manager, unsigned char* buffer);

#endif
