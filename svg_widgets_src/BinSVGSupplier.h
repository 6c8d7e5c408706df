// BinSVGSupplier: hands out the built-in layouts (BinarySVGSupplierInterface) by index. Each
// index's container is made on its first request, named and pointed at the table's bytes, and
// kept: every later request gets the same object, until the supplier is deleted.
#ifndef SVG_WIDGETS_SRC_BINSVGSUPPLIER_H
#define SVG_WIDGETS_SRC_BINSVGSUPPLIER_H

#include "svg_widgets_src/SVGSupplier.h"

class BinSVGContainer;

class BinSVGSupplier : public SVGSupplier {
public:
    BinSVGSupplier();
    ~BinSVGSupplier() override;

    // Null for an index below 0 or not below the table's count.
    SVGContainer* getSVG(int index) override;
    // Always null: layouts are found by index only.
    SVGContainer* getSVGXML(const UString& name) override;

private:
    BinSVGSupplier(const BinSVGSupplier&) = delete;
    BinSVGSupplier& operator=(const BinSVGSupplier&) = delete;

    int m_count;
    BinSVGContainer** m_cache;
};

#endif
