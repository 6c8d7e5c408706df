/*
 * Forwards start, stop and PNG saving to the shared test screen, and calls the porting layer
 * itself only to build capability records and to position a plane.
 */
#include "tests/slx/av/support/OsdPlaneSupport.h"

#include "porting/media/zaz_osd.h"
#include "porting/media/zaz_osd_private.h"
#include "tests/support/OsdTestScreen.h"

#include <deque>
#include <mutex>

namespace osdplanes {

const ZAZ_OsdPlaneCapability& capability(unsigned count, unsigned format, unsigned width, unsigned height, unsigned purpose) {
    static std::mutex lock;
    // A deque leaves its elements in place when push_back grows it, so references returned earlier
    // stay valid; a vector could move them.
    static std::deque<ZAZ_OsdPlaneCapability> records;
    std::lock_guard<std::mutex> hold(lock);
    records.push_back(ZAZ_OsdPlaneCapability{count, format, width, height, purpose});
    return records.back();
}

void start() { osdscreen::start(); }

void stop() { osdscreen::stop(); }

bool showOneToOne(unsigned plane, unsigned width, unsigned height) {
    ZAZ_DisplayWindow window = {0, 0, width, height};
    return ZAZ_OsdPlanePosition(&osd_module().planes[plane], &window, &window) == 0;
}

bool savePng(const std::string& path) { return osdscreen::savePng(path); }

}  // namespace osdplanes
