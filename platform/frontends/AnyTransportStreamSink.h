// AnyTransportStreamSink: where a tuner's transport stream goes once its demodulator has locked.
// The demux of the media layer registers one per parser band (FrontendBoard::registerSink).
#ifndef PLATFORM_FRONTENDS_ANYTRANSPORTSTREAMSINK_H
#define PLATFORM_FRONTENDS_ANYTRANSPORTSTREAMSINK_H

#include <cstdint>

class AnyTransportStreamSink {
public:
    enum { PACKET_SIZE = 188 };

    // Takes count whole 188-byte packets, each starting with the sync byte 0x47, in stream order.
    // Called on the packet source's thread; the bytes are valid only during the call.
    virtual void deliverPackets(const uint8_t* packets, unsigned count) = 0;

protected:
    ~AnyTransportStreamSink() = default;
};

#endif
