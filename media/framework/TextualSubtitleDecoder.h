// The decoder of text subtitle packets: the text, its presentation time and its duration, on a
// thread of its own ("ActiveSubtitleDecoder").
#ifndef MEDIA_FRAMEWORK_TEXTUALSUBTITLEDECODER_H
#define MEDIA_FRAMEWORK_TEXTUALSUBTITLEDECODER_H

#include "media/framework/AnyDecoder.h"
#include "media/framework/AnyRawPacket.h"

namespace Media {

// A view of one subtitle: it does not own the text, and destroying it frees nothing.
class DecodedSubtitlePacket : public AnyDecodedPacket {
public:
    struct Details {
        const uint8_t* text = nullptr;
        uint32_t length = 0;
        uint32_t presentationTime = NO_TIME;
        uint32_t duration = 0;
    };
    int streamType() override { return STREAM_SUBTITLE; }
    uint32_t presentationTime() override { return m_details.presentationTime; }
    // A packet with an empty text has a null body and so counts as having nothing to render.
    bool hasRenderableData() override { return m_details.text != nullptr; }
    Details& details() { return m_details; }

private:
    Details m_details;
};

// Needs no state between packets, which is why reset has nothing to do and clone returns a fresh
// decoder instead of copying this one.
class TextualSubtitleDecoder : public AnyDecoder {
public:
    enum { PRIORITY = 2, QUEUE_BYTES = 16384, STACK_SIZE = 8192 };
    bool canDecode(AnyRawPacket* packet) override;
    AnyDecoder* clone() override { return new TextualSubtitleDecoder(); }
    AnyDecodedPacket* decodePacket(AnyRawPacket* packet) override;
    // One raw packet gives exactly one decoded packet, so there is never a further one to fetch.
    AnyDecodedPacket* getNextDecodedPacket() override { return nullptr; }
    bool reset() override { return true; }
    AnyRenderer* embeddedRenderer(int) override { return nullptr; }
    bool isEmbeddedDecoder() override { return false; }
    bool getThreadDetails(ThreadDetails& details) override;

private:
    // The one result object, reused for each packet: the pointer decodePacket returns shows the
    // new subtitle after the next call, so the earlier one must be finished with by then.
    DecodedSubtitlePacket m_decoded;
};

}  // namespace Media

#endif
