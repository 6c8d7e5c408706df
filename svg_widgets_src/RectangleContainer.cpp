/*
 * Lookups run through the rectangles in the order they were added and report the result to one
 * observer shared by all containers.
 */
#include "svg_widgets_src/RectangleContainer.h"

#include <atomic>

namespace {
std::atomic<RectangleLookupObserver*> g_lookupObserver{nullptr};
}

void RectangleContainer::setLookupObserver(RectangleLookupObserver* observer) { g_lookupObserver.store(observer); }

const RectangleDescription* RectangleContainer::getRectangle(const UString& name) const {
    const RectangleDescription* found = nullptr;
    for (const RectangleDescription& d : m_rects)
        if (d.name == name) {
            found = &d;
            break;
        }
    // The pointer is loaded once, so a removal between the test and the call cannot make it null.
    if (RectangleLookupObserver* observer = g_lookupObserver.load()) observer->lookedUp(*this, name, found != nullptr);
    return found;
}
