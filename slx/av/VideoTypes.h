// The numbers of the video path shared by the video interface, scaling and the observers: the
// decoded stream's aspect ratio and Active Format Description, the decoder format conversion, the
// WSS aspect-ratio codes (four-bit codes of EN 300 294), the WSS subtitle bits and the output
// encoding mode of the porting layer's video module.
#ifndef SLX_AV_VIDEOTYPES_H
#define SLX_AV_VIDEOTYPES_H

#include <cstdint>

// -1 none, 1 square pixels, 2 4:3, 3 16:9, 4 2.21:1.
enum ZAZ_VideoAspectRatio : int {
    ZAZ_VIDEO_ASPECT_NONE = -1,
    ZAZ_VIDEO_ASPECT_SQUARE = 1,
    ZAZ_VIDEO_ASPECT_4_3 = 2,
    ZAZ_VIDEO_ASPECT_16_9 = 3,
    ZAZ_VIDEO_ASPECT_221_1 = 4
};
// -1 none, else the four-bit AFD code.
enum ZAZ_VideoAFD : int { ZAZ_VIDEO_AFD_NONE = -1 };

// Decoder format conversion, 0 (none) to 10.
typedef unsigned DecoderFormatConversion;

typedef uint32_t ZAZ_WSS_AspectRatioCode;
enum : ZAZ_WSS_AspectRatioCode {
    ZAZ_WSS_14_9_letterbox_centre = 1,
    ZAZ_WSS_14_9_letterbox_top = 2,
    ZAZ_WSS_16_9_letterbox_top = 4,
    ZAZ_WSS_16_9_full_format_anamorphic = 7,
    ZAZ_WSS_4_3_full_format = 8,
    ZAZ_WSS_16_9_letterbox_centre = 11,
    ZAZ_WSS_gt_16_9_letterbox_centre = 13,
    ZAZ_WSS_14_9_full_format_centre = 14
};

// 0 no subtitles, 1 inside the active picture, 2 outside it.
typedef uint32_t ZAZ_WSS_Subtitles;

// SCART aspect codes of the output signalling (the voltage class of pin 8).
enum : unsigned { SCART_CODE_16_9 = 6, SCART_CODE_4_3 = 12 };

#endif
