// What the SRT and SUB parsers share: a source read through a buffer, time seeks and key-frame
// steps (every entry is a key), no embedded decoder, no file details, no byte positions.
#ifndef MEDIA_FRAMEWORK_TEXTSUBTITLEPARSER_H
#define MEDIA_FRAMEWORK_TEXTSUBTITLEPARSER_H

#include "media/framework/AnyParser.h"
#include "media/framework/AnyRawPacket.h"
#include "media/framework/SubtitleFileBuffer.h"

namespace Media {

class TextSubtitleParser : public AnyParser, public AnySeeker {
public:
    AnySeeker* seeker() override { return this; }
    AnyDecoder* embeddedDecoder(int) override { return nullptr; }
    bool isEmbeddedParser() override { return false; }
    ZAZ_MediaPlayerFileDetails* getFileDetails(bool) override { return nullptr; }
    void byteOffsetChanged(uint32_t, uint32_t, bool) override {}
    uint32_t packetBufferSize() override { return m_packetMemory; }
    int seekCapability() override { return CAN_SEEK_TIME | CAN_STEP_KEY_FRAMES; }
    bool seekNextKeyFrame(bool) override { return true; }

protected:
    TextSubtitleParser(uint32_t bufferSize, uint32_t packetMemory) : m_buffer(bufferSize), m_packetMemory(packetMemory) {}
    // Binds a new parser to the source rewound to its start; false when that fails.
    bool bind(AnySource* source);

    AnySource* m_source = nullptr;
    SubtitleFileBuffer m_buffer;

private:
    uint32_t m_packetMemory;
};

}  // namespace Media

#endif
