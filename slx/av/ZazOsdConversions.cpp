#include "slx/av/ZazOsdConversions.h"

namespace ZazOsdConversions {

static_assert(sizeof(zaze::Colour) == sizeof(ZAZ_Colour), "palette entries are four bytes A, R, G, B");

ZAZ_OsdRect zazRect(const URect& rect) {
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    return ZAZ_OsdRect{rect.left, rect.top, uint32_t(width > 0 ? width : 0), uint32_t(height > 0 ? height : 0)};
}

ZAZ_OsdColourModel zazColourModel(const zaze::ColourModel& model) {
    switch (model.model()) {
        case zaze::ColourModel::CLUT8: return ZAZ_OSD_CLUT8;
        case zaze::ColourModel::ARGB4444: return ZAZ_OSD_ARGB4444;
        default: return ZAZ_OSD_ARGB8888;
    }
}

zaze::ColourModel zazeColourModel(ZAZ_OsdColourModel model) {
    if (model == ZAZ_OSD_ARGB4444) return zaze::ColourModel::ARGB4444;
    if (model == ZAZ_OSD_ARGB8888) return zaze::ColourModel::ARGB8888;
    return zaze::ColourModel::CLUT8;
}

int zazRotation(zaze::Rotation rotation) {
    int value = static_cast<int>(rotation);
    return value >= 1 && value <= 3 ? value : 0;
}

const ZAZ_Colour* zazPalette(const zaze::Colour* colours) { return reinterpret_cast<const ZAZ_Colour*>(colours); }

const zaze::Colour* zazePalette(const ZAZ_Colour* colours) { return reinterpret_cast<const zaze::Colour*>(colours); }

}  // namespace ZazOsdConversions
