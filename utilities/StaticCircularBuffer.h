// quolt::StaticCircularBuffer: a byte stream ring over memory its owner supplies (and frees).
// Read bytes stay in the window behind the write position until new bytes overwrite them, so
// the owner can move the read position back over them or cut the window with moveWrite.
// Every change of the fill level is reported, on the calling thread, to the one registered
// client as (unread, free). No lock: the owner serialises access.
#ifndef UTILITIES_STATICCIRCULARBUFFER_H
#define UTILITIES_STATICCIRCULARBUFFER_H

#include "utilities/AnyNotifyingCircularBuffer.h"

namespace quolt {

class StaticCircularBuffer : public AnyNotifyingCircularBuffer {
public:
    StaticCircularBuffer(void* memory, unsigned size);

    unsigned size() const override { return m_size; }
    bool write(const void* bytes, unsigned n, unsigned& dropped) override;
    bool read(void* destination, unsigned n) override;
    unsigned readAny(void* destination, unsigned n) override;
    void clear() override;
    bool moveRead(unsigned position) override;
    bool moveWrite(unsigned position) override;
    void setWriteLimit(unsigned n) override;
    void setWriteLimitMode(LimitMode mode) override;
    bool setWriteLimitStart(unsigned position) override;
    void registerClient(AnyBufferStatusClient& client) override { m_client = &client; }
    void unregisterClient(AnyBufferStatusClient&) override { m_client = nullptr; }

    void notifyClient() const;
    void checkInvariant() const {}
    void dump() const {}

private:
    unsigned unread() const { return m_size - m_free; }
    // The memory offset of a window position.
    unsigned offsetOf(unsigned position) const;
    // offset + k, wrapped at the end of the memory.
    unsigned advance(unsigned offset, unsigned k) const;

    unsigned char* m_data;
    unsigned m_writeOffset;
    unsigned m_readOffset;
    unsigned m_size;
    unsigned m_free;
    unsigned m_window;
    unsigned m_writeLimit;
    LimitMode m_limitMode;
    unsigned m_limitStart;
    AnyBufferStatusClient* m_client;
};

}  // namespace quolt

#endif
