// hal::Renderer: a display client's renderer. It keeps the surfaces in their z-order, collects
// the changed part of the screen as one dirty rectangle (the smallest holding every change) and,
// on render, redraws it: locks the draw context, erases the area, lets every surface from back to
// front draw its commands clipped to the area, and unlocks with the area, which shows it. The
// first render redraws the whole screen. Used by the client's thread only; no locks.
#ifndef HAL_RENDERER_H
#define HAL_RENDERER_H

#include "hal/AnyDrawContext.h"
#include "hal/AnyRenderer.h"
#include "hal/ScreenSize.h"
#include "hal/SurfaceZOrder.h"

#include <memory>

namespace hal {

class Renderer : public AnyRenderer {
public:
    Renderer(const ScreenSize& screen, AnyDrawContext& context, const char* name);
    ~Renderer() override;

    bool render(bool fullScreen) override;
    bool hasVisibleSurfaces() const override;
    void requestFullScreenRefresh() override { m_fullRefresh = true; }
    void makeDirty(const URect& rect) override { m_dirty.UniteWith(rect); }
    bool insertOnTopOfDisplay(AnySurface& surface) override;
    bool bringToFront(AnySurface& surface) override;
    bool sendToBack(AnySurface& surface) override;
    bool putInFrontOf(AnySurface& reference, AnySurface& moved) override;
    bool putBehind(AnySurface& reference, AnySurface& moved) override;
    bool remove(AnySurface& surface) override;
    void setEraseColour(const zaze::ColourData& colour) override { m_eraseColour = colour; }
    const zaze::ColourData& eraseColour() const { return m_eraseColour; }

    const char* name() const { return m_name.get(); }
    const URect& dirtyRect() const { return m_dirty; }
    const SurfaceZOrder& zOrder() const { return m_zOrder; }

private:
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void refresh(const URect& area);

    SurfaceZOrder m_zOrder;
    AnyDrawContext& m_context;
    std::unique_ptr<char[]> m_name;
    URect m_screen;
    URect m_dirty;
    bool m_fullRefresh;
    zaze::ColourData m_eraseColour;
};

}  // namespace hal

#endif
