#include "ait_hub/SectionManager.h"

SectionManager::SectionManager() : m_pool("AitSections", 1, kBufferSize, kBuffers), m_inUse(0), m_listener(nullptr) {}

bool SectionManager::initialise(AnySectionListener* listener) {
    if (!listener) return false;
    m_listener = listener;
    return true;
}

unsigned char* SectionManager::requestBuffer(int size) {
    if (size < 0 || unsigned(size) > kBufferSize) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    unsigned char* buffer = static_cast<unsigned char*>(m_pool.Allocate());
    if (buffer) ++m_inUse;
    return buffer;
}

void SectionManager::releaseBuffer(unsigned char* buffer) {
    if (!buffer) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pool.Deallocate(buffer);
    --m_inUse;
}

void SectionManager::sectionReady(unsigned int pid, unsigned char* section) {
    if (m_listener)
        m_listener->sectionReady(pid, section);
    else
        releaseBuffer(section);
}

unsigned int SectionManager::buffersInUse() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inUse;
}

unsigned char* HBB_DVB_requestBufferCallback(void* manager, int size) {
    return manager ? static_cast<SectionManager*>(manager)->requestBuffer(size) : nullptr;
}

void HBB_DVB_sectionReadyCallback(void*, void* manager, unsigned int pid, unsigned char* section) {
    if (manager) static_cast<SectionManager*>(manager)->sectionReady(pid, section);
}

void HBB_DVB_releaseBufferCallback(void* manager, unsigned char* buffer) {
    if (manager) static_cast<SectionManager*>(manager)->releaseBuffer(buffer);
}
