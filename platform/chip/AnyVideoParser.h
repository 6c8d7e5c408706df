// AnyVideoParser: the header reading of one video codec inside a decoder. It takes the units the
// start-code scanner cuts (MPEG-1/2 start codes or H.264 NAL units) and gives out each picture
// once it is complete, with the stream format its headers give, its timestamp and its active
// format description (AFD). A header that is wrong or cut short is counted as an error and read
// no further than its bytes.
#ifndef PLATFORM_CHIP_ANYVIDEOPARSER_H
#define PLATFORM_CHIP_ANYVIDEOPARSER_H

#include "platform/chip/PtsTracker.h"
#include "platform/chip/VideoStreamInfo.h"

#include <cstdint>

// One picture (a frame, or a pair of fields) as a parser finishes it.
struct DecodedPicture {
    VideoStreamInfo info;
    bool hasPts;
    uint64_t pts;
    int afd;         // the active format (0 to 15) the picture carries; -1 when it carries none
    uint64_t bytes;  // its coded size
};

class AnyVideoParser {
public:
    class Output {
    public:
        virtual void picture(const DecodedPicture& picture) = 0;
        virtual void headerError() = 0;
        // The chip's end-of-stream marker: no more pictures follow.
        virtual void endOfStream() = 0;

    protected:
        ~Output() = default;
    };

    virtual ~AnyVideoParser() = default;

    // One unit (see StartCodeScanner::Output); pictures take their timestamps from pts.
    virtual void unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts,
                      Output& output) = 0;
    // Finishes the open picture (the end of the data).
    virtual void flush(Output& output) = 0;
    virtual void reset() = 0;

    // The payload of the PES packet (stream id 0xE0, no timestamp) that tells a video decoder the
    // stream has ended, as a still-picture feeder sends it after the picture.
    static const uint8_t* endOfStreamMarker(unsigned* size);
    // Whether a PES payload is that marker.
    static bool isEndOfStreamMarker(const uint8_t* payload, unsigned size);
    // Whether a unit of an elementary stream is a whole PES packet carrying the marker (a feeder
    // writes it into an elementary stream as it is).
    static bool isEmbeddedEndOfStream(const uint8_t* head, unsigned headSize);
};

#endif
