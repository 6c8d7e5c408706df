// The interaction-channel streams in the one shared ring: MhegIcsStreamBuffer lays the streams
// one after another in the ring and keeps, for each, where it starts in the ring, the resource
// offset of its first byte still held, how many of its bytes are held and how many were read.
// The fetch appends to the newest stream (the write stream), playback reads the oldest (the read
// stream), seeks inside it by resource offset, and releases it once played; removing a stream
// drops it and every stream added after it (the ring is first in, first out).
//
// Bytes of released streams stay in the ring in front of the first stream (the base) until new
// writes push them out; when a write pushes out more than the base, the head of the read stream
// goes (its source offset grows, its size and read offset shrink).
//
// MhegIcsGuardedStreamBuffer serialises every call with its own lock: the fetching thread writes,
// the media player's thread reads, the command and engine threads add, remove and move. The ring
// reports its fill level to its client from inside these calls with that lock held.
#ifndef MHEG_HOST_MHEGICSSTREAMBUFFER_H
#define MHEG_HOST_MHEGICSSTREAMBUFFER_H

#include "utilities/AnyNotifyingCircularBuffer.h"
#include "utilities/ZidadMutex.h"

#include <vector>

class AnyMhegIcsStreamBuffer : public quolt::AnyNotifyingCircularBuffer {
public:
    // A new newest stream whose first byte is resource byte sourceOffset; its id.
    virtual unsigned add(unsigned long long sourceOffset) = 0;
    // Drops the stream and every stream added after it.
    virtual void remove(unsigned id) = 0;
    // Reads the read stream from resource byte sourceOffset on; false when it is not held.
    virtual bool setPosition(unsigned long long sourceOffset) = 0;
    // The read stream has been played: its bytes join the base, the next stream is read.
    virtual void release() = 0;
    virtual unsigned storedSize(unsigned id) const = 0;
};

struct MhegIcsStreamRecord {
    unsigned id;
    unsigned long long sourceOffset;
    unsigned bufferOffset;
    unsigned readOffset;
    unsigned size;
};

class MhegIcsStreamBuffer : public AnyMhegIcsStreamBuffer {
public:
    explicit MhegIcsStreamBuffer(quolt::AnyNotifyingCircularBuffer& ring) : m_ring(ring) {}

    unsigned size() const override { return m_ring.size(); }
    bool write(const void* bytes, unsigned n, unsigned& dropped) override;
    bool read(void* destination, unsigned n) override;
    unsigned readAny(void* destination, unsigned n) override;
    void clear() override;
    bool moveRead(unsigned offset) override;
    bool moveWrite(unsigned offset) override;
    void setWriteLimit(unsigned n) override { m_ring.setWriteLimit(n); }
    void setWriteLimitMode(LimitMode mode) override { m_ring.setWriteLimitMode(mode); }
    bool setWriteLimitStart(unsigned offset) override;
    void registerClient(quolt::AnyBufferStatusClient& client) override { m_ring.registerClient(client); }
    void unregisterClient(quolt::AnyBufferStatusClient& client) override { m_ring.unregisterClient(client); }

    unsigned add(unsigned long long sourceOffset) override;
    void remove(unsigned id) override;
    bool setPosition(unsigned long long sourceOffset) override;
    void release() override;
    unsigned storedSize(unsigned id) const override;

    // For inspection.
    unsigned base() const { return m_base; }
    const MhegIcsStreamRecord* find(unsigned id) const;
    unsigned streamCount() const { return static_cast<unsigned>(m_streams.size()); }
    unsigned readStreamId() const { return m_readId; }
    unsigned writeStreamId() const { return m_writeId; }

private:
    MhegIcsStreamRecord* record(unsigned id);
    void recomputeOffsets();

    quolt::AnyNotifyingCircularBuffer& m_ring;
    std::vector<MhegIcsStreamRecord> m_streams;
    unsigned m_nextId = 0;
    unsigned m_readId = 0;
    unsigned m_writeId = 0;
    unsigned m_base = 0;
};

class MhegIcsGuardedStreamBuffer : public AnyMhegIcsStreamBuffer {
public:
    explicit MhegIcsGuardedStreamBuffer(AnyMhegIcsStreamBuffer& buffer) : m_buffer(buffer) {}
    bool initialise() { return m_lock.initialise(); }

    unsigned size() const override { return m_buffer.size(); }
    bool write(const void* bytes, unsigned n, unsigned& dropped) override;
    bool read(void* destination, unsigned n) override;
    unsigned readAny(void* destination, unsigned n) override;
    void clear() override;
    bool moveRead(unsigned offset) override;
    bool moveWrite(unsigned offset) override;
    void setWriteLimit(unsigned n) override;
    void setWriteLimitMode(LimitMode mode) override;
    bool setWriteLimitStart(unsigned offset) override;
    void registerClient(quolt::AnyBufferStatusClient& client) override;
    void unregisterClient(quolt::AnyBufferStatusClient& client) override;
    unsigned add(unsigned long long sourceOffset) override;
    void remove(unsigned id) override;
    bool setPosition(unsigned long long sourceOffset) override;
    void release() override;
    unsigned storedSize(unsigned id) const override;

private:
    AnyMhegIcsStreamBuffer& m_buffer;
    mutable ZidadMutex m_lock;
};

#endif
