/*
 * Turns the kind number of a layout record into an element class through one switch, so a new kind
 * yields null until it has a case here.
 */
#include "svg_widgets_src/SVGElementFactory.h"

#include "svg_widgets_src/BinSVGElement.h"

BinSVGElement* SVGElementFactory::createSVGElement(int kind) {
    switch (kind) {
    case 0: return new SVGLine;
    case 1: return new SVGRect;
    case 2: return new SVGImg;
    case 3: return new SVGCircle;
    case 4: return new SVGEllipse;
    case 5:
    case 6: return new SVGPoly;
    case 7: return new SVGPath;
    case 8: return new SVGGroupStart;
    case 9: return new SVGGroupEnd;
    default: return nullptr;
    }
}
