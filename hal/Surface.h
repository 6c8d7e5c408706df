// hal::Surface: a surface of a renderer: bounds on the screen, an enabled flag (off when made),
// its place in the z-order, and the root command holding its commands, drawn in the order they
// were added, clipped to the surface. Changes are reported to the renderer as dirty rectangles.
// A new surface is disabled and outside the z-order; its creator inserts and enables it.
#ifndef HAL_SURFACE_H
#define HAL_SURFACE_H

#include "hal/AnyRenderer.h"
#include "hal/AnySurface.h"
#include "hal/RootDrawing.h"

namespace hal {

class Surface : public AnySurface {
public:
    Surface(AnyRenderer& renderer, int x, int y, int width, int height);
    ~Surface() override;

    void enable(bool on) override;
    bool isEnabled() const override { return m_enabled; }
    void clear() override;
    void move(const UPoint& topLeft) override;
    void resize(int width, int height) override;
    URect getBounds() const override { return m_bounds; }
    bool addCommand(DrawCommand* command) override;
    void execute(AnyDrawContext& context, const URect& area) override;
    AnySurface* next() const override { return m_next; }
    void insert(AnySurface* surface) override { m_next = surface; }
    bool hasVisibleContent() const override { return m_enabled && m_root.hasChild(); }
    void notifyDirtyRegion(const URect& rect) override;

protected:
    AnyRenderer& m_renderer;

private:
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    URect m_bounds;
    bool m_enabled;
    AnySurface* m_next;
    RootDrawing m_root;
};

// True when the surface is enabled, its bounds are not empty and they overlap the area (edges
// that only touch do not).
bool isSurfaceVisibleInRect(const AnySurface& surface, const URect& area);

}  // namespace hal

#endif
