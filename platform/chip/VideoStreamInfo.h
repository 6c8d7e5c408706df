// VideoStreamInfo: what a video decoder learns of a stream from its headers, and the chip's codes
// for codecs, aspect ratios and frame rates.
#ifndef PLATFORM_CHIP_VIDEOSTREAMINFO_H
#define PLATFORM_CHIP_VIDEOSTREAMINFO_H

#include <cstdint>

// Video codecs of the decoders.
enum VideoCodec { VIDEO_CODEC_NONE = 0, VIDEO_CODEC_MPEG1 = 1, VIDEO_CODEC_MPEG2 = 2, VIDEO_CODEC_H264 = 3, VIDEO_CODEC_HEVC = 4 };

// Aspect ratio codes: square pixels and sample aspect ratio come with the sample aspect ratio.
enum VideoAspectRatio {
    VIDEO_ASPECT_UNKNOWN = 0,
    VIDEO_ASPECT_SQUARE_PIXEL = 1,
    VIDEO_ASPECT_4X3 = 2,
    VIDEO_ASPECT_16X9 = 3,
    VIDEO_ASPECT_221X1 = 4,
    VIDEO_ASPECT_15X9 = 5,
    VIDEO_ASPECT_SAR = 6
};

// Frame rate codes.
enum VideoFrameRate {
    VIDEO_FRAME_RATE_UNKNOWN = 0,
    VIDEO_FRAME_RATE_23_976 = 1,
    VIDEO_FRAME_RATE_24 = 2,
    VIDEO_FRAME_RATE_25 = 3,
    VIDEO_FRAME_RATE_29_97 = 4,
    VIDEO_FRAME_RATE_30 = 5,
    VIDEO_FRAME_RATE_50 = 6,
    VIDEO_FRAME_RATE_59_94 = 7,
    VIDEO_FRAME_RATE_60 = 8,
    VIDEO_FRAME_RATE_14_985 = 9,
    VIDEO_FRAME_RATE_7_493 = 10
};

struct VideoStreamInfo {
    unsigned codec;        // VideoCodec
    unsigned width;        // the picture as shown (after cropping)
    unsigned height;
    unsigned aspectRatio;  // VideoAspectRatio
    unsigned sampleAspectX;
    unsigned sampleAspectY;
    unsigned frameRate;    // VideoFrameRate
    bool interlaced;

    bool sameFormat(const VideoStreamInfo& other) const;
};

// The frame rate code nearest to a rate in frames per second; unknown when none is within 0.05 %.
unsigned videoFrameRateCode(double framesPerSecond);
// The frames per second of a code (0 for unknown).
double videoFramesPerSecond(unsigned frameRateCode);

#endif
