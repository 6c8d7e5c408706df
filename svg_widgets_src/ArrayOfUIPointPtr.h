// ArrayOfUIPointPtr: the point list handed to a drawing facade's polygon and polyline. The facade
// consumes it: whatever it draws, it releases every point and leaves the list empty.
#ifndef SVG_WIDGETS_SRC_ARRAYOFUIPOINTPTR_H
#define SVG_WIDGETS_SRC_ARRAYOFUIPOINTPTR_H

#include "ivra/IVRAPoint.h"

#include <vector>

class ArrayOfUIPointPtr {
public:
    void add(const IVRAPoint& p) { m_points.push_back(p); }
    unsigned size() const { return unsigned(m_points.size()); }
    bool empty() const { return m_points.empty(); }
    const IVRAPoint& at(unsigned i) const { return m_points[i]; }
    const IVRAPoint& front() const { return m_points.front(); }
    const IVRAPoint& back() const { return m_points.back(); }
    const IVRAPoint* data() const { return m_points.data(); }
    // Releases every point.
    void clear() { m_points.clear(); }

private:
    std::vector<IVRAPoint> m_points;
};

#endif
