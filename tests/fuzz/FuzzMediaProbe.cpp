#include "tests/fuzz/FuzzTargets.h"

#include "platform/chip/AnyVideoParser.h"
#include "platform/chip/AudioFrameHeader.h"
#include "platform/chip/H264Parser.h"
#include "platform/chip/MediaProbe.h"
#include "platform/chip/Mpeg2VideoParser.h"
#include "platform/chip/PesAssembler.h"
#include "platform/chip/PtsTracker.h"
#include "platform/chip/StartCodeScanner.h"

namespace {

// The pictures a parser gives out, summed up.
class Pictures : public AnyVideoParser::Output {
public:
    void picture(const DecodedPicture& picture) override {
        h = h * 31u + picture.info.width * 7u + picture.info.height + static_cast<unsigned>(picture.afd) +
            static_cast<unsigned>(picture.bytes);
    }
    void headerError() override { h = h * 31u + 1u; }
    void endOfStream() override { h = h * 31u + 2u; }
    unsigned h = 0;
};

// Hands every unit the scanner cuts to the parser.
class Units : public StartCodeScanner::Output {
public:
    Units(AnyVideoParser& parser, Pictures& pictures) : m_parser(parser), m_pictures(pictures) {}
    void unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position) override {
        m_parser.unit(head, headSize, size, position, m_pts, m_pictures);
    }

private:
    AnyVideoParser& m_parser;
    Pictures& m_pictures;
    PtsTracker m_pts;
};

unsigned video(AnyVideoParser& parser, const uint8_t* data, size_t size) {
    Pictures pictures;
    Units units(parser, pictures);
    StartCodeScanner scanner;
    // In two pieces, as a PES payload may cut the stream.
    size_t half = size / 2;
    scanner.data(data, static_cast<unsigned>(half), units);
    scanner.data(data + half, static_cast<unsigned>(size - half), units);
    scanner.flush(units);
    parser.flush(pictures);
    return pictures.h;
}

}  // namespace

// Input: a media file as the media player probes it (through libavformat), then the same bytes
// through the simulated chip's own readers: a PES packet header, the audio frame headers of each
// format at every offset of the first kilobyte, and MPEG-2 and H.264 video elementary streams cut
// at their start codes.
unsigned fuzzMediaProbe(const uint8_t* data, size_t size) {
    unsigned h = 0;
    MediaStream stream;
    if (MediaProbe::probeMemory(data, size, "fuzz", &stream)) h = h * 31u + stream.container + static_cast<unsigned>(stream.durationMs);

    PesAssembler::Pes pes;
    if (PesAssembler::parse(data, static_cast<unsigned>(size), &pes)) h = h * 31u + pes.payloadSize + static_cast<unsigned>(pes.pts);

    AudioFrameHeader::LatmConfig config = AudioFrameHeader::LatmConfig();
    for (int format = AudioFrameHeader::FORMAT_MPEG; format <= AudioFrameHeader::FORMAT_LOAS; ++format) {
        for (size_t at = 0; at < size && at < 1024; ++at) {
            AudioFrameHeader::Info info = AudioFrameHeader::Info();
            AudioFrameHeader::Result result = AudioFrameHeader::parse(static_cast<AudioFrameHeader::Format>(format), data + at,
                                                                      static_cast<unsigned>(size - at), &info, &config);
            if (result == AudioFrameHeader::OK) h = h * 31u + info.length + info.sampleRate + info.channels;
        }
    }

    Mpeg2VideoParser mpeg2;
    H264Parser h264;
    h = h * 31u + video(mpeg2, data, size);
    h = h * 31u + video(h264, data, size);
    return h;
}
