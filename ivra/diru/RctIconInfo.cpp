#include "ivra/diru/RctIconInfo.h"

#include "utilities/QuoltTracer.h"

#include <cmath>
#include <cstdint>

static QuoltTracer s_tracer("slx/rcticoninfo", false);

namespace {

// Values of 2^31 and above keep their top bit.
unsigned toUnsigned(double value) { return unsigned(uint32_t(int64_t(value))); }

}  // namespace

bool convertCoordinates(IconCoordinateSystem system, unsigned screenWidth, unsigned screenHeight, unsigned x, unsigned y, unsigned& outX,
                        unsigned& outY) {
    double width = 0, height = 0;
    switch (system) {
        case ICON_720_576: width = 720, height = 576; break;
        case ICON_1280_720: width = 1280, height = 720; break;
        case ICON_1920_1080: width = 1920, height = 1080; break;
        default: return false;
    }
    double horizontal = double(screenWidth) / width;
    double vertical = double(screenHeight) / height;
    outX = toUnsigned(std::floor(double(x) * horizontal + 0.5));
    outY = toUnsigned(std::floor(double(y) * vertical + 0.5));
    return true;
}

const char* convertIconCoordinateSystemToStr(IconCoordinateSystem system) {
    switch (system) {
        case ICON_720_576: return "720 by 576";
        case ICON_1280_720: return "1280 by 720";
        case ICON_1920_1080: return "1920 by 1080";
        case ICON_UNDEFINED: return "(undefined)";
        default: return "(unknown)";
    }
}
