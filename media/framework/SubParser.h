// The parser of SUB subtitle files: SubViewer 1 ("[TITLE]" header, "[hh:mm:ss]" times), SubViewer
// 2 ("[INFORMATION]" header, "hh:mm:ss.cc,hh:mm:ss.cc" times) and DVD subtitle files ("{HEAD"
// header, "{T hh:mm:ss:cc" blocks closed by "}", with or without empty end blocks).
#ifndef MEDIA_FRAMEWORK_SUBPARSER_H
#define MEDIA_FRAMEWORK_SUBPARSER_H

#include "media/framework/TextSubtitleParser.h"

#include <vector>

namespace Media {

class SubParser : public TextSubtitleParser {
public:
    enum { BUFFER_SIZE = 1000, PACKET_MEMORY = 1024, LAST_BLOCK_MS = 5000 };
    enum Variant { UNDECIDED = 0, SUBVIEWER_1 = 1, SUBVIEWER_2 = 2, DVD_WITH_END = 3, DVD_BLOCKS = 4 };
    SubParser() : TextSubtitleParser(BUFFER_SIZE, PACKET_MEMORY) {}
    bool canParse(const char* mimeType, const uint8_t* header) override;
    AnyParser* clone(AnySource* source) override;
    AnyRawPacket* readPacket(AnyParseParams* params, AnyMemoryAllocator* allocator) override;
    // Starts again from the first entry: late subtitles are dropped by the renderer.
    bool seekTimeOffset(uint32_t ms) override;
    // The variant the header names (UNDECIDED for any other header).
    static Variant variantOf(const uint8_t* header, uint32_t length);
    Variant variant() const { return m_variant; }

private:
    bool skipHeader();
    bool readBlankLineEntry(uint32_t& start, uint32_t& end);
    bool readBlock(uint32_t& start, uint32_t& end);

    Variant m_variant = UNDECIDED;
    bool m_headerPending = true;
    std::vector<uint8_t> m_raw;
    std::vector<uint8_t> m_text;
};

}  // namespace Media

#endif
