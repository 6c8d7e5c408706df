#include "hal/SurfaceZOrder.h"

namespace hal {

bool SurfaceZOrder::findSurface(const AnySurface& surface, AnySurface** predecessor) const {
    AnySurface* before = nullptr;
    for (AnySurface* s = m_back; s != nullptr; before = s, s = s->next()) {
        if (s == &surface) {
            if (predecessor != nullptr) *predecessor = before;
            return true;
        }
    }
    return false;
}

bool SurfaceZOrder::findTwoSurfaces(const AnySurface& first, AnySurface** firstPredecessor, const AnySurface& second,
                                    AnySurface** secondPredecessor) const {
    return findSurface(first, firstPredecessor) && findSurface(second, secondPredecessor);
}

void SurfaceZOrder::unlink(AnySurface& surface, AnySurface* predecessor) {
    if (predecessor == nullptr) {
        m_back = surface.next();
    } else {
        predecessor->insert(surface.next());
    }
    if (m_front == &surface) m_front = predecessor;
    surface.insert(nullptr);
}

void SurfaceZOrder::linkAfter(AnySurface& surface, AnySurface* after) {
    if (after == nullptr) {
        surface.insert(m_back);
        m_back = &surface;
    } else {
        surface.insert(after->next());
        after->insert(&surface);
    }
    if (surface.next() == nullptr) m_front = &surface;
}

bool SurfaceZOrder::insertOnTopOfDisplay(AnySurface& surface) {
    if (findSurface(surface, nullptr)) return false;
    surface.insert(nullptr);
    linkAfter(surface, m_front);
    return true;
}

bool SurfaceZOrder::bringToFront(AnySurface& surface) {
    AnySurface* predecessor = nullptr;
    if (m_back == nullptr || m_front == &surface || !findSurface(surface, &predecessor)) return false;
    unlink(surface, predecessor);
    linkAfter(surface, m_front);
    return true;
}

bool SurfaceZOrder::sendToBack(AnySurface& surface) {
    AnySurface* predecessor = nullptr;
    if (m_back == nullptr || m_back == &surface || !findSurface(surface, &predecessor)) return false;
    unlink(surface, predecessor);
    linkAfter(surface, nullptr);
    return true;
}

bool SurfaceZOrder::putInFrontOf(AnySurface& reference, AnySurface& moved) {
    AnySurface* movedPredecessor = nullptr;
    if (m_back == nullptr || &reference == &moved || reference.next() == &moved ||
        !findTwoSurfaces(reference, nullptr, moved, &movedPredecessor))
        return false;
    unlink(moved, movedPredecessor);
    linkAfter(moved, &reference);
    return true;
}

bool SurfaceZOrder::putBehind(AnySurface& reference, AnySurface& moved) {
    AnySurface* referencePredecessor = nullptr;
    AnySurface* movedPredecessor = nullptr;
    if (m_back == nullptr || &reference == &moved || moved.next() == &reference ||
        !findTwoSurfaces(reference, &referencePredecessor, moved, &movedPredecessor))
        return false;
    unlink(moved, movedPredecessor);
    // The reference's predecessor may have changed when moved was it.
    findSurface(reference, &referencePredecessor);
    linkAfter(moved, referencePredecessor);
    return true;
}

bool SurfaceZOrder::remove(AnySurface& surface) {
    AnySurface* predecessor = nullptr;
    if (m_back == nullptr || !findSurface(surface, &predecessor)) return false;
    unlink(surface, predecessor);
    return true;
}

void SurfaceZOrder::deleteSurfaces() {
    AnySurface* surface = m_back;
    m_back = m_front = nullptr;
    while (surface != nullptr) {
        AnySurface* next = surface->next();
        surface->insert(nullptr);
        delete surface;
        surface = next;
    }
}

}  // namespace hal
