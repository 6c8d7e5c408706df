// SVGElementFactory: makes the element object of a record's kind byte.
#ifndef SVG_WIDGETS_SRC_SVGELEMENTFACTORY_H
#define SVG_WIDGETS_SRC_SVGELEMENTFACTORY_H

class BinSVGElement;

class SVGElementFactory {
public:
    // A new element for kinds 0 to 9 (5 and 6 both an SVGPoly), null for any other value. The
    // caller deletes it.
    static BinSVGElement* createSVGElement(int kind);
};

#endif
