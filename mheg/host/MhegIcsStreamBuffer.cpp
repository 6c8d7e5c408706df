#include "mheg/host/MhegIcsStreamBuffer.h"

#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("mheg_ics_buffer", false);

MhegIcsStreamRecord* MhegIcsStreamBuffer::record(unsigned id) {
    for (MhegIcsStreamRecord& stream : m_streams)
        if (stream.id == id) return &stream;
    return nullptr;
}

const MhegIcsStreamRecord* MhegIcsStreamBuffer::find(unsigned id) const {
    for (const MhegIcsStreamRecord& stream : m_streams)
        if (stream.id == id) return &stream;
    return nullptr;
}

void MhegIcsStreamBuffer::recomputeOffsets() {
    unsigned offset = m_base;
    for (MhegIcsStreamRecord& stream : m_streams) {
        stream.bufferOffset = offset;
        offset += stream.size;
    }
}

unsigned MhegIcsStreamBuffer::add(unsigned long long sourceOffset) {
    MhegIcsStreamRecord stream{m_nextId++, sourceOffset, 0, 0, 0};
    m_streams.push_back(stream);
    recomputeOffsets();
    m_writeId = stream.id;
    if (m_streams.size() == 1) m_readId = stream.id;
    trace_output(&s_tracer, 4, 1, 0, trace_string("stream %u added at source offset %llu\n", stream.id, sourceOffset));
    return stream.id;
}

bool MhegIcsStreamBuffer::write(const void* bytes, unsigned n, unsigned& dropped) {
    dropped = 0;
    MhegIcsStreamRecord* writing = record(m_writeId);
    if (writing == nullptr) return false;
    unsigned lost = 0;
    if (!m_ring.write(bytes, n, lost)) return false;
    writing->size += n;
    if (lost > 0) {
        if (m_base >= lost) {
            m_base -= lost;
            lost = 0;
        } else {
            lost -= m_base;
            m_base = 0;
            MhegIcsStreamRecord* reading = record(m_readId);
            if (reading != nullptr) {
                unsigned cut = lost < reading->size ? lost : reading->size;
                reading->size -= cut;
                reading->readOffset = reading->readOffset > cut ? reading->readOffset - cut : 0;
                reading->sourceOffset += cut;
            }
        }
        dropped = lost;
        recomputeOffsets();
    }
    return true;
}

bool MhegIcsStreamBuffer::read(void* destination, unsigned n) {
    MhegIcsStreamRecord* reading = record(m_readId);
    if (reading == nullptr) return false;
    if (m_readId != m_writeId && reading->size - reading->readOffset < n) return false;
    if (!m_ring.read(destination, n)) return false;
    reading->readOffset += n;
    return true;
}

unsigned MhegIcsStreamBuffer::readAny(void* destination, unsigned n) {
    MhegIcsStreamRecord* reading = record(m_readId);
    if (reading == nullptr) return 0;
    if (m_readId != m_writeId) {
        unsigned left = reading->size - reading->readOffset;
        if (n > left) n = left;
    }
    unsigned count = m_ring.readAny(destination, n);
    reading->readOffset += count;
    return count;
}

void MhegIcsStreamBuffer::clear() {
    m_streams.clear();
    m_ring.clear();
    m_base = 0;
}

bool MhegIcsStreamBuffer::setPosition(unsigned long long sourceOffset) {
    MhegIcsStreamRecord* reading = record(m_readId);
    if (reading == nullptr) return false;
    if (sourceOffset < reading->sourceOffset || sourceOffset - reading->sourceOffset > reading->size) return false;
    unsigned offset = static_cast<unsigned>(sourceOffset - reading->sourceOffset);
    if (!m_ring.moveRead(reading->bufferOffset + offset)) return false;
    reading->readOffset = offset;
    return true;
}

bool MhegIcsStreamBuffer::moveRead(unsigned offset) {
    MhegIcsStreamRecord* reading = record(m_readId);
    if (reading == nullptr) return false;
    if (offset > reading->size) {
        reading->readOffset = offset;
        return false;
    }
    reading->readOffset = offset;
    return m_ring.moveRead(reading->bufferOffset + offset);
}

bool MhegIcsStreamBuffer::moveWrite(unsigned offset) {
    MhegIcsStreamRecord* writing = record(m_writeId);
    if (writing == nullptr || offset > writing->size) return false;
    return m_ring.moveWrite(writing->bufferOffset + offset);
}

bool MhegIcsStreamBuffer::setWriteLimitStart(unsigned offset) {
    MhegIcsStreamRecord* reading = record(m_readId);
    if (reading == nullptr || offset > reading->size) return false;
    return m_ring.setWriteLimitStart(reading->bufferOffset + offset);
}

void MhegIcsStreamBuffer::release() {
    if (m_streams.empty()) return;
    MhegIcsStreamRecord* reading = record(m_readId);
    if (reading == nullptr) return;
    m_base += reading->size;
    m_ring.moveRead(reading->bufferOffset + reading->size);
    for (auto it = m_streams.begin(); it != m_streams.end(); ++it)
        if (it->id == m_readId) {
            m_streams.erase(it);
            break;
        }
    if (!m_streams.empty()) m_readId = m_streams.front().id;
    recomputeOffsets();
}

void MhegIcsStreamBuffer::remove(unsigned id) {
    if (record(id) == nullptr) return;
    while (!m_streams.empty()) {
        MhegIcsStreamRecord last = m_streams.back();
        if (last.id == m_readId) {
            m_ring.moveRead(last.bufferOffset);
            m_ring.setWriteLimitStart(last.bufferOffset);
        }
        m_ring.moveWrite(last.bufferOffset);
        m_streams.pop_back();
        if (last.id == id) break;
    }
    if (!m_streams.empty()) m_writeId = m_streams.back().id;
    trace_output(&s_tracer, 4, 1, 0, trace_string("stream %u and later ones removed\n", id));
}

unsigned MhegIcsStreamBuffer::storedSize(unsigned id) const {
    const MhegIcsStreamRecord* stream = find(id);
    return stream != nullptr ? stream->size : 0;
}

// ---- MhegIcsGuardedStreamBuffer ----

bool MhegIcsGuardedStreamBuffer::write(const void* bytes, unsigned n, unsigned& dropped) {
    ZidadMutexLock hold(m_lock);
    return m_buffer.write(bytes, n, dropped);
}
bool MhegIcsGuardedStreamBuffer::read(void* destination, unsigned n) {
    ZidadMutexLock hold(m_lock);
    return m_buffer.read(destination, n);
}
unsigned MhegIcsGuardedStreamBuffer::readAny(void* destination, unsigned n) {
    ZidadMutexLock hold(m_lock);
    return m_buffer.readAny(destination, n);
}
void MhegIcsGuardedStreamBuffer::clear() {
    ZidadMutexLock hold(m_lock);
    m_buffer.clear();
}
bool MhegIcsGuardedStreamBuffer::moveRead(unsigned offset) {
    ZidadMutexLock hold(m_lock);
    return m_buffer.moveRead(offset);
}
bool MhegIcsGuardedStreamBuffer::moveWrite(unsigned offset) {
    ZidadMutexLock hold(m_lock);
    return m_buffer.moveWrite(offset);
}
void MhegIcsGuardedStreamBuffer::setWriteLimit(unsigned n) {
    ZidadMutexLock hold(m_lock);
    m_buffer.setWriteLimit(n);
}
void MhegIcsGuardedStreamBuffer::setWriteLimitMode(LimitMode mode) {
    ZidadMutexLock hold(m_lock);
    m_buffer.setWriteLimitMode(mode);
}
bool MhegIcsGuardedStreamBuffer::setWriteLimitStart(unsigned offset) {
    ZidadMutexLock hold(m_lock);
    return m_buffer.setWriteLimitStart(offset);
}
void MhegIcsGuardedStreamBuffer::registerClient(quolt::AnyBufferStatusClient& client) {
    ZidadMutexLock hold(m_lock);
    m_buffer.registerClient(client);
}
void MhegIcsGuardedStreamBuffer::unregisterClient(quolt::AnyBufferStatusClient& client) {
    ZidadMutexLock hold(m_lock);
    m_buffer.unregisterClient(client);
}
unsigned MhegIcsGuardedStreamBuffer::add(unsigned long long sourceOffset) {
    ZidadMutexLock hold(m_lock);
    return m_buffer.add(sourceOffset);
}
void MhegIcsGuardedStreamBuffer::remove(unsigned id) {
    ZidadMutexLock hold(m_lock);
    m_buffer.remove(id);
}
bool MhegIcsGuardedStreamBuffer::setPosition(unsigned long long sourceOffset) {
    ZidadMutexLock hold(m_lock);
    return m_buffer.setPosition(sourceOffset);
}
void MhegIcsGuardedStreamBuffer::release() {
    ZidadMutexLock hold(m_lock);
    m_buffer.release();
}
unsigned MhegIcsGuardedStreamBuffer::storedSize(unsigned id) const {
    ZidadMutexLock hold(m_lock);
    return m_buffer.storedSize(id);
}
