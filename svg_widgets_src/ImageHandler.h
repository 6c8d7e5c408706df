// ImageHandler: an image resource named by the part of the element's href after its last "/",
// placed by the x and y of its transform text and drawn at its own size (no scale applies).
// Without an href, with an href of 80 characters or more, or with a name the image supplier does
// not know, nothing is drawn.
#ifndef SVG_WIDGETS_SRC_IMAGEHANDLER_H
#define SVG_WIDGETS_SRC_IMAGEHANDLER_H

#include "svg_widgets_src/ShapeHandler.h"

class ImageSupplier;

class ImageHandler : public ShapeHandler {
public:
    explicit ImageHandler(ImageSupplier& images) : m_images(images) {}
    bool handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) override;

    // The numbers of "matrix(a b c d e f)": a the horizontal and d the vertical scale, e and f the
    // position, each rounded to the nearest integer (halves away from zero). A number of more than
    // 14 characters ends the parsing; values not reached stay 0.
    struct Matrix {
        int horizontalScale = 0;
        int verticalScale = 0;
        int x = 0;
        int y = 0;
    };
    static Matrix parseTransform(const char* text);

private:
    ImageSupplier& m_images;
};

#endif
