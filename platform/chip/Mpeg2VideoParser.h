// Mpeg2VideoParser: the headers of MPEG-1 and MPEG-2 video (ISO/IEC 11172-2, 13818-2): the
// sequence header and its extensions give size, aspect ratio, frame rate and scan; each picture
// header opens a picture, and its user data may carry an AFD (ATSC A/53 "DTG1"). Field pictures
// are paired into frames.
#ifndef PLATFORM_CHIP_MPEG2VIDEOPARSER_H
#define PLATFORM_CHIP_MPEG2VIDEOPARSER_H

#include "platform/chip/AnyVideoParser.h"

class Mpeg2VideoParser : public AnyVideoParser {
public:
    Mpeg2VideoParser();

    void unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position, PtsTracker& pts,
              Output& output) override;
    void flush(Output& output) override;
    void reset() override;

private:
    bool sequenceHeader(const uint8_t* head, unsigned headSize);
    bool extension(const uint8_t* head, unsigned headSize);
    void userData(const uint8_t* head, unsigned headSize);
    void finishPicture(Output& output);
    VideoStreamInfo currentInfo() const;

    // The sequence in force.
    bool m_haveSequence;
    bool m_mpeg2;  // a sequence extension followed the sequence header
    unsigned m_width;
    unsigned m_height;
    unsigned m_aspectCode;
    unsigned m_frameRateCode;
    unsigned m_rateExtensionN;
    unsigned m_rateExtensionD;
    bool m_progressiveSequence;

    // The open picture.
    bool m_pictureOpen;
    DecodedPicture m_picture;
    unsigned m_structure;  // 3 frame, 1 top field, 2 bottom field
    bool m_progressiveFrame;
    // The first field of a frame, kept until its second field completes it.
    bool m_haveFirstField;
    DecodedPicture m_firstField;
};

#endif
