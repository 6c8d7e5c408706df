// The numbers of a video output's display settings. Their meaning is that of video scaling and of
// the porting layer's video module: TVAspectRatio 0 is a 4:3 screen and 1 a 16:9 screen;
// VideoConversion 1 is centre cut-out and 3 letterbox; a zoom mode of 1 is the one under which a
// new default zoom mode applies. A display window is the porting layer's window record (x, y,
// width, height).
#ifndef SLX_AV_VIDEODISPLAYTYPES_H
#define SLX_AV_VIDEODISPLAYTYPES_H

#include "porting/media/zaz_video.h"

#include <cstdint>

typedef unsigned TVAspectRatio;
typedef unsigned VideoDisplayFormat;
typedef unsigned VideoConversion;
typedef unsigned DisplayScalingConversionMode;
typedef uint32_t ZAZ_VideoTVZoomMode;
typedef ZAZ_VideoRect ZAZ_DisplayWindow;

enum : VideoConversion { VIDEO_CONVERSION_CENTRE_CUT_OUT = 1, VIDEO_CONVERSION_LETTERBOX = 3 };

inline bool sameWindow(const ZAZ_DisplayWindow& a, const ZAZ_DisplayWindow& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

#endif
