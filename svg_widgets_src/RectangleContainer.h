// RectangleContainer: the named rectangles of the last walk of a layout, in the order met. A name
// may occur more than once; a lookup gives the first.
#ifndef SVG_WIDGETS_SRC_RECTANGLECONTAINER_H
#define SVG_WIDGETS_SRC_RECTANGLECONTAINER_H

#include "svg_widgets_src/RectangleDescription.h"

#include <vector>

class RectangleContainer;

// Told of every name lookup in any rectangle container: the container, the name asked for and
// whether it was found. One observer at a time; it is called on the thread of the lookup.
class RectangleLookupObserver {
public:
    virtual ~RectangleLookupObserver() {}
    virtual void lookedUp(const RectangleContainer& container, const UString& name, bool found) = 0;
};

class RectangleContainer {
public:
    // Installs the observer of every lookup (null removes it); the caller keeps it alive while set.
    static void setLookupObserver(RectangleLookupObserver* observer);

    // Appends a copy.
    void addRectangle(RectangleDescription& description) { m_rects.push_back(description); }
    void clear() { m_rects.clear(); }
    // The first description of exactly that name, or null; valid until the container next changes.
    const RectangleDescription* getRectangle(const UString& name) const;

    unsigned size() const { return unsigned(m_rects.size()); }
    const RectangleDescription& at(unsigned i) const { return m_rects[i]; }

private:
    std::vector<RectangleDescription> m_rects;
};

#endif
