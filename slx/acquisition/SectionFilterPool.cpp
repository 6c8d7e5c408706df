/*
 * Links a tuner's filter bank to a hub's queue by lending buffers, posting the filled ones and
 * remembering the filters so that they can be requested again. A buffer goes out through getBuffer
 * and comes back through unusedBuffer, or through filledBuffer, the queue and releaseBuffer. The
 * bank's call-backs take the buffer mutex but not the filter mutex, which is held while the bank
 * cancels a filter and waits for them. A pool starts suspended, so initialise and then resume must
 * come before the first setupFilter.
 */
#include "slx/acquisition/SectionFilterPool.h"

#include "slx/acquisition/SectionMatchPattern.h"
#include "slx/acquisition/SectionMessage.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"

#include <chrono>

namespace {

QuoltTracer s_tracer("slx/sectionfilterpool", false);

// Only the wanted side has a wildcard: an entry with table id -1 is matched by -1 but not by 64.
bool matches(int value, int wanted) { return wanted == -1 || value == wanted; }

}  // namespace

SectionFilterPool::SectionFilterPool(AnyFilterBank& bank, MessageQueue& queue, const char* name, unsigned bufferSize,
                                     unsigned bufferCount)
    : m_bank(bank),
      m_queue(queue),
      m_name(name),
      m_bufferSize(bufferSize),
      m_bufferCount(bufferCount),
      m_pool(nullptr),
      m_lent(0),
      m_lost(0),
      m_generation(0),
      m_suspended(true) {}

SectionFilterPool::~SectionFilterPool() {
    // Buffers still lent out belong to the pool deleted here, so their messages must not be read
    // afterwards.
    delete m_pool;
    m_entries.clear();
}

bool SectionFilterPool::initialise(const char* name) {
    bool filterLock = m_filterMutex.initialise();
    bool bufferLock = m_bufferMutex.initialise();
    if (m_pool == nullptr) m_pool = new (quolt::neverFail) quolt::MemoryPool(name, 1, m_bufferSize, m_bufferCount);
    return filterLock && bufferLock && m_pool != nullptr;
}

// Lends a buffer for a section of size bytes (bank's distribution thread); null when the section
// is longer than a buffer or every buffer is lent out.
unsigned char* SectionFilterPool::getBuffer(unsigned size) {
    if (size > m_bufferSize) {
        ++m_lost;
        return nullptr;
    }
    ZidadMutexLock lock(m_bufferMutex);
    if (m_pool == nullptr) return nullptr;
    unsigned char* buffer = static_cast<unsigned char*>(m_pool->Allocate());
    if (buffer != nullptr) {
        ++m_lent;
    } else {
        ++m_lost;
    }
    return buffer;
}

// Posts a filled buffer to the hub's queue; when the queue is full the section is lost and the
// buffer comes straight back.
void SectionFilterPool::filledBuffer(unsigned pid, unsigned char* buffer) {
    if (buffer == nullptr) return;
    // Once the queue has taken the message, its receiver owns it and must give the buffer back.
    // After a refusal both are still held here and are disposed of separately, as the message does
    // not free its buffer.
    SectionMessage* message = new (quolt::neverFail) SectionMessage(pid, buffer, this, m_generation.load());
    if (!m_queue.send(message, false)) {
        ++m_lost;
        unusedBuffer(buffer);
        delete message;
    }
}

void SectionFilterPool::unusedBuffer(unsigned char* buffer) { releaseBuffer(buffer); }

void SectionFilterPool::releaseBuffer(unsigned char* buffer) {
    if (buffer == nullptr) return;
    bool noneLent = false;
    {
        ZidadMutexLock lock(m_bufferMutex);
        if (m_pool == nullptr) return;
        m_pool->Deallocate(buffer);
        // The test keeps the unsigned count from wrapping below 0.
        if (m_lent > 0) --m_lent;
        noneLent = m_lent == 0;
    }
    // Passing through m_idleMutex makes a waiter either see the count at 0 or be asleep already
    // when the notification comes; without it the wake-up could fall between its check and its
    // sleep. The buffer mutex is free again by now, because a waiter takes the two in the order
    // idle, buffer.
    if (noneLent) {
        { std::lock_guard<std::mutex> idle(m_idleMutex); }
        m_noneLent.notify_all();
    }
}

bool SectionFilterPool::waitUntilNoneLent(unsigned timeoutMs) const {
    std::unique_lock<std::mutex> idle(m_idleMutex);
    return m_noneLent.wait_for(idle, std::chrono::milliseconds(timeoutMs), [this] { return buffersLent() == 0; });
}

AnyFilterBank::FilterHandle* SectionFilterPool::request(const Entry& entry) {
    SectionMatchPattern pattern(static_cast<unsigned>(entry.pid));
    // An extension counts only together with a table id: (17, -1, 5) asks for the whole PID, (17,
    // 66, -1) for one table id, (17, 66, 5) for one extension of it.
    if (entry.tid != -1 && entry.tidxt == -1) {
        pattern = SectionMatchPattern(static_cast<unsigned>(entry.pid), static_cast<unsigned>(entry.tid));
    } else if (entry.tid != -1) {
        pattern = SectionMatchPattern(static_cast<unsigned>(entry.pid), static_cast<unsigned>(entry.tid), static_cast<unsigned>(entry.tidxt));
    }
    if (entry.excludedVersion != -1) pattern.excludeVersion(static_cast<unsigned>(entry.excludedVersion));
    return m_bank.requestFilter(pattern, this);
}

bool SectionFilterPool::setupFilter(int pid, int tid, int tidxt, int excludedVersion) {
    ZidadMutexLock lock(m_filterMutex);
    if (m_suspended || pid == -1) return false;
    Entry entry = {pid, tid, tidxt, excludedVersion, nullptr};
    entry.handle = request(entry);
    if (entry.handle == nullptr) return false;
    m_entries.push_back(entry);
    return true;
}

// Cancels and forgets the matching entries. While suspended their filters are cancelled already,
// so the entries are only forgotten: a filter cancelled then does not come back on resume.
void SectionFilterPool::cancelFilter(int pid, int tid, int tidxt) {
    ZidadMutexLock lock(m_filterMutex);
    // The bank's call-backs for a cancelled filter have ended when its cancel returns, so every
    // section of the old filters was posted with the old generation.
    bool everything = pid == -1 && tid == -1 && tidxt == -1;
    // The index stays put after an erase, since the next entry has moved into that place.
    for (unsigned i = 0; i < m_entries.size();) {
        Entry& e = m_entries[i];
        if (matches(e.pid, pid) && matches(e.tid, tid) && matches(e.tidxt, tidxt)) {
            if (!m_suspended) m_bank.cancelFilter(e.handle);
            m_entries.erase(m_entries.begin() + i);
        } else {
            ++i;
        }
    }
    // Cancelling only some filters keeps the generation, so queued sections of the remaining ones
    // stay current.
    if (everything) ++m_generation;
}

bool SectionFilterPool::restartFilters() {
    ZidadMutexLock lock(m_filterMutex);
    if (m_suspended) return false;
    bool all = true;
    for (Entry& e : m_entries) {
        m_bank.cancelFilter(e.handle);
        e.handle = nullptr;
    }
    // The step lies between the last cancel and the first request, so old sections carry the old
    // number and new ones the new number. An entry whose request fails stays in the list with a
    // null handle.
    ++m_generation;
    for (Entry& e : m_entries) {
        e.handle = request(e);
        if (e.handle == nullptr) all = false;
    }
    return all;
}

void SectionFilterPool::suspend() {
    ZidadMutexLock lock(m_filterMutex);
    // A second suspend changes nothing, so the generation moves once per suspension.
    if (m_suspended) return;
    for (Entry& e : m_entries) {
        m_bank.cancelFilter(e.handle);
        e.handle = nullptr;
    }
    ++m_generation;
    m_suspended = true;
}

void SectionFilterPool::resume() {
    ZidadMutexLock lock(m_filterMutex);
    if (!m_suspended) return;
    m_suspended = false;
    // No new generation is needed, as suspend has already started one. A refused request is not
    // reported; the entry stays with a null handle.
    for (Entry& e : m_entries) e.handle = request(e);
}

// A section posted in generation 3 stops being current as soon as a restart makes it 4.
bool SectionFilterPool::isCurrent(const SectionMessage& message) const { return message.generation() == m_generation.load(); }

bool SectionFilterPool::filterExist(int pid, int tid, int tidxt) const {
    ZidadMutexLock lock(m_filterMutex);
    // Suspended entries are found too, since suspend keeps them in the list.
    for (const Entry& e : m_entries) {
        if (e.pid == pid && e.tid == tid && e.tidxt == tidxt) return true;
    }
    return false;
}

unsigned SectionFilterPool::buffersLent() const {
    ZidadMutexLock lock(m_bufferMutex);
    return m_lent;
}

unsigned SectionFilterPool::entryCount() const {
    ZidadMutexLock lock(m_filterMutex);
    return m_entries.size();
}

bool SectionFilterPool::isSuspended() const {
    ZidadMutexLock lock(m_filterMutex);
    return m_suspended;
}
