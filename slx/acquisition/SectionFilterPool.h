// SectionFilterPool: the section filters one SI hub has asked for on its tuner's filter bank, and
// a fixed pool of section buffers. The bank fills a buffer per section; the pool posts it as a
// SectionMessage to the hub's queue, and the hub's thread gives it back after reading it. The
// pool can suspend every filter while its tuner retunes and request them again on resume.
//
// Entries are {PID, table id, table id extension, excluded version, filter}, -1 standing for a
// value not given. A hub sets filters up only while the pool runs (not suspended).
#ifndef SLX_SECTIONFILTERPOOL_H
#define SLX_SECTIONFILTERPOOL_H

#include "slx/acquisition/AnyFilterBank.h"
#include "slx/acquisition/AnySectionConsumer.h"
#include "utilities/MemoryPool.h"
#include "utilities/MessageQueue.h"
#include "utilities/TypedArray.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

class SectionMessage;

class SectionFilterPool : public AnySectionConsumer {
public:
    SectionFilterPool(AnyFilterBank& bank, MessageQueue& queue, const char* name, unsigned bufferSize, unsigned bufferCount);
    // Frees the buffers and forgets the entries without cancelling their filters: the owning hub
    // cancels or suspends first.
    ~SectionFilterPool() override;

    // Makes both locks and the buffer pool; true when all three exist.
    bool initialise(const char* name);

    unsigned char* getBuffer(unsigned size) override;
    void filledBuffer(unsigned pid, unsigned char* buffer) override;
    void unusedBuffer(unsigned char* buffer) override;
    // A hub gives a section message's buffer back once it has read the section.
    void releaseBuffer(unsigned char* buffer);

    // Requests a filter and remembers it; false (nothing remembered) while suspended, for PID -1,
    // or when the bank refuses.
    bool setupFilter(int pid, int tid, int tidxt, int excludedVersion);
    // Cancels and forgets every entry that matches (-1 matches anything).
    void cancelFilter(int pid, int tid, int tidxt);
    // Cancels each entry's filter and requests it again; false when suspended or any request failed.
    bool restartFilters();
    // Cancels every filter but keeps the entries, to request them again on resume.
    void suspend();
    void resume();
    // Whether a section message was posted by the filters running now. Cancelling every filter,
    // suspending and restarting the filters start a new generation: sections still queued from
    // before (another multiplex, perhaps) are not current and a hub drops them.
    bool isCurrent(const SectionMessage& message) const;
    // Whether an entry has exactly these values (-1 compared as a value).
    bool filterExist(int pid, int tid, int tidxt) const;

    // Diagnostics: buffers lent out now, sections lost (too long, no free buffer, queue full),
    // entries held, and whether suspended.
    unsigned buffersLent() const;
    // Waits until no buffer is lent out (the hub has taken every section handed to it), up to
    // timeoutMs; false when some still are (tests and benchmarks).
    bool waitUntilNoneLent(unsigned timeoutMs) const;
    unsigned sectionsLost() const { return m_lost.load(); }
    unsigned entryCount() const;
    bool isSuspended() const;
    unsigned bufferSize() const { return m_bufferSize; }

private:
    SectionFilterPool(const SectionFilterPool&) = delete;
    SectionFilterPool& operator=(const SectionFilterPool&) = delete;

    struct Entry {
        int pid;
        int tid;
        int tidxt;
        int excludedVersion;
        AnyFilterBank::FilterHandle* handle;
    };

    // The bank's filter for an entry's values, or null.
    AnyFilterBank::FilterHandle* request(const Entry& entry);

    AnyFilterBank& m_bank;
    MessageQueue& m_queue;
    const char* m_name;
    unsigned m_bufferSize;
    unsigned m_bufferCount;

    mutable ZidadMutex m_filterMutex;  // guards m_entries and m_suspended
    quolt::TypedArray<Entry> m_entries;
    mutable ZidadMutex m_bufferMutex;  // guards m_pool and m_lent
    quolt::MemoryPool* m_pool;
    unsigned m_lent;
    std::atomic<unsigned> m_lost;
    // Told when the last lent buffer comes back.
    mutable std::mutex m_idleMutex;
    mutable std::condition_variable m_noneLent;
    std::atomic<unsigned> m_generation;
    bool m_suspended;
};

#endif
