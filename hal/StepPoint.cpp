#include "hal/StepPoint.h"

namespace hal {

void StepPoint::rotateToQuadrant(const StepPoint& source, int q) {
    switch (q) {
    case 0:
        x = source.x;
        y = -source.y;
        direction = Reverse(source.direction);
        break;
    case 1:
        x = -source.x;
        y = -source.y;
        direction = ReflectNS(source.direction);
        break;
    case 2:
        x = -source.x;
        y = source.y;
        direction = source.direction;
        break;
    case 3:
        x = source.x;
        y = source.y;
        direction = ReflectWE(source.direction);
        break;
    default: *this = source; break;
    }
}

}  // namespace hal
