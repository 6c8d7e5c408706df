// BinSVGRenderer: the renderer of binary layouts. It walks a layout record by record with one
// short-lived element at a time: rects with an id are recorded (transformed), everything else is
// handed to the handler of its kind. A walk ends at the layout's end, at a kind byte of 10 or
// more, or at a record that would run past the layout's end (nothing beyond it is read). Shared by
// every window through the SVG context; one operation must finish before the next starts.
#ifndef SVG_WIDGETS_SRC_BINSVGRENDERER_H
#define SVG_WIDGETS_SRC_BINSVGRENDERER_H

#include "svg_widgets_src/CircleHandler.h"
#include "svg_widgets_src/EllipseHandler.h"
#include "svg_widgets_src/ImageHandler.h"
#include "svg_widgets_src/LineHandler.h"
#include "svg_widgets_src/NullSurface.h"
#include "svg_widgets_src/PathHandler.h"
#include "svg_widgets_src/PolyHandler.h"
#include "svg_widgets_src/RectHandler.h"
#include "svg_widgets_src/SVGRenderer.h"
#include "svg_widgets_src/Transform.h"

#include <cstdint>

class BinSVGElement;
class ImageSupplier;

class BinSVGRenderer : public SVGRenderer {
public:
    // The image supplier outlives the renderer.
    explicit BinSVGRenderer(ImageSupplier& images);

    bool render(DrawingFacade* facade, const SVGContainer* layout, RectangleContainer& rects, const Transform* transform) override;
    bool renderGroup(DrawingFacade* facade, const SVGContainer* layout, const UString& group, RectangleContainer& rects, const Transform* transform) override;
    bool getNamedRectangles(const SVGContainer* layout, RectangleContainer& rects, const Transform* transform) override;
    bool getNamedRectanglesOfGroup(const SVGContainer* layout, const UString& group, RectangleContainer& rects, const Transform* transform) override;

private:
    enum class Walk { Everything, RectsOnly };
    // What a walk does with one record: read and hand it on, or skip it; and whether the walk
    // ends after it.
    struct Step {
        bool read;
        bool last;
    };
    template <typename Decide>
    bool walk(const SVGContainer* layout, RectangleContainer& rects, Decide decide, DrawingFacade* facade, const Transform* transform);
    bool walkGroup(DrawingFacade* facade, const SVGContainer* layout, const UString& group, RectangleContainer& rects, const Transform* transform, bool rectsOnly);
    ShapeHandler* handlerOf(int kind);

    NullTransform m_nullTransform;
    NullSurface m_nullSurface;
    RectHandler m_rectHandler;
    LineHandler m_lineHandler;
    CircleHandler m_circleHandler;
    EllipseHandler m_ellipseHandler;
    PolyHandler m_polygonHandler;
    PolyHandler m_polylineHandler;
    PathHandler m_pathHandler;
    ImageHandler m_imageHandler;
    ShapeHandler* m_handlers[8];
};

#endif
