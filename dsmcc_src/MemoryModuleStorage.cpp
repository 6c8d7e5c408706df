#include "dsmcc_src/MemoryModuleStorage.h"

#include "dsmcc_src/CacheManager.h"

#include <cstring>
#include <new>

bool MemoryModuleStorage::make(int type, unsigned size) {
    if (!m_cache.makeRoomFor(size)) return false;
    Buffer& buffer = m_buffers[type - 1];
    buffer.data.reset(new (std::nothrow) unsigned char[size > 0 ? size : 1]);
    if (!buffer.data) return false;
    buffer.size = size;
    buffer.present = true;
    m_cache.adjustCacheSize(size);
    return true;
}

void MemoryModuleStorage::release(int type) {
    Buffer& buffer = m_buffers[type - 1];
    if (!buffer.present) return;
    unsigned size = buffer.size;
    buffer.data.reset();
    buffer.size = 0;
    buffer.present = false;
    m_cache.adjustCacheSize(-static_cast<long long>(size));
}

bool MemoryModuleStorage::allocateStorage(int type, unsigned, unsigned, unsigned size) {
    if (type != COMPRESSED && type != UNCOMPRESSED) return false;
    Buffer& buffer = m_buffers[type - 1];
    if (buffer.present && buffer.size == size) return true;
    release(type);
    return make(type, size);
}

bool MemoryModuleStorage::storeBlock(int type, const unsigned char* bytes, unsigned offset, unsigned length) {
    if (type != COMPRESSED && type != UNCOMPRESSED) return false;
    Buffer& buffer = m_buffers[type - 1];
    if (!buffer.present || bytes == nullptr) return false;
    if (static_cast<unsigned long long>(offset) + length > buffer.size) return false;
    if (length > 0) std::memcpy(buffer.data.get() + offset, bytes, length);
    if (type == UNCOMPRESSED) release(COMPRESSED);
    return true;
}

unsigned char* MemoryModuleStorage::retrievePointer(int type) {
    if (type < COMPRESSED || type > BACKUP || !m_buffers[type - 1].present) return nullptr;
    return m_buffers[type - 1].data.get();
}

unsigned MemoryModuleStorage::retrieveSize(int type) const {
    if (type < COMPRESSED || type > BACKUP) return 0;
    return m_buffers[type - 1].size;
}

void MemoryModuleStorage::releasePointer(int type, bool done) {
    if (type == UNCOMPRESSED && done) release(COMPRESSED);
}

bool MemoryModuleStorage::backupUncompressedStorage() {
    const Buffer& source = m_buffers[UNCOMPRESSED - 1];
    if (m_buffers[BACKUP - 1].present || !source.present || source.size == 0) return false;
    unsigned size = source.size;
    if (!make(BACKUP, size)) return false;
    // Making room may have evicted this very module's bytes.
    if (!source.present || source.size != size) {
        release(BACKUP);
        return false;
    }
    std::memcpy(m_buffers[BACKUP - 1].data.get(), m_buffers[UNCOMPRESSED - 1].data.get(), m_buffers[BACKUP - 1].size);
    return true;
}

void MemoryModuleStorage::clear() {
    release(COMPRESSED);
    release(UNCOMPRESSED);
    release(BACKUP);
}

unsigned MemoryModuleStorage::memoryUsed() const { return m_buffers[0].size + m_buffers[1].size + m_buffers[2].size; }
