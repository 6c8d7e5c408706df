// BinSVGContainer: a layout held by pointer and length; the bytes are never owned or copied.
#ifndef SVG_WIDGETS_SRC_BINSVGCONTAINER_H
#define SVG_WIDGETS_SRC_BINSVGCONTAINER_H

#include "svg_widgets_src/SVGContainer.h"

class BinSVGContainer : public SVGContainer {
public:
    const uint8_t* getSVG() const override { return m_data; }
    long getSize() const override { return m_size; }
    bool setSVG(const uint8_t* data, long size) override {
        m_data = data;
        m_size = size;
        return true;
    }

private:
    const uint8_t* m_data = nullptr;
    long m_size = 0;
};

#endif
