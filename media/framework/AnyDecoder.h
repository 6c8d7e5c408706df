// A decoder turns raw packets into decoded packets for a renderer.
#ifndef MEDIA_FRAMEWORK_ANYDECODER_H
#define MEDIA_FRAMEWORK_ANYDECODER_H

#include <cstdint>

namespace Media {

class AnyRawPacket;
class AnyRenderer;

struct ThreadDetails {
    int priority = 2;
    uint32_t packetQueueBytes = 32768;
    int stackSize = 8192;
};

class AnyDecodedPacket {
public:
    virtual ~AnyDecodedPacket() = default;
    virtual int streamType() = 0;
    virtual uint32_t presentationTime() = 0;
    virtual bool hasRenderableData() = 0;
};

class AnyDecoder {
public:
    virtual ~AnyDecoder() = default;
    virtual bool canDecode(AnyRawPacket* packet) = 0;
    virtual AnyDecoder* clone() = 0;
    virtual AnyDecodedPacket* decodePacket(AnyRawPacket* packet) = 0;
    virtual AnyDecodedPacket* getNextDecodedPacket() = 0;
    virtual bool reset() = 0;
    virtual AnyRenderer* embeddedRenderer(int streamType) = 0;
    virtual bool isEmbeddedDecoder() = 0;
    // True when the decoder wants its own thread, after adjusting the details.
    virtual bool getThreadDetails(ThreadDetails& details) = 0;
};

}  // namespace Media

#endif
