// NalVideoParser: what the parsers of the NAL-unit codecs (H.264, HEVC) share: the open picture
// and the AFD waiting for the next one, the payload of a unit without its emulation prevention,
// the picture parameter set's two ids, the AFD of an SEI message, and the unit that is no NAL unit
// (the chip's end-of-stream marker, or an error).
#ifndef PLATFORM_CHIP_NALVIDEOPARSER_H
#define PLATFORM_CHIP_NALVIDEOPARSER_H

#include "platform/chip/AnyVideoParser.h"

#include <cstdint>
#include <vector>

class NalVideoParser : public AnyVideoParser {
public:
    void flush(Output& output) override { finishPicture(output); }

    // The AFD an SEI message payload (emulation prevention taken out) carries in ITU-T T.35
    // registered user data ("DTG1"); -1 when none.
    static int registeredAfd(const std::vector<uint8_t>& sei);

protected:
    // headerBytes: the size of the codec's NAL unit header (1 for H.264, 2 for HEVC).
    explicit NalVideoParser(unsigned headerBytes) : m_headerBytes(headerBytes) { resetPicture(); }
    ~NalVideoParser() override = default;

    void resetPicture();
    // The unit's bytes after its header, without emulation prevention.
    std::vector<uint8_t> payloadOf(const uint8_t* head, unsigned headSize) const;
    // A unit whose forbidden bit is set: the end-of-stream marker ends the stream, anything else
    // is a header error.
    void notANalUnit(const uint8_t* head, unsigned headSize, Output& output);
    // A picture parameter set: its SPS noted in ppsSps (ppsCount entries); false when an id is
    // out of range.
    bool pictureParameterSet(const uint8_t* head, unsigned headSize, int* ppsSps, unsigned ppsCount, unsigned spsCount) const;
    // A prefix SEI: its AFD waits for the next picture.
    void supplementalInformation(const uint8_t* head, unsigned headSize);
    // Opens a picture of that format at the unit (the one before is given out first).
    void openPicture(const VideoStreamInfo& info, uint64_t size, uint64_t position, PtsTracker& pts, Output& output);
    // A unit that belongs to the open picture.
    void addToPicture(uint64_t size) {
        if (m_pictureOpen) m_picture.bytes += size + 3;
    }
    void finishPicture(Output& output);

    bool m_pictureOpen;
    DecodedPicture m_picture;

private:
    const unsigned m_headerBytes;
    int m_pendingAfd;  // from an SEI, for the next picture
};

#endif
