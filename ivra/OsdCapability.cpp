#include "ivra/OsdCapability.h"

#include "porting/media/zaz_osd.h"

bool queryOsdCapability(ZAZ_OsdCapability* capability) { return ZAZ_OsdGetCapability(capability) == 1; }

bool queryOsdPlaneRecords(std::vector<OsdPlaneRecord>& planes) {
    planes.clear();
    ZAZ_OsdCapability capability = {};
    if (!queryOsdCapability(&capability) || capability.planes == nullptr) return false;
    for (uint32_t i = 0; i < capability.modes; ++i) {
        const ZAZ_OsdPlaneCapability& plane = capability.planes[i];
        planes.push_back(OsdPlaneRecord{{plane.count, plane.colourModel, plane.width, plane.height, plane.purpose}});
    }
    return true;
}

const ZAZ_OsdPlaneCapability* queryOsdPlaneCapability(unsigned index) {
    ZAZ_OsdCapability capability = {};
    if (!queryOsdCapability(&capability) || capability.planes == nullptr || index >= capability.modes) return nullptr;
    return &capability.planes[index];
}
