/*
 * Stores the offset first, then reports the surface's full bounds as dirty, even for an unchanged
 * position.
 */
#include "hal/TextScroller.h"

#include "hal/AnySurface.h"

namespace hal {

void TextScroller::setScrollPosition(AnySurface& surface, int x, int y) {
    m_x = x;
    m_y = y;
    surface.notifyDirtyRegion(surface.getBounds());
}

}  // namespace hal
