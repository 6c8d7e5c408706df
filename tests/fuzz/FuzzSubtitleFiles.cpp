// The external subtitle file targets: the bytes as a file in memory, claimed (or not) by the
// parser's header check, then every entry read into packet memory and a few time seeks made, as
// a data path does with a file beside a film.
#include "tests/fuzz/FuzzTargets.h"

#include "media/framework/AnySource.h"
#include "media/framework/DataPathParseParams.h"
#include "media/framework/SrtParser.h"
#include "media/framework/SubParser.h"
#include "media/framework/TempAllocator.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Keeps m_at between 0 and the size of m_bytes: read advances by no more than what is left, and
// seek refuses positions beyond the end. The subtraction in read depends on this, as it would wrap
// otherwise.
class BytesSource : public Media::AnySource {
public:
    BytesSource(const uint8_t* data, size_t size) : m_bytes(data, data + size) {}
    bool canRead(const char*) override { return true; }
    AnySource* clone(const char*) override { return nullptr; }
    uint32_t read(uint8_t* buffer, uint32_t length) override {
        // With 10 bytes and m_at at 8, a read of 4 returns 2 and the next returns 0, which marks
        // the end.
        size_t n = std::min<size_t>(length, m_bytes.size() - m_at);
        if (n > 0) std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return static_cast<uint32_t>(n);
    }
    bool tell(uint32_t& high, uint32_t& low) override {
        high = 0;
        low = static_cast<uint32_t>(m_at);
        return true;
    }
    bool seek(uint32_t high, uint32_t low, int mode) override {
        // Only absolute positions are taken. One equal to the size is allowed and makes the next
        // read return 0.
        if (high != 0 || mode != FROM_START || low > m_bytes.size()) return false;
        m_at = low;
        return true;
    }
    bool size(uint32_t& high, uint32_t& low) override {
        high = 0;
        low = static_cast<uint32_t>(m_bytes.size());
        return true;
    }
    const char* mimeType() override { return "srt"; }
    const char* filespec() override { return "0,a:/fuzz.srt"; }
    bool isStreamed() override { return false; }
    bool isCached() override { return false; }
    bool getCachedRange(CachedRange&) override { return false; }
    Media::AnyParser* embeddedParser() override { return nullptr; }
    int getSourceType() override { return 0; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_at = 0;
};

// The prototype only checks the header and makes the clone that does the reading. The clone is
// deleted before source, which it was given, goes out of scope.
unsigned readFile(Media::AnyParser& prototype, const uint8_t* data, size_t size, bool needsClaim) {
    if (size > (1u << 20)) return 0;
    // Zero-filled to the full header size, so canParse gets a whole header even from a shorter
    // input.
    std::vector<uint8_t> header(Media::PARSER_HEADER_SIZE, 0);
    std::memcpy(header.data(), data, std::min<size_t>(size, header.size()));
    bool claimed = prototype.canParse("srt", header.data());
    if (needsClaim && !claimed) return 0;
    BytesSource source(data, size);
    Media::AnyParser* parser = prototype.clone(&source);
    if (parser == nullptr) return 0;
    Media::DataPathParseParams params;
    params.initialise();
    params.setIndexForType(Media::STREAM_SUBTITLE, 0);
    Media::TempAllocator arena;
    arena.init(parser->packetBufferSize());
    unsigned packets = 0;
    unsigned sum = 0;
    for (int round = 0; round < 3; ++round) {
        // Ends a round if the parser keeps returning packets; normally the null packet at the end
        // does.
        for (unsigned i = 0; i < 20000; ++i) {
            Media::AnyRawPacket* packet = parser->readPacket(&params, &arena);
            if (packet == nullptr) break;
            ++packets;
            for (uint32_t k = 0; k < packet->size(); ++k) sum += packet->body()[k];
            sum += packet->presentationTime() + packet->decodeTime();
            Media::deleteRawPacket(packet);
        }
        // A seek to the start, to a time within the file and beyond it.
        const uint32_t targets[] = {0, 61000, 0xFFFFFFF0u};
        // Rounds two and three read from where the seeks to 0 and 61000 lead; the last seek has no
        // reads after it.
        parser->seeker()->seekTimeOffset(targets[round]);
    }
    delete parser;
    // The lowest bit of sum keeps the byte reads in use: 5 packets with an odd sum return 6.
    return packets + (sum & 1u);
}

}  // namespace

// An input refused by the header check ends there, so only claimed files reach the reading loop.
unsigned fuzzSrtFile(const uint8_t* data, size_t size) {
    Media::SrtParser prototype;
    return readFile(prototype, data, size, true);
}

// The header check still runs, but its refusal doesn't stop the reading.
unsigned fuzzSubFile(const uint8_t* data, size_t size) {
    Media::SubParser prototype;
    return readFile(prototype, data, size, false);
}
