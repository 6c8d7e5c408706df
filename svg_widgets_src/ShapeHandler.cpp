#include "svg_widgets_src/ShapeHandler.h"

#include "svg_widgets_src/SVGElementAccessor.h"
#include "svg_widgets_src/ScaledIntegerConverter.h"

#include <cstdio>
#include <cstring>

rgba_drawing_colour ShapeHandler::rgbColourParser(const char* text, int transparency) {
    if (text == nullptr || std::strcmp(text, "none") == 0) return rgba_drawing_colour();
    uint8_t alpha = uint8_t(255 - transparency);
    if (text[0] == '#') {
        if (std::strlen(text) != 7) return rgba_drawing_colour();
        unsigned c[3] = {0, 0, 0};
        std::sscanf(text + 1, "%2x%2x%2x", &c[0], &c[1], &c[2]);
        return rgba_drawing_colour(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), alpha);
    }
    return rgba_drawing_colour(0, 0, 0, alpha);
}

int ShapeHandler::transparencyOf(const SVGElementAccessor* element) {
    int t = ScaledIntegerConverter::scaledIntegerToInt((10 - element->getOpacity()) * 255);
    // Opacities outside 0 to 10 do not occur in the layouts; they are held to the nearest end.
    return t < 0 ? 0 : (t > 255 ? 255 : t);
}

void ShapeHandler::extractStrokeProperties(const SVGElementAccessor* element, rgba_drawing_colour& colour, int& strokeWidth) {
    if (element->getStroke() != nullptr) colour = rgbColourParser(element->getStroke(), transparencyOf(element));
    strokeWidth = element->getStrokeWidth();
}

void ShapeHandler::extractFillProperties(const SVGElementAccessor* element, rgba_drawing_colour& colour) {
    if (element->getFill() != nullptr) colour = rgbColourParser(element->getFill(), transparencyOf(element));
}

void ShapeHandler::extractPaint(const SVGElementAccessor* element, rgba_drawing_colour& stroke, rgba_drawing_colour& fill, int& strokeWidth) {
    stroke = fill = rgba_drawing_colour();
    extractStrokeProperties(element, stroke, strokeWidth);
    extractFillProperties(element, fill);
}
