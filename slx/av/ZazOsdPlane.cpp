#include "slx/av/ZazOsdPlane.h"

#include "porting/media/zaz_osd.h"
#include "slx/av/ZazOsdConversions.h"

namespace ZazOsdPlane {

unsigned planeCount(const ZAZ_OsdPlaneCapability& capability) { return capability.count; }
unsigned width(const ZAZ_OsdPlaneCapability& capability) { return capability.width; }
unsigned height(const ZAZ_OsdPlaneCapability& capability) { return capability.height; }
unsigned purpose(const ZAZ_OsdPlaneCapability& capability) { return capability.purpose; }

zaze::ColourModel colourModel(const ZAZ_OsdPlaneCapability& capability) {
    return ZazOsdConversions::zazeColourModel(capability.colourModel);
}

ZAZ_OsdPlaneRecord* open(unsigned plane, const ZAZ_OsdPlaneCapability& capability) {
    return ZAZ_OsdPlaneOpen(plane, capability.width, capability.height, capability.colourModel);
}

void close(ZAZ_OsdPlaneRecord* plane) {
    if (plane != nullptr) ZAZ_OsdPlaneClose(plane);
}

bool setVisible(ZAZ_OsdPlaneRecord* plane) { return ZAZ_OsdPlaneSetVisible(plane, 1) == 1; }

void* surface(ZAZ_OsdPlaneRecord* plane) { return ZAZ_OsdPlaneGetSurface(plane); }

bool update(ZAZ_OsdPlaneRecord* plane, const URect* rect) {
    if (rect == nullptr) return ZAZ_OsdUpdate(plane, nullptr) == 1;
    ZAZ_OsdRect area = ZazOsdConversions::zazRect(*rect);
    return ZAZ_OsdUpdate(plane, &area) == 1;
}

bool toFront(ZAZ_OsdPlaneRecord* plane) { return ZAZ_OsdPlaneToFront(plane) == 1; }

bool position(ZAZ_OsdPlaneRecord* plane, const int source[4], const int destination[4]) {
    auto window = [](const int w[4]) {
        auto clamp = [](int v) { return uint32_t(v > 0 ? v : 0); };
        return ZAZ_DisplayWindow{clamp(w[0]), clamp(w[1]), clamp(w[2]), clamp(w[3])};
    };
    ZAZ_DisplayWindow from = window(source), to = window(destination);
    return ZAZ_OsdPlanePosition(plane, &from, &to) == 0;
}

}  // namespace ZazOsdPlane
