/*
 * Turns picture sizes, conversion numbers and WSS codes into window pairs, ratios and regions by
 * fixed tables and integer arithmetic, with no state kept between calls. Ratios above 1 crop the
 * input window and ratios below 1 shrink the output window, as the ratio constructor of
 * VideoWindowPair applies them. The display scaling step also rewrites the signalling, so a caller
 * that needs the original WSS code must read it first.
 */
#include "slx/av/VideoScalingManager.h"

namespace {

// Result of display scaling: 0 none, 1 pillarbox (horizontal 3/4), 2 crop (vertical 4/3), 3
// horizontal 7/8 with vertical 7/6.
unsigned displayScalingResult(DisplayScalingConversionMode mode, ZAZ_WSS_AspectRatioCode wss) {
    static const ZAZ_WSS_AspectRatioCode kCodes[7] = {1, 2, 4, 8, 11, 13, 14};
    static const unsigned kResults[5][7] = {
        {3, 1, 1, 1, 2, 2, 1},
        {3, 3, 3, 3, 2, 2, 3},
        {2, 2, 2, 2, 2, 2, 2},
        {3, 3, 2, 1, 2, 2, 3},
        {0, 0, 0, 0, 2, 2, 0},
    };
    // Mode 3 crops for every code except 7, even for codes the table lacks, where the other modes
    // give 0.
    if (mode == 3) return wss == ZAZ_WSS_16_9_full_format_anamorphic ? 0 : 2;
    if (mode < 1 || mode > 5) return 0;
    // Mode 1 with code 11 matches the fifth column of the first row and gives 2, a crop.
    for (unsigned i = 0; i < 7; ++i) {
        if (kCodes[i] == wss) return kResults[mode - 1][i];
    }
    return 0;
}

}  // namespace

void VideoScalingManager::getETR154Windows(unsigned width, unsigned height, VideoWindowPair* pair, ZAZ_DisplayWindow* frame) {
    if (pair == nullptr || frame == nullptr) return;
    unsigned frameWidth = 720, frameHeight = 576;
    if (height > 576) {
        frameWidth = height <= 720 ? 1280 : 1920;
        frameHeight = height <= 720 ? 720 : 1080;
    }
    *frame = ZAZ_DisplayWindow{0, 0, static_cast<int>(frameWidth), static_cast<int>(frameHeight)};

    unsigned inWidth = frameWidth, outWidth = frameWidth;
    int outX = 0;
    if (width != 0) {
        unsigned w = width;
        unsigned e;
        // The first matching limit wins, so small widths grow by the same factor whatever the
        // frame: 352 becomes 704 in all three. In the 720 frame 544 becomes 725, slightly wider
        // than the frame.
        if (w <= 176) e = 4 * w;
        else if (w <= 352) e = 2 * w;
        else if (w <= 480) e = 3 * w / 2;
        else if (w <= 544) e = 4 * w / 3;
        else if (frameHeight == 576) e = w;
        else if (w <= 640) e = 2 * w;
        else if (w <= 960) e = height <= 720 ? 4 * w / 3 : 2 * w;
        else if (w <= 1280) e = height <= 720 ? w : 3 * w / 2;
        else if (w <= 1440) e = 4 * w / 3;
        else e = w;
        inWidth = w;
        outWidth = e;
        // The subtraction is signed because the result can be negative: 725 columns in 720 start
        // at -2, while 704 start at 8.
        outX = (static_cast<int>(frameWidth) - static_cast<int>(e)) / 2;
    }
    unsigned inHeight = frameHeight, outHeight = frameHeight;
    int outY = 0;
    // 1088 lines are 1080 rounded up to whole 16-line macroblocks, so the last eight lines are
    // left out of the input.
    if (height == 1088) {
        inHeight = 1080;
        outHeight = 1080;
    } else if (height != 0) {
        unsigned e = height <= 144 ? 4 * height : height <= 288 ? 2 * height : height;
        inHeight = height;
        outHeight = e;
        outY = (static_cast<int>(frameHeight) - static_cast<int>(e)) / 2;
    }
    *pair = VideoWindowPair(0, 0, static_cast<int>(inWidth), static_cast<int>(inHeight), outX, outY, static_cast<int>(outWidth),
                            static_cast<int>(outHeight));
}

void VideoScalingManager::getDfcScaling(Ratio& horizontal, Ratio& vertical, DecoderFormatConversion dfc) {
    static const Ratio kRatios[11][2] = {
        {Ratio(1, 1), Ratio(1, 1)},    {Ratio(4, 3), Ratio(4, 3)}, {Ratio(8, 7), Ratio(8, 7)}, {Ratio(1, 1), Ratio(4, 3)},
        {Ratio(8, 7), Ratio(6, 7)},    {Ratio(1, 1), Ratio(3, 4)}, {Ratio(4, 3), Ratio(1, 1)}, {Ratio(3, 4), Ratio(1, 1)},
        {Ratio(1, 1), Ratio(6, 7)},    {Ratio(1, 1), Ratio(1600, 1989)}, {Ratio(1, 1), Ratio(400, 663)},
    };
    // A conversion above 10 falls back to entry 0, which scales nothing.
    unsigned index = dfc <= 10 ? dfc : 0;
    horizontal = kRatios[index][0];
    vertical = kRatios[index][1];
}

void VideoScalingManager::getDFCWindows(DecoderFormatConversion dfc, VideoWindowPair& pair) {
    if (dfc == 0) return;
    Ratio h, v;
    getDfcScaling(h, v, dfc);
    // Only the input size survives from the old pair; its positions and output window are dropped.
    // DFC 3 on 720x576 reads 432 rows from row 72 and spreads them over all 576.
    pair = VideoWindowPair(h, v, static_cast<unsigned>(pair.inputWindow().width), static_cast<unsigned>(pair.inputWindow().height));
}

bool VideoScalingManager::getDisplayScaling(Ratio& horizontal, Ratio& vertical, const VideoDecoderConversionAndSignalling& signalling,
                                            DisplayScalingConversionMode mode) {
    switch (displayScalingResult(mode, signalling.wssAspectRatio)) {
    case 1:
        horizontal = Ratio(3, 4);
        vertical = Ratio(1, 1);
        return true;
    case 2:
        horizontal = Ratio(1, 1);
        vertical = Ratio(4, 3);
        return true;
    case 3:
        horizontal = Ratio(7, 8);
        vertical = Ratio(7, 6);
        return true;
    default:
        return false;
    }
}

void VideoScalingManager::getDisplayScalingWindowsAndSignalling(DisplayScalingConversionMode mode, VideoWindowPair& pair,
                                                                VideoDecoderConversionAndSignalling& signalling) {
    if (signalling.scartAspectRatio != SCART_CODE_4_3) return;
    Ratio h, v;
    if (getDisplayScaling(h, v, signalling, mode)) {
        pair = VideoWindowPair(h, v, static_cast<unsigned>(pair.inputWindow().width), static_cast<unsigned>(pair.outputWindow().height));
    }
    // Written even when no scaling was found, and only after getDisplayScaling has read the old
    // WSS code.
    signalling.wssAspectRatio = ZAZ_WSS_16_9_full_format_anamorphic;
    signalling.scartAspectRatio = SCART_CODE_16_9;
}

// The values run first row, first column, end row, end column: code 11 keeps rows 72 to 504, which
// is 432 of the 576.
URect VideoScalingManager::getActiveVideoRegion(ZAZ_WSS_AspectRatioCode code) {
    switch (code) {
    case 1:
    case 14: return URect(41, 0, 534, 720);
    case 2: return URect(0, 0, 494, 720);
    case 4: return URect(0, 0, 432, 720);
    case 11: return URect(72, 0, 504, 720);
    case 13: return URect(125, 0, 451, 720);
    default: return URect(0, 0, 576, 720);
    }
}
