#include "mheg/engine/MhegStreamQueue.h"

#include "mheg/engine/Group.h"

#include <algorithm>

namespace mheg {
MhegStreamQueue stream_queue;
}  // namespace mheg

namespace {

MhegStreamQueueEntry entryOf(const Root& stream) { return MhegStreamQueueEntry{stream.engineRef()}; }

// The object an entry names, found again by its engine reference; null when it has gone.
Root* lookUp(const MhegStreamQueueEntry& entry) { return Group::retrieveAnyObject(entry.engineRef); }

const AnyMhegBufferedStream* buffered(Root* object) { return dynamic_cast<const AnyMhegBufferedStream*>(object); }

}  // namespace

MhegStreamQueue::VectorOfMhegStreamQueueEntry::const_iterator MhegStreamQueue::find(const MhegStreamQueueEntry& entry,
                                                                                     const VectorOfMhegStreamQueueEntry& list) {
    return std::find(list.begin(), list.end(), entry);
}

void MhegStreamQueue::removeEntry(const MhegStreamQueueEntry& entry, VectorOfMhegStreamQueueEntry& list) {
    auto found = std::find(list.begin(), list.end(), entry);
    if (found != list.end()) list.erase(found);
}

void MhegStreamQueue::setPrimary(Root& stream) {
    MhegStreamQueueEntry entry = entryOf(stream);
    removeEntry(entry, m_primary);
    removeEntry(entry, m_secondary);
    m_primary.clear();
    m_primary.push_back(entry);
}

void MhegStreamQueue::addSecondary(Root& stream) {
    MhegStreamQueueEntry entry = entryOf(stream);
    if (find(entry, m_secondary) == m_secondary.end()) m_secondary.push_back(entry);
}

void MhegStreamQueue::remove(Root& stream) {
    MhegStreamQueueEntry entry = entryOf(stream);
    removeEntry(entry, m_primary);
    removeEntry(entry, m_secondary);
}

Root* MhegStreamQueue::primary() const { return m_primary.empty() ? nullptr : lookUp(m_primary.front()); }

Root* MhegStreamQueue::findNextToBuffer(const VectorOfMhegStreamQueueEntry& list, int& status) {
    for (const MhegStreamQueueEntry& entry : list) {
        if (status == AnyMhegBufferedStream::Buffering) return nullptr;
        Root* object = lookUp(entry);
        const AnyMhegBufferedStream* stream = buffered(object);
        if (stream == nullptr) continue;
        status = stream->bufferStatus();
        if (status == AnyMhegBufferedStream::NotBuffered) return object;
        if (status == AnyMhegBufferedStream::Buffering) return nullptr;
    }
    return nullptr;
}

Root* MhegStreamQueue::nextToBuffer() const {
    int status = AnyMhegBufferedStream::Complete;
    if (Root* next = findNextToBuffer(m_primary, status)) return next;
    if (status == AnyMhegBufferedStream::Buffering) return nullptr;
    return findNextToBuffer(m_secondary, status);
}

Root* MhegStreamQueue::findByBufferStatus(const VectorOfMhegStreamQueueEntry& list, int status) {
    for (const MhegStreamQueueEntry& entry : list) {
        Root* object = lookUp(entry);
        const AnyMhegBufferedStream* stream = buffered(object);
        if (stream != nullptr && stream->bufferStatus() == status) return object;
    }
    return nullptr;
}

Root* MhegStreamQueue::buffering() const {
    if (Root* stream = findByBufferStatus(m_primary, AnyMhegBufferedStream::Buffering)) return stream;
    return findByBufferStatus(m_secondary, AnyMhegBufferedStream::Buffering);
}

bool MhegStreamQueue::contains(const Root& stream) const {
    MhegStreamQueueEntry entry = entryOf(stream);
    return find(entry, m_primary) != m_primary.end() || find(entry, m_secondary) != m_secondary.end();
}

void MhegStreamQueue::clear() {
    m_primary.clear();
    m_secondary.clear();
}
