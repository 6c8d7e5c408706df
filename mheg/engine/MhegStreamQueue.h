// MhegStreamQueue: the order in which interaction-channel streams are played and buffered. The
// primary list holds the stream that plays, the secondary list the streams to buffer after it;
// entries are engine references, so a stream that has gone is only skipped. A stream is buffered
// next when every stream ahead of it is completely buffered and none is buffering. Engine thread
// only.
#ifndef MHEG_ENGINE_MHEGSTREAMQUEUE_H
#define MHEG_ENGINE_MHEGSTREAMQUEUE_H

#include <vector>

class Root;

// A stream's buffer status as the queue reads it; the stream class implements it.
class AnyMhegBufferedStream {
public:
    enum BufferStatus { NotBuffered = 0, Buffering = 1, Complete = 2 };
    virtual ~AnyMhegBufferedStream() {}
    virtual int bufferStatus() const = 0;
};

struct MhegStreamQueueEntry {
    unsigned engineRef;
    bool operator==(const MhegStreamQueueEntry& other) const { return engineRef == other.engineRef; }
};

class MhegStreamQueue {
public:
    typedef std::vector<MhegStreamQueueEntry> VectorOfMhegStreamQueueEntry;

    // The stream leaves both lists and becomes the primary list's only entry.
    void setPrimary(Root& stream);
    // Appended to the secondary list unless already there.
    void addSecondary(Root& stream);
    // Its first occurrence leaves each list.
    void remove(Root& stream);
    // The primary entry's stream; null when the list is empty or the stream has gone.
    Root* primary() const;
    // The first stream not buffered, walking the primary list then the secondary list; null at
    // the first one buffering (or when none is left).
    Root* nextToBuffer() const;
    // The first stream buffering, in the primary list, else in the secondary list.
    Root* buffering() const;
    bool contains(const Root& stream) const;
    void clear();
    const VectorOfMhegStreamQueueEntry& primaryList() const { return m_primary; }
    const VectorOfMhegStreamQueueEntry& secondaryList() const { return m_secondary; }

    static VectorOfMhegStreamQueueEntry::const_iterator find(const MhegStreamQueueEntry& entry, const VectorOfMhegStreamQueueEntry& list);
    static void removeEntry(const MhegStreamQueueEntry& entry, VectorOfMhegStreamQueueEntry& list);
    // The walk of nextToBuffer over one list; status carries the stop at a buffering stream into
    // the next list.
    static Root* findNextToBuffer(const VectorOfMhegStreamQueueEntry& list, int& status);
    static Root* findByBufferStatus(const VectorOfMhegStreamQueueEntry& list, int status);
    void trace() const {}

private:
    VectorOfMhegStreamQueueEntry m_primary;
    VectorOfMhegStreamQueueEntry m_secondary;
};

namespace mheg {
extern MhegStreamQueue stream_queue;
}  // namespace mheg

#endif
