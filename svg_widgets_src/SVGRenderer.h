// SVGRenderer: draws a layout, or one named group of it, on a drawing facade through a transform,
// and collects its named rectangles on the way. A null transform is the identity. Each operation
// that finds layout data empties the rectangle container first; without data it returns false
// and leaves the container as it was.
#ifndef SVG_WIDGETS_SRC_SVGRENDERER_H
#define SVG_WIDGETS_SRC_SVGRENDERER_H

class DrawingFacade;
class RectangleContainer;
class SVGContainer;
class Transform;
class UString;

class SVGRenderer {
public:
    virtual ~SVGRenderer() {}
    virtual bool render(DrawingFacade* facade, const SVGContainer* layout, RectangleContainer& rects, const Transform* transform) = 0;
    virtual bool renderGroup(DrawingFacade* facade, const SVGContainer* layout, const UString& group, RectangleContainer& rects, const Transform* transform) = 0;
    virtual bool getNamedRectangles(const SVGContainer* layout, RectangleContainer& rects, const Transform* transform) = 0;
    virtual bool getNamedRectanglesOfGroup(const SVGContainer* layout, const UString& group, RectangleContainer& rects, const Transform* transform) = 0;
};

#endif
