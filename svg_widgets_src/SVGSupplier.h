// SVGSupplier: the source of layouts; a layout is found by its index in the built-in table.
#ifndef SVG_WIDGETS_SRC_SVGSUPPLIER_H
#define SVG_WIDGETS_SRC_SVGSUPPLIER_H

class SVGContainer;
class UString;

class SVGSupplier {
public:
    virtual ~SVGSupplier() {}
    // The layout of an index, owned by the supplier; null for an index it does not have.
    virtual SVGContainer* getSVG(int index) = 0;
    virtual SVGContainer* getSVGXML(const UString& name) = 0;
};

#endif
