// A subtitle text with its start and end time, as the SRT and SUB parsers cut it from a file:
// the record and its text live in packet memory.
#ifndef MEDIA_FRAMEWORK_TEXTSUBTITLEPACKET_H
#define MEDIA_FRAMEWORK_TEXTSUBTITLEPACKET_H

#include "media/framework/AnyMemoryAllocator.h"
#include "media/framework/AnyRawPacket.h"

#include <cstdint>
#include <new>

namespace Media {

enum { CODEC_TEXT_SUBTITLE = 7, CONTAINER_NONE = 0 };

class TextSubtitlePacket : public AnyRawPacket {
public:
    AnyRawPacket* clone(AnyMemoryAllocator* allocator) override;
    const uint8_t* body() override { return m_body; }
    uint32_t size() override { return m_length; }
    int streamType() override { return STREAM_SUBTITLE; }
    bool isKey() override { return true; }
    int codec() override { return CODEC_TEXT_SUBTITLE; }
    int container() override { return CONTAINER_NONE; }
    // The end time.
    uint32_t decodeTime() override { return m_end; }
    uint32_t presentationTime() override { return m_start; }
    int streamIndex() override { return 0; }
    bool hasDiscontinuity() override { return false; }
    int64_t position() override { return -1; }
    const void* decodeParams() override { return nullptr; }
    // The end time moves by the same amount: the packet keeps its duration.
    void setPresentationTime(uint32_t ms) override {
        m_end = m_end + (ms - m_start);
        m_start = ms;
    }
    AnyMemoryAllocator* allocator() override { return m_allocator; }
    AnyRawPacket*& link() override { return m_link; }
    void release() override;

    // A packet of the text (copied into the allocator) from start to end; null when it does not
    // fit. An empty text gives a packet of size 0, which is never queued.
    template <typename Packet>
    static Packet* make(AnyMemoryAllocator* allocator, const uint8_t* text, uint32_t length, uint32_t start, uint32_t end);

protected:
    TextSubtitlePacket() = default;
    ~TextSubtitlePacket() override = default;
    virtual uint32_t recordSize() const = 0;
    virtual TextSubtitlePacket* construct(void* memory) const = 0;
    bool fill(AnyMemoryAllocator* allocator, const uint8_t* text, uint32_t length, uint32_t start, uint32_t end);

private:
    AnyMemoryAllocator* m_allocator = nullptr;
    AnyRawPacket* m_link = nullptr;
    uint8_t* m_body = nullptr;
    uint32_t m_length = 0;
    uint32_t m_bodySize = 0;
    uint32_t m_start = NO_TIME;
    uint32_t m_end = NO_TIME;
};

class SrtPacket : public TextSubtitlePacket {
protected:
    uint32_t recordSize() const override { return sizeof(SrtPacket); }
    TextSubtitlePacket* construct(void* memory) const override { return new (memory) SrtPacket(); }
};

class SubPacket : public TextSubtitlePacket {
protected:
    uint32_t recordSize() const override { return sizeof(SubPacket); }
    TextSubtitlePacket* construct(void* memory) const override { return new (memory) SubPacket(); }
};

template <typename Packet>
Packet* TextSubtitlePacket::make(AnyMemoryAllocator* allocator, const uint8_t* text, uint32_t length, uint32_t start, uint32_t end) {
    if (allocator == nullptr) return nullptr;
    void* record = allocator->alloc(sizeof(Packet));
    if (record == nullptr) return nullptr;
    Packet* packet = new (record) Packet();
    if (!packet->fill(allocator, text, length, start, end)) {
        packet->~Packet();
        allocator->free(record, sizeof(Packet));
        return nullptr;
    }
    return packet;
}

}  // namespace Media

#endif
