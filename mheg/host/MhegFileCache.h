// MhegFileCache: the in-memory cache of files fetched over the interaction channel, governed by
// the MHEG content cache priority. Entries with an even priority of 2 or more are kept (the kept
// list); all others are volatile and give way first. Each list is sorted by ascending priority
// and, among equal priorities, by age, so eviction takes the lowest and oldest first. Buffers are
// shared with the requests that hold them: an evicted file stays alive while a request uses it.
//
// Threads: every call takes the cache's own lock, so a lookup on an opening thread never meets an
// insertion or eviction half done on the HTTP file system's thread. The lock is innermost: the
// cache calls nothing outside itself while holding it.
#ifndef MHEG_HOST_MHEGFILECACHE_H
#define MHEG_HOST_MHEGFILECACHE_H

#include "slx/dsmcc/FileReference.h"
#include "utilities/AnyDataBuffer.h"
#include "utilities/DateTime.h"
#include "utilities/ZidadMutex.h"

#include <list>
#include <memory>
#include <vector>

// A file's content with its cache priority and Last-Modified time.
class MhegFileData {
public:
    MhegFileData() = default;
    // Takes ownership of the buffer.
    MhegFileData(AnyDataBuffer* buffer, int priority) : m_buffer(buffer), m_priority(priority) {}

    AnyDataBuffer* buffer() const { return m_buffer.get(); }
    const std::shared_ptr<AnyDataBuffer>& sharedBuffer() const { return m_buffer; }
    unsigned size() const { return m_buffer ? m_buffer->size() : 0; }
    int priority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }
    DateTime lastModified() const { return m_lastModified; }
    void setLastModified(DateTime time) { m_lastModified = time; }
    void clear() { *this = MhegFileData(); }

private:
    std::shared_ptr<AnyDataBuffer> m_buffer;
    int m_priority = -1;
    DateTime m_lastModified = DateTime::invalid;
};

class MhegFileCache {
public:
    enum { kDefaultCapacity = 0x40000, kBuckets = 511 };

    explicit MhegFileCache(unsigned capacityBytes = kDefaultCapacity) : m_capacity(capacityBytes) {}
    ~MhegFileCache() { clearCache(); }

    bool initialise();
    // A kept priority: even and at least 2.
    static bool isKept(int priority) { return priority >= 2 && priority % 2 == 0; }
    // The djb2 hash of the text (bytes as signed values, 32-bit wrap-around).
    static unsigned hash(const char* text);

    // False for an invalid reference, a null out or no entry; else out shares the entry's buffer.
    bool readFile(const FileReference& reference, MhegFileData* out);
    // Whether the file is cached afterwards; a file larger than the cache leaves it unchanged.
    bool addFile(const FileReference& reference, const MhegFileData& data);
    // Changes the priority of a cached file and adds it again (which may move it and evict
    // others); false when it is not cached.
    bool updatePriority(const FileReference& reference, int priority);
    void clearCache();

    unsigned nbFiles();
    unsigned sizeInBytes();
    unsigned capacity() const { return m_capacity; }

private:
    struct CacheEntry {
        FileReference reference;
        MhegFileData data;
    };
    typedef std::list<CacheEntry*> PriorityList;

    MhegFileCache(const MhegFileCache&) = delete;
    MhegFileCache& operator=(const MhegFileCache&) = delete;

    std::vector<CacheEntry*>& bucketOf(const FileReference& reference) { return m_buckets[hash(reference.charArray()) % kBuckets]; }
    CacheEntry* find(const FileReference& reference);
    bool addLocked(const FileReference& reference, const MhegFileData& data);
    void removeEntry(CacheEntry* entry);
    // Evicts from the list, lowest first, entries of priority up to maxPriority until the cached
    // bytes are at most limit; whether they are.
    bool evict(PriorityList& list, int maxPriority, unsigned limit);
    void insert(const FileReference& reference, const MhegFileData& data);

    ZidadMutex m_lock;
    std::vector<std::vector<CacheEntry*>> m_buckets;
    PriorityList m_kept;
    PriorityList m_volatile;
    unsigned m_capacity;
    unsigned m_files = 0;
    unsigned m_bytes = 0;
};

#endif
