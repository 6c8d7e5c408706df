// AnyModuleStorage: where a module keeps its bytes: the blocks as they arrive (type 1, a
// compressed module's bytes as transmitted), the uncompressed module (type 2), and a backup copy
// of an earlier version's uncompressed bytes (type 3). Every change of a buffer is counted in the
// module cache.
#ifndef DSMCC_SRC_ANYMODULESTORAGE_H
#define DSMCC_SRC_ANYMODULESTORAGE_H

class AnyModuleStorage {
public:
    enum StorageType { COMPRESSED = 1, UNCOMPRESSED = 2, BACKUP = 3 };

    // Makes a buffer of size bytes for type 1 or 2 (the PID and module id are for storages kept
    // elsewhere than in memory). True on success.
    virtual bool allocateStorage(int type, unsigned pid, unsigned moduleId, unsigned size) = 0;
    // Copies length bytes to offset of the type 1 or 2 buffer; false, copying nothing, when the
    // buffer is absent or the bytes would pass its end.
    virtual bool storeBlock(int type, const unsigned char* bytes, unsigned offset, unsigned length) = 0;
    virtual const unsigned char* retrieveBiopHeaderPointer(int type, unsigned index) = 0;
    // The buffer of type 1, 2 or 3; null when absent.
    virtual unsigned char* retrievePointer(int type) = 0;
    // A reader of a buffer is done with it; type 2 with done true frees the compressed buffer.
    virtual void releasePointer(int type, bool done) = 0;
    // Copies the uncompressed buffer into a new backup buffer.
    virtual bool backupUncompressedStorage() = 0;
    virtual bool backupAvailable() const = 0;
    virtual void removeBackup() = 0;
    // Frees every buffer.
    virtual void clear() = 0;
    // The bytes held, and the storage record's own size on top.
    virtual unsigned memorySize() const = 0;
    virtual unsigned memoryUsed() const = 0;
    virtual ~AnyModuleStorage() {}
    // The size of the buffer of a type (0 when absent): readers never go past it.
    virtual unsigned retrieveSize(int type) const = 0;
};

#endif
