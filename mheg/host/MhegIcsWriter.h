// MhegIcsWriter: the data sink a stream request writes into: the shared ring of streams, all or
// nothing per write.
#ifndef MHEG_HOST_MHEGICSWRITER_H
#define MHEG_HOST_MHEGICSWRITER_H

#include "mheg/host/AnyMhegIcsSource.h"
#include "utilities/AnyNotifyingCircularBuffer.h"

class MhegIcsWriter : public AnyNotifyingDataSink {
public:
    explicit MhegIcsWriter(quolt::AnyNotifyingCircularBuffer& buffer) : m_buffer(buffer) {}
    void writeStart(unsigned, bool) override {}
    unsigned write(const void* bytes, unsigned n) override {
        unsigned dropped = 0;
        return m_buffer.write(bytes, n, dropped) ? n : 0;
    }
    void registerClient(quolt::AnyBufferStatusClient& client) override { m_buffer.registerClient(client); }
    void unregisterClient(quolt::AnyBufferStatusClient& client) override { m_buffer.unregisterClient(client); }

private:
    quolt::AnyNotifyingCircularBuffer& m_buffer;
};

#endif
