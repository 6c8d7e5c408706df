// H264Parser: the headers of H.264 video (ITU-T H.264): the sequence parameter set and its VUI
// give size (after cropping), sample aspect ratio, frame rate and scan; the first slice of each
// picture opens it (the two fields of a frame make one picture); an SEI message of ITU-T T.35
// registered user data may carry an AFD (ATSC A/53 "DTG1").
#ifndef PLATFORM_CHIP_H264PARSER_H
#define PLATFORM_CHIP_H264PARSER_H

#include "platform/chip/NalVideoParser.h"

#include <cstdint>

class H264Parser : public NalVideoParser {
public:
    H264Parser();

    void unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts,
              Output& output) override;
    void reset() override;

private:
    enum { SPS_COUNT = 32, PPS_COUNT = 256 };

    struct Sps {
        bool valid;
        VideoStreamInfo info;
        bool frameMbsOnly;
        bool separateColourPlane;
        unsigned log2MaxFrameNum;
    };

    bool sequenceParameterSet(const uint8_t* head, unsigned headSize);
    bool slice(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts, Output& output);

    Sps m_sps[SPS_COUNT];
    int m_ppsSps[PPS_COUNT];  // the SPS of each PPS, -1 when unknown

    bool m_openIsField;
    bool m_openBottom;
    bool m_openHasSecondField;
    unsigned m_openFrameNum;
};

#endif
