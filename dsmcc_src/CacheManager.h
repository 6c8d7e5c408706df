// CacheManager: the one memory budget of every carousel module of every session. Module storages
// report each buffer they make or free; a buffer is made only when it fits under the limit, after
// a cache-full pass has evicted what it can in up to three stages of widening criteria (never
// used; small, little used and idle for 30 s; any). After a pass every carousel collects only
// requested modules (targeted mode) until the cache is reset. The engine owns one and resets it
// on every service change; it walks the modules through the engine face it is attached to.
#ifndef DSMCC_SRC_CACHEMANAGER_H
#define DSMCC_SRC_CACHEMANAGER_H

class AnyModuleCarousel;
class Module;

class CacheManager {
public:
    // The host's limit (the porting layer's DSM-CC cache limit, 8 MiB), which Reset() loads.
    explicit CacheManager(unsigned hostLimit = 0x800000) : m_hostLimit(hostLimit) {}

    // The engine face whose visitCache and setCarouselToTargetedMode a pass uses (may be null).
    void attach(AnyModuleCarousel* engine) { m_engine = engine; }

    // A storage made (positive) or freed (negative) bytes; the size never falls below 0. A size
    // pushed over the limit starts a cache-full pass at once.
    void adjustCacheSize(long long delta);
    // Before bytes are allocated: true when they fit under the limit, after a cache-full pass when
    // they did not. An allocation that does not fit is refused.
    bool makeRoomFor(unsigned bytes);
    // Whether a new module may start collecting: one that holds any block always may; otherwise
    // twice its size must leave head room under the limit.
    bool isRoomForModule(const Module& module) const;
    bool HasCacheExceededLimit() const { return m_exceeded; }
    bool IsCacheCurrentlyFull() const { return m_size > m_limit; }
    unsigned currentCacheSize() const { return m_size; }
    unsigned cacheLimit() const { return m_limit; }
    // Clears the exceeded flag and loads the host's limit.
    void Reset();
    // Evicts down to 90 % of the limit, counting incoming bytes about to be allocated.
    void HandleCacheFull(unsigned incoming = 0);

    // The eviction stages: minimum bytes occupied, maximum usage count, minimum idle time in
    // milliseconds, maximum block count.
    struct Stage {
        unsigned minBytes, maxUsage, minIdleMs, maxBlocks;
    };
    static const Stage kStages[3];

private:
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    unsigned m_hostLimit;
    unsigned m_size = 0;
    unsigned m_limit = 0;
    bool m_exceeded = false;
    bool m_inPass = false;
    AnyModuleCarousel* m_engine = nullptr;
};

#endif
