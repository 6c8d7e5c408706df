/*
 * Turns frame rates into the chip's codes and back through one shared table, and compares two
 * stream descriptions field by field.
 */
#include "platform/chip/VideoStreamInfo.h"

#include <cmath>

namespace {

// Indexed by VideoFrameRate code, so the order must follow the enum; entry 0 is the unknown rate.
const double kRates[] = {0, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60, 15000.0 / 1001, 7500.0 / 1001};

}  // namespace

bool VideoStreamInfo::sameFormat(const VideoStreamInfo& o) const {
    return codec == o.codec && width == o.width && height == o.height && aspectRatio == o.aspectRatio &&
           sampleAspectX == o.sampleAspectX && sampleAspectY == o.sampleAspectY && frameRate == o.frameRate &&
           interlaced == o.interlaced;
}

unsigned videoFrameRateCode(double fps) {
    unsigned best = VIDEO_FRAME_RATE_UNKNOWN;
    double bestError = 0.0005;  // relative: 24 and 23.976 are 0.1 % apart
    // Starts at 1 because entry 0 would divide by zero. For 23.98 the error is about 0.00017
    // against code 1 and 0.00083 against code 2, so 1 wins.
    for (unsigned code = 1; code < sizeof kRates / sizeof kRates[0]; ++code) {
        double error = std::fabs(fps - kRates[code]) / kRates[code];
        if (error < bestError) {
            best = code;
            bestError = error;
        }
    }
    return best;
}

double videoFramesPerSecond(unsigned code) { return code < sizeof kRates / sizeof kRates[0] ? kRates[code] : 0; }
