// SubtitleSegmentMessage: one segment as the PES parser hands it to the renderer: its type, its
// length and its body in the decoder's ring. A segment of type 0 carries the ring block of a
// segment the parser abandoned: the renderer only gives it back to the ring, in order.
#ifndef SLX_AV_SUBTITLE_SUBTITLESEGMENTMESSAGE_H
#define SLX_AV_SUBTITLE_SUBTITLESEGMENTMESSAGE_H

#include <cstdint>

struct SubtitleSegmentMessage {
    uint8_t type = 0;
    uint16_t length = 0;
    const uint8_t* body = nullptr;
};

#endif
