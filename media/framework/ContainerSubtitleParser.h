// The parser of a film's own subtitle tracks (Matroska and MP4 files): libavformat reads the file
// through the data path's source, and libavcodec decodes the packets of the chosen track (its
// number among the file's subtitle tracks, the parse parameters' subtitle index) into texts with
// their start and end, as the SRT parser gives them. Text tracks only (SubRip, ASS/SSA, WebVTT,
// MP4 timed text): a picture track (DVD, Blu-ray, DVB subtitles) gives no lines.
#ifndef MEDIA_FRAMEWORK_CONTAINERSUBTITLEPARSER_H
#define MEDIA_FRAMEWORK_CONTAINERSUBTITLEPARSER_H

#include "media/framework/AnyParser.h"

#include <cstdint>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

namespace Media {

class ContainerSubtitleParser : public AnyParser, public AnySeeker {
public:
    enum { PACKET_MEMORY = 8192, IO_BUFFER_SIZE = 32768 };
    // A prototype (no source).
    ContainerSubtitleParser() = default;
    ~ContainerSubtitleParser() override;

    bool canParse(const char* mimeType, const uint8_t* header) override;
    AnyParser* clone(AnySource* source) override;
    AnyRawPacket* readPacket(AnyParseParams* params, AnyMemoryAllocator* allocator) override;
    AnySeeker* seeker() override { return this; }
    AnyDecoder* embeddedDecoder(int) override { return nullptr; }
    bool isEmbeddedParser() override { return false; }
    ZAZ_MediaPlayerFileDetails* getFileDetails(bool) override { return nullptr; }
    void byteOffsetChanged(uint32_t, uint32_t, bool) override {}
    uint32_t packetBufferSize() override { return PACKET_MEMORY; }

    int seekCapability() override { return CAN_SEEK_TIME; }
    bool seekTimeOffset(uint32_t ms) override;
    bool seekNextKeyFrame(bool) override { return false; }

    // The text of one decoded subtitle rectangle: an ASS event's text field (after its eight
    // leading fields) with its override blocks "{...}" dropped and "\N" / "\n" as line breaks,
    // "\h" as a space; a plain text as it is.
    static std::string eventText(const char* ass, bool isAss);

private:
    bool open(AnySource* source);
    void close();
    // The decoder of the file's subtitle track of that number; false when there is none or it
    // cannot be opened (a picture track among them).
    bool choose(int number);

    AnySource* m_source = nullptr;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    // The stream indexes of the file's subtitle tracks in their order.
    std::vector<int> m_tracks;
    int m_chosen = -1;
    int m_stream = -1;
    // A decoded line the packet memory had no room for yet: given first next time.
    bool m_pending = false;
    std::string m_pendingText;
    uint32_t m_pendingStart = 0, m_pendingEnd = 0;
};

}  // namespace Media

#endif
