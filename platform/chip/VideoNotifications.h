// VideoNotifications: the notifications of the video decoder (and of the decoding engine inside
// it or a primer), each posted to the chip's notifier thread when it happens.
#ifndef PLATFORM_CHIP_VIDEONOTIFICATIONS_H
#define PLATFORM_CHIP_VIDEONOTIFICATIONS_H

#include "platform/chip/ChipNotifier.h"

struct VideoNotifications {
    ChipCallback sourceChanged;   // the stream's format is known or has changed
    ChipCallback ptsError;        // a picture's timestamp lies far from the clock
    ChipCallback firstPts;        // the first picture with a timestamp is decoded
    ChipCallback firstPtsPassed;  // the first picture is presented against the clock
    ChipCallback fifoEmpty;       // every picture received has been presented
    ChipCallback afdChanged;      // the active format description has changed
    ChipCallback decodeError;     // a header was wrong
};

#endif
