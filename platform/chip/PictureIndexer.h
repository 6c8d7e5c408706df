// PictureIndexer: finds the units a record indexes in the transport packets of one PID: each PES
// start with a timestamp is an entry of the navigation index (NavigationIndex.h), at the offset
// of its packet in the recorded stream, with its time since the first entry (a timestamp that
// jumps back, or forward by more than a second, is a discontinuity: the time goes on by the last
// step before it). For a video PID a
// unit is a random-access point when its first packet carries an MPEG-2 sequence header, an H.264
// sequence parameter set or IDR picture, or the adaptation field's random-access indicator; every
// unit of another PID is one.
#ifndef PLATFORM_CHIP_PICTUREINDEXER_H
#define PLATFORM_CHIP_PICTUREINDEXER_H

#include "platform/chip/NavigationIndex.h"

#include <cstdint>

class PictureIndexer {
public:
    // video: the PID is a video stream of the codec (VideoCodec); otherwise an audio or other
    // stream.
    PictureIndexer(bool video, unsigned codec);

    // One packet of the PID at stream offset; true with the entry when a unit starts in it.
    bool packet(const uint8_t* packet, uint64_t offset, NavigationEntry* entry);
    // Forgets the timestamps (a new recording).
    void reset();

private:
    bool randomAccess(const uint8_t* packet, unsigned payload) const;

    const bool m_video;
    const unsigned m_codec;
    bool m_haveFirst;
    uint64_t m_lastTimestamp;
    int64_t m_elapsedTicks;  // unwrapped ticks since the first timestamp
    int64_t m_lastStep;      // the last step between units that was not a discontinuity
};

#endif
