// hal::SurfaceZOrder: a renderer's surfaces from back to front, linked through their next()
// pointers; a surface outside the list has a null next(). The list owns its members: it deletes
// those still in it when it is destroyed. Operations on surfaces that are not members are refused.
#ifndef HAL_SURFACEZORDER_H
#define HAL_SURFACEZORDER_H

#include "hal/AnySurface.h"

namespace hal {

class SurfaceZOrder {
public:
    SurfaceZOrder() : m_back(nullptr), m_front(nullptr) {}
    ~SurfaceZOrder() { deleteSurfaces(); }

    // The back-most surface.
    AnySurface* getFirstSurface() const { return m_back; }
    AnySurface* getLastSurface() const { return m_front; }
    // True when the surface is a member; predecessor receives the one behind it (null for the
    // back-most).
    bool findSurface(const AnySurface& surface, AnySurface** predecessor) const;
    bool findTwoSurfaces(const AnySurface& first, AnySurface** firstPredecessor, const AnySurface& second,
                         AnySurface** secondPredecessor) const;

    bool insertOnTopOfDisplay(AnySurface& surface);
    bool bringToFront(AnySurface& surface);
    bool sendToBack(AnySurface& surface);
    bool putInFrontOf(AnySurface& reference, AnySurface& moved);
    bool putBehind(AnySurface& reference, AnySurface& moved);
    // Unlinks the surface without deleting it.
    bool remove(AnySurface& surface);
    void deleteSurfaces();

private:
    SurfaceZOrder(const SurfaceZOrder&) = delete;
    SurfaceZOrder& operator=(const SurfaceZOrder&) = delete;

    // Takes a member out, given the one behind it.
    void unlink(AnySurface& surface, AnySurface* predecessor);
    // Puts a surface that is not linked directly in front of after (at the back for null).
    void linkAfter(AnySurface& surface, AnySurface* after);

    AnySurface* m_back;
    AnySurface* m_front;
};

}  // namespace hal

#endif
