/*
 * Keeps file contents in memory under a byte limit, found by reference through hash buckets and
 * evicted by priority. Each entry is in one bucket and in one of two lists, kept or volatile;
 * insert and removeEntry change both together with the counters. Public calls take m_lock, and the
 * helpers they share expect it to be held. Before initialise, lookups and additions fail and the
 * counts are 0.
 */
#include "mheg/host/MhegFileCache.h"

#include <algorithm>

bool MhegFileCache::initialise() {
    if (!m_lock.initialise()) return false;
    ZidadMutexLock hold(m_lock);
    if (m_buckets.empty()) m_buckets.resize(kBuckets);
    return true;
}

unsigned MhegFileCache::hash(const char* text) {
    unsigned h = 5381;
    // Going through signed char gives the same result whether or not plain char is signed;
    // unsigned overflow simply wraps. The text "a" gives 5381 * 33 + 97 = 177670.
    for (const char* p = text; *p != 0; ++p) h = h * 33u + static_cast<unsigned>(static_cast<int>(static_cast<signed char>(*p)));
    return h;
}

MhegFileCache::CacheEntry* MhegFileCache::find(const FileReference& reference) {
    if (m_buckets.empty()) return nullptr;
    for (CacheEntry* entry : bucketOf(reference))
        if (entry->reference == reference) return entry;
    return nullptr;
}

bool MhegFileCache::readFile(const FileReference& reference, MhegFileData* out) {
    if (!reference.isValid() || out == nullptr || !m_lock.isInitialised()) return false;
    ZidadMutexLock hold(m_lock);
    CacheEntry* entry = find(reference);
    if (entry == nullptr) return false;
    *out = entry->data;
    return true;
}

bool MhegFileCache::addFile(const FileReference& reference, const MhegFileData& data) {
    if (!reference.isValid() || !m_lock.isInitialised()) return false;
    ZidadMutexLock hold(m_lock);
    return addLocked(reference, data);
}

bool MhegFileCache::updatePriority(const FileReference& reference, int priority) {
    if (!reference.isValid() || !m_lock.isInitialised()) return false;
    ZidadMutexLock hold(m_lock);
    CacheEntry* entry = find(reference);
    if (entry == nullptr) return false;
    // A copy, because addLocked deletes the entry. Changing the priority in place would leave the
    // entry in the wrong position, or in a list where removeEntry would not look for it.
    MhegFileData data = entry->data;
    data.setPriority(priority);
    return addLocked(reference, data);
}

bool MhegFileCache::addLocked(const FileReference& reference, const MhegFileData& data) {
    if (m_buckets.empty()) return false;
    unsigned size = data.size();
    // Refused before the old entry is touched, and this also keeps the subtraction below from
    // wrapping.
    if (size > m_capacity) return false;
    // The old copy's bytes must not count against the new one. If room then cannot be made, the
    // reference is no longer cached at all.
    if (CacheEntry* old = find(reference)) removeEntry(old);
    unsigned limit = m_capacity - size;
    int priority = data.priority();
    bool fits = m_bytes <= limit;
    // A volatile file pushes out only volatile files of its own priority or lower. A kept file may
    // first push out volatile ones up to 255, then kept ones up to its own priority. With a
    // capacity of 1000 and a new file of 300, eviction runs until at most 700 bytes remain.
    if (!isKept(priority)) {
        if (!fits) fits = evict(m_volatile, priority, limit);
    } else if (!fits) {
        fits = evict(m_volatile, 255, limit);
        if (!fits) fits = evict(m_kept, priority, limit);
    }
    if (!fits) return false;
    insert(reference, data);
    return true;
}

// The lists ascend by priority, so the front is the cheapest to lose and the loop can stop at the
// first entry above maxPriority.
bool MhegFileCache::evict(PriorityList& list, int maxPriority, unsigned limit) {
    while (m_bytes > limit && !list.empty() && list.front()->data.priority() <= maxPriority) removeEntry(list.front());
    return m_bytes <= limit;
}

void MhegFileCache::removeEntry(CacheEntry* entry) {
    std::vector<CacheEntry*>& bucket = bucketOf(entry->reference);
    bucket.erase(std::remove(bucket.begin(), bucket.end(), entry), bucket.end());
    // The list is chosen by the entry's present priority, which must therefore not change while it
    // is stored.
    PriorityList& list = isKept(entry->data.priority()) ? m_kept : m_volatile;
    list.remove(entry);
    m_bytes -= entry->data.size();
    --m_files;
    delete entry;
}

void MhegFileCache::insert(const FileReference& reference, const MhegFileData& data) {
    CacheEntry* entry = new CacheEntry{reference, data};
    bucketOf(reference).push_back(entry);
    PriorityList& list = isKept(data.priority()) ? m_kept : m_volatile;
    // Goes behind entries of equal priority, so the older of equals is evicted first: a new 3 in
    // 1, 3, 3, 5 lands before the 5.
    PriorityList::iterator at = list.begin();
    while (at != list.end() && (*at)->data.priority() <= data.priority()) ++at;
    list.insert(at, entry);
    ++m_files;
    m_bytes += data.size();
}

void MhegFileCache::clearCache() {
    if (!m_lock.isInitialised()) return;
    ZidadMutexLock hold(m_lock);
    for (std::vector<CacheEntry*>& bucket : m_buckets) {
        // Entries are deleted through the buckets only; the lists hold the same pointers and are
        // just emptied.
        for (CacheEntry* entry : bucket) delete entry;
        bucket.clear();
    }
    m_kept.clear();
    m_volatile.clear();
    m_files = 0;
    m_bytes = 0;
}

unsigned MhegFileCache::nbFiles() {
    if (!m_lock.isInitialised()) return 0;
    ZidadMutexLock hold(m_lock);
    return m_files;
}

unsigned MhegFileCache::sizeInBytes() {
    if (!m_lock.isInitialised()) return 0;
    ZidadMutexLock hold(m_lock);
    return m_bytes;
}
