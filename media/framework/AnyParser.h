// A parser cuts a source's bytes into raw packets; its seeker moves it to a time or a key frame;
// the parse parameters tell it which stream indexes are selected.
#ifndef MEDIA_FRAMEWORK_ANYPARSER_H
#define MEDIA_FRAMEWORK_ANYPARSER_H

#include "porting/media/zaz_media_player.h"

#include <cstdint>

namespace Media {

class AnySource;
class AnyRawPacket;
class AnyMemoryAllocator;
class AnyDecoder;

enum { PARSER_HEADER_SIZE = 2048 };

class AnyParseParams {
public:
    virtual ~AnyParseParams() = default;
    virtual int indexForType(int streamType) = 0;
    // True once after any change of the selection (reading clears it).
    virtual bool isChanged() = 0;
};

class AnySeeker {
public:
    enum { CAN_SEEK_TIME = 1, CAN_STEP_KEY_FRAMES = 2 };
    virtual ~AnySeeker() = default;
    virtual int seekCapability() = 0;
    virtual bool seekTimeOffset(uint32_t ms) = 0;
    virtual bool seekNextKeyFrame(bool forward) = 0;
};

class AnyParser {
public:
    virtual ~AnyParser() = default;
    // header: the file's first 2048 bytes, zero-filled beyond a shorter file.
    virtual bool canParse(const char* mimeType, const uint8_t* header) = 0;
    virtual AnyParser* clone(AnySource* source) = 0;
    // The next raw packet, allocated from the allocator, or null at the end.
    virtual AnyRawPacket* readPacket(AnyParseParams* params, AnyMemoryAllocator* allocator) = 0;
    virtual AnySeeker* seeker() = 0;
    virtual AnyDecoder* embeddedDecoder(int streamType) = 0;
    virtual bool isEmbeddedParser() = 0;
    virtual ZAZ_MediaPlayerFileDetails* getFileDetails(bool flag) = 0;
    virtual void byteOffsetChanged(uint32_t high, uint32_t low, bool flag) = 0;
    virtual uint32_t packetBufferSize() = 0;
};

}  // namespace Media

#endif
