// HevcParser: the headers of HEVC video (ITU-T H.265): the sequence parameter set gives the size
// (after the conformance window) and whether the source is interlaced; the first slice segment of
// each picture opens it; a prefix SEI message of ITU-T T.35 registered user data may carry an AFD
// (as in H.264). Pictures are taken as square-pixel frames: the sample aspect ratio and the frame
// rate live in the VUI, which is not read.
#ifndef PLATFORM_CHIP_HEVCPARSER_H
#define PLATFORM_CHIP_HEVCPARSER_H

#include "platform/chip/NalVideoParser.h"

#include <cstdint>

class HevcParser : public NalVideoParser {
public:
    HevcParser();

    void unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts,
              Output& output) override;
    void reset() override;

private:
    enum { SPS_COUNT = 16, PPS_COUNT = 64 };

    struct Sps {
        bool valid;
        VideoStreamInfo info;
    };

    bool sequenceParameterSet(const uint8_t* head, unsigned headSize);
    bool slice(unsigned type, const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts,
               Output& output);

    Sps m_sps[SPS_COUNT];
    int m_ppsSps[PPS_COUNT];  // the SPS of each PPS, -1 when unknown
};

#endif
