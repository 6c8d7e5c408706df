// SVGContainer: the holder of one layout: a name ("" until set) and the layout's bytes.
#ifndef SVG_WIDGETS_SRC_SVGCONTAINER_H
#define SVG_WIDGETS_SRC_SVGCONTAINER_H

#include "utilities/UString.h"

#include <cstdint>

class SVGContainer {
public:
    virtual ~SVGContainer() {}
    // The first byte of the layout, or null.
    virtual const uint8_t* getSVG() const = 0;
    virtual long getSize() const = 0;
    virtual bool setSVG(const uint8_t* data, long size) = 0;

    void setName(const UString& name) { m_name = name; }
    const UString& getName() const { return m_name; }

private:
    UString m_name;
};

#endif
