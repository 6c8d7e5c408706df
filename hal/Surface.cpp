#include "hal/Surface.h"

namespace hal {

Surface::Surface(AnyRenderer& renderer, int x, int y, int width, int height)
    : m_renderer(renderer), m_bounds(UPoint(x, y), USize(width, height)), m_enabled(false), m_next(nullptr) {}

Surface::~Surface() { m_root.removeChildren(); }

void Surface::enable(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    m_renderer.makeDirty(m_bounds);
}

void Surface::notifyDirtyRegion(const URect& rect) {
    if (m_enabled) m_renderer.makeDirty(rect);
}

bool Surface::addCommand(DrawCommand* command) {
    if (command == nullptr || !m_root.addChild(*command)) return false;
    URect changed = command->getBounds();
    changed.Offset(m_bounds.TopLeft());
    notifyDirtyRegion(changed);
    return true;
}

void Surface::clear() {
    m_root.removeChildren();
    notifyDirtyRegion(m_bounds);
}

void Surface::resize(int width, int height) {
    m_root.removeChildren();
    URect changed = m_bounds;
    m_bounds = URect(m_bounds.TopLeft(), USize(width, height));
    changed.UniteWith(m_bounds);
    m_renderer.makeDirty(changed);
}

void Surface::move(const UPoint& topLeft) {
    URect changed = m_bounds;
    m_bounds.moveTo(topLeft);
    changed.UniteWith(m_bounds);
    m_renderer.makeDirty(changed);
}

void Surface::execute(AnyDrawContext& context, const URect& area) {
    if (area.IsEmpty() || !isSurfaceVisibleInRect(*this, area)) return;
    URect clip = m_bounds;
    clip.IntersectWith(area);
    m_root.execute(context, m_bounds, clip);
}

bool isSurfaceVisibleInRect(const AnySurface& surface, const URect& area) {
    if (!surface.isEnabled()) return false;
    URect bounds = surface.getBounds();
    if (bounds.Width() <= 0 || bounds.Height() <= 0) return false;
    bounds.IntersectWith(area);
    return !bounds.IsEmpty();
}

}  // namespace hal
