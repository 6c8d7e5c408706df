// MemoryModuleStorage: a module's bytes in ordinary heap memory: the compressed buffer, the
// uncompressed buffer and the backup, each absent with size 0 or present with its size. Every
// buffer made or freed is counted in the module cache, and a buffer is made only when the cache
// can hold it (after evicting what it can): the cache's limit is never passed.
#ifndef DSMCC_SRC_MEMORYMODULESTORAGE_H
#define DSMCC_SRC_MEMORYMODULESTORAGE_H

#include "dsmcc_src/AnyModuleStorage.h"

#include <memory>

class CacheManager;

class MemoryModuleStorage : public AnyModuleStorage {
public:
    // The fixed overhead of the storage record that memorySize adds.
    enum { RECORD_SIZE = 36 };

    explicit MemoryModuleStorage(CacheManager& cache) : m_cache(cache) {}
    ~MemoryModuleStorage() override { clear(); }

    bool allocateStorage(int type, unsigned pid, unsigned moduleId, unsigned size) override;
    bool storeBlock(int type, const unsigned char* bytes, unsigned offset, unsigned length) override;
    const unsigned char* retrieveBiopHeaderPointer(int, unsigned) override { return nullptr; }
    unsigned char* retrievePointer(int type) override;
    void releasePointer(int type, bool done) override;
    bool backupUncompressedStorage() override;
    bool backupAvailable() const override { return m_buffers[BACKUP - 1].present; }
    void removeBackup() override { release(BACKUP); }
    void clear() override;
    unsigned memorySize() const override { return memoryUsed() + RECORD_SIZE; }
    unsigned memoryUsed() const override;
    unsigned retrieveSize(int type) const override;

private:
    struct Buffer {
        std::unique_ptr<unsigned char[]> data;
        unsigned size = 0;
        bool present = false;
    };

    MemoryModuleStorage(const MemoryModuleStorage&) = delete;
    MemoryModuleStorage& operator=(const MemoryModuleStorage&) = delete;

    // Makes a buffer of size bytes for type when the cache can hold it.
    bool make(int type, unsigned size);
    void release(int type);

    CacheManager& m_cache;
    Buffer m_buffers[3];
};

#endif
