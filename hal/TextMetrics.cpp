/*
 * Converts font units to logical pixels and finds tab stops, in integer arithmetic with the
 * products widened to long long before they are divided.
 */
#include "hal/TextMetrics.h"

#include "hal/AnyBitmapFont.h"
#include "hal/TextArithmetic.h"
#include "hal/TextControls.h"

namespace hal {

int getLogicalLengthInPixels(int width, int count, const AnyBitmapFont& font, const TextControls& controls) {
    int resolution = font.getMetricsResolution();
    Ratio aspect = font.pixelAspectRatio();
    if (resolution <= 0 || aspect.numerator() == 0) return 0;
    long long gaps = count > 1 ? count - 1 : 0;
    long long s = divideAwayFromZero((long long)controls.charSpacing() * gaps, 256);
    long long q = divideAwayFromZero((long long)width * font.getPointSize(), resolution);
    return int(divideAwayFromZero((long long)aspect.denominator() * (q + s), aspect.numerator()));
}

int advanceByTabs(int tabs, int x, int width) {
    if (tabs <= 0) return x;
    // Adding 44 rounds up: a block ending at 50 goes to 90 with one tab and to 135 with two, while
    // one ending at 45 stays at 45.
    return (tabs - 1 + (x + width + 44) / 45) * 45;
}

}  // namespace hal
