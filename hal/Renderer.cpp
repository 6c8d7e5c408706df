/*
 * Repaints the screen from a z-ordered list of surfaces. Successful changes of order add the
 * affected bounds to a dirty area, and render() later repaints that area, or the whole screen,
 * through refresh(). The first render() is a full one whatever its argument, since the constructor
 * sets m_fullRefresh.
 */
#include "hal/Renderer.h"

#include <cstring>
#include <new>

namespace hal {

Renderer::Renderer(const ScreenSize& screen, AnyDrawContext& context, const char* name)
    : m_context(context), m_screen(UPoint(0, 0), USize(screen.width, screen.height)), m_fullRefresh(true),
      m_eraseColour(context.getColourAPI().getTransparentColour()) {
    if (name != nullptr) {
        size_t length = std::strlen(name);
        // When this allocation fails the name stays null and construction carries on.
        m_name.reset(new (std::nothrow) char[length + 1]);
        if (m_name) std::memcpy(m_name.get(), name, length + 1);
    }
}

// Surfaces still in the z-order are deleted with the renderer.
Renderer::~Renderer() { m_zOrder.deleteSurfaces(); }

bool Renderer::render(bool fullScreen) {
    if (fullScreen || m_fullRefresh) {
        m_fullRefresh = false;
        refresh(m_screen);
    } else {
        // Clipping a copy keeps parts of the dirty area that lie off the screen out of the
        // repaint.
        URect area = m_dirty;
        area.IntersectWith(m_screen);
        // A change of exactly the pixel at the origin is not worth a redraw.
        bool originPixel = area.left == 0 && area.top == 0 && area.right == 1 && area.bottom == 1;
        if (!area.IsEmpty() && !originPixel) refresh(area);
    }
    m_dirty.Empty();
    return true;
}

void Renderer::refresh(const URect& area) {
    if (!m_context.lockOsd()) return;
    // The old pixels are replaced without blending, so nothing of the previous picture shows
    // through translucent surfaces.
    m_context.fillRegionNoBlending(area, m_eraseColour);
    // Surfaces are drawn in list order, so a later one paints over an earlier one.
    for (AnySurface* surface = m_zOrder.getFirstSurface(); surface != nullptr; surface = surface->next())
        surface->execute(m_context, area);
    m_context.unlockOsd(area);
}

bool Renderer::hasVisibleSurfaces() const {
    for (AnySurface* surface = m_zOrder.getFirstSurface(); surface != nullptr; surface = surface->next()) {
        URect bounds = surface->getBounds();
        // One surface is enough, and the content is asked about only when the bounds reach the
        // screen.
        if (!bounds.IsEmpty() && bounds.Intersects(m_screen) && surface->hasVisibleContent()) return true;
    }
    return false;
}

// Unlike the reordering methods below, this marks nothing dirty itself.
bool Renderer::insertOnTopOfDisplay(AnySurface& surface) { return m_zOrder.insertOnTopOfDisplay(surface); }

bool Renderer::bringToFront(AnySurface& surface) {
    if (!m_zOrder.bringToFront(surface)) return false;
    makeDirty(surface.getBounds());
    return true;
}

bool Renderer::sendToBack(AnySurface& surface) {
    if (!m_zOrder.sendToBack(surface)) return false;
    makeDirty(surface.getBounds());
    return true;
}

bool Renderer::putInFrontOf(AnySurface& reference, AnySurface& moved) {
    if (!m_zOrder.putInFrontOf(reference, moved)) return false;
    makeDirty(moved.getBounds());
    return true;
}

bool Renderer::putBehind(AnySurface& reference, AnySurface& moved) {
    if (!m_zOrder.putBehind(reference, moved)) return false;
    makeDirty(moved.getBounds());
    // Both areas are repainted, the moved surface's and the one it now lies behind.
    makeDirty(reference.getBounds());
    return true;
}

bool Renderer::remove(AnySurface& surface) {
    if (!m_zOrder.remove(surface)) return false;
    // The bounds are read after the removal, so the surface must still exist then.
    makeDirty(surface.getBounds());
    return true;
}

}  // namespace hal
