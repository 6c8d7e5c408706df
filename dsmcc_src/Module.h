// Module: one carousel module as the receiver holds it: its description from the DII, which of
// its DDB blocks have arrived, the storage of its bytes, inflation of a compressed module with
// zlib (on first use), a backup copy while a newer version is collected, and the lookup of a BIOP
// object by key inside it. Open files, locks, uses and idle time decide whether the module cache
// may evict it. Used under the engine's main mutex (and the transport stream's on the section
// path); the open and lock counts keep a module whose bytes a client reads from being evicted.
#ifndef DSMCC_SRC_MODULE_H
#define DSMCC_SRC_MODULE_H

#include "dsmcc_src/Stopwatch.h"

#include <memory>
#include <string>
#include <vector>

class AnyBiopHeaderContextParser;
class AnyModuleBlockReceiver;
class AnyModuleCarousel;
class AnyModuleStorage;
class BIOP_File;
class BIOP_ID;
class CacheManager;
class CacheRequestSSU;
class DSMCC_Visitor;
class Download_Data_Block;
class FileRequest;
class ObjectPath;

class Module {
public:
    // The most blocks a module may have: a DII announcing more is refused.
    enum { MAX_BLOCKS = 65536 };
    // What a module adds to its storage's size when counted for eviction.
    enum { RECORD_SIZE = 100 };

    // Takes ownership of the storage; counts its block bitmap in the cache.
    Module(AnyModuleCarousel* carousel, AnyModuleStorage* storage, CacheManager& cache);
    ~Module();

    // Stores the description and resets the module. A description the cache could never hold is
    // refused (false) and leaves the module with no blocks: a size or inflated size above the
    // cache limit, more than MAX_BLOCKS blocks, or a bitmap the cache has no room for.
    bool SetAttributes(unsigned moduleId, unsigned size, unsigned inflatedSize, unsigned blockSize, unsigned version,
                       bool compressed, unsigned pid, unsigned timeoutMs);
    // Frees the stored bytes and forgets every block.
    void Reset();
    // No file open, not locked, and holding bytes.
    bool CanBeReset() const;
    bool AllocateModule();
    // Stores one DDB block of the module's version.
    void AcceptNewBlock(const Download_Data_Block& block);
    void UpdatePercentComplete();
    // Inflates a complete compressed module into exactly its announced size (once); false when
    // zlib fails or would produce more.
    bool UncompressModule();
    // Keeps the inflated bytes as the backup and collects the module again.
    void Backup();
    // Finds the request's object (its BIOP id's key) in this module and hands it to the request.
    bool OpenFile(FileRequest& request);
    // A file opened from this module is closed: gives up the reader its open counted.
    void informCloseFile(BIOP_File* file);
    bool GetRequestedSSUModule(CacheRequestSSU* request);
    void CloseSSURequest(CacheRequestSSU** request);
    void useBlockReceiver(AnyModuleBlockReceiver* receiver);
    void deleteBlockReceiver();
    void InvalidateAllBlocks();
    // Stores priorities 0 to 126.
    bool SetCachePriority(int priority);
    void Lock() { ++m_lockCount; }
    void Unlock() {
        if (m_lockCount > 0) --m_lockCount;
    }
    bool IsLocked() const { return m_openCount != 0 || m_lockCount != 0; }
    // True while a lookup reads the module's bytes (eviction leaves it alone then).
    bool IsBeingRead() const { return m_walks != 0; }
    void UpdateUsageCount(unsigned uses);
    unsigned GetBytesOccupied() const;
    unsigned GetDataOccupied() const;
    bool BackupAvailable() const;
    bool Accept(DSMCC_Visitor& visitor);
    // Writes the object of id (a file, or a directory tree) under path; a directory on onPath
    // already (a loop) is not written again (false).
    bool DumpAllObjectsToFile(const BIOP_ID& id, const std::string& path, ObjectPath& onPath);

    unsigned GetModuleId() const { return m_moduleId; }
    unsigned GetPid() const { return m_pid; }
    unsigned GetModuleVersion() const { return m_version; }
    unsigned GetPercentageComplete() const { return m_percent; }
    unsigned GetNumSections() const { return m_blockCount; }
    unsigned GetUsageCount() const { return m_usageCount; }
    unsigned GetModuleSize() const { return m_size; }
    unsigned GetInflatedSize() const { return m_inflatedSize; }
    unsigned GetBlockSize() const { return m_blockSize; }
    unsigned GetTimeout() const { return m_timeoutMs; }
    bool IsCompressed() const { return m_compressed; }
    bool IsInflated() const { return m_inflated; }
    int GetCachePriority() const { return m_cachePriority; }
    unsigned GetOpenCount() const { return m_openCount; }
    // Milliseconds since the module was made or last used.
    unsigned GetIdleTime() const { return m_stopwatch.elapsed(); }
    AnyModuleCarousel* getCarouselPtr() const { return m_carousel; }
    AnyModuleStorage& storage() { return *m_storage; }
    // The module's bytes once inflated (null before).
    const unsigned char* inflatedBytes() const;

private:
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    void freeBitmap();
    // Resets the module (true) when a lookup found its bytes broken, once no file is open, no lock
    // held and no lookup walks them; the caller asks for the module again.
    bool collectAgainWhenUnused();
    // Asks the carousel for the module; the request waits for it.
    bool requestForFile(FileRequest& request, bool last);
    // Walks the BIOP messages of bytes for the request's object.
    // failed: the module's bytes did not read (the module is reset); refresh: a file was asked for
    // with cache priority 0.
    bool walk(FileRequest& request, const unsigned char* bytes, unsigned size, bool fromBackup, bool& failed,
              bool& refresh);
    // Finds the message of key in bytes; null when absent.
    const unsigned char* findMessage(const unsigned char* bytes, unsigned size, const class ObjectKey& key,
                                     unsigned& length) const;

    dsmcc::Stopwatch m_stopwatch;
    bool m_compressed = false;
    unsigned m_size = 0;
    AnyModuleCarousel* m_carousel;
    AnyBiopHeaderContextParser* m_parser;
    std::unique_ptr<AnyModuleStorage> m_storage;
    CacheManager& m_cache;
    bool m_keepsData = true;
    std::unique_ptr<AnyModuleBlockReceiver> m_receiver;
    unsigned m_moduleId = 0;
    unsigned m_inflatedSize = 0;
    unsigned m_announcedInflatedSize = 0;
    unsigned m_pid = 0;
    unsigned m_blockSize = 0;
    unsigned m_blockCount = 0;
    unsigned m_version = 0;
    unsigned m_timeoutMs = 0;
    unsigned m_openCount = 0;
    unsigned m_lockCount = 0;
    unsigned m_walks = 0;
    unsigned m_usageCount = 0;
    unsigned m_percent = 0;
    mutable bool m_empty = true;
    int m_cachePriority = 127;
    std::vector<unsigned char> m_bitmap;
    bool m_allocated = false;
    bool m_inflated = false;
    unsigned m_inflatedReaders = 0;
    unsigned m_backupReaders = 0;
    bool m_collectAgain = false;  // the bytes did not read while in use
};

#endif
