#include "svg_widgets_src/BinSVGRenderer.h"

#include "svg_widgets_src/BinSVGElement.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGContainer.h"
#include "svg_widgets_src/SVGElementFactory.h"

#include <cstring>
#include <memory>

namespace {
const int kRect = 1;
const int kGroupStart = 8;
const int kGroupEnd = 9;
}  // namespace

BinSVGRenderer::BinSVGRenderer(ImageSupplier& images)
    : m_polygonHandler(6), m_polylineHandler(5), m_imageHandler(images),
      m_handlers{&m_lineHandler, &m_rectHandler, &m_imageHandler, &m_circleHandler, &m_ellipseHandler, &m_polylineHandler, &m_polygonHandler, &m_pathHandler} {}

ShapeHandler* BinSVGRenderer::handlerOf(int kind) { return kind >= 0 && kind < 8 ? m_handlers[kind] : nullptr; }

// The common walk: decide(kind, element) reads nothing itself; it is asked after a group start
// has been read (to see its id) and before any other record is read or skipped.
template <typename Decide>
bool BinSVGRenderer::walk(const SVGContainer* layout, RectangleContainer& rects, Decide decide, DrawingFacade* facade, const Transform* transform) {
    const uint8_t* data = layout == nullptr ? nullptr : layout->getSVG();
    if (data == nullptr) return false;
    long size = layout->getSize();
    const Transform& t = transform == nullptr ? static_cast<const Transform&>(m_nullTransform) : *transform;
    rects.clear();
    m_rectHandler.setContainer(&rects);
    long offset = 0;
    while (offset < size) {
        int kind = BinSVGElement::a_toi(data + offset);
        std::unique_ptr<BinSVGElement> element(SVGElementFactory::createSVGElement(kind));
        if (!element) break;
        long available = size - offset;
        // A group start is read before the decision, to see its id.
        long length = kind == kGroupStart ? element->read(data + offset, available) : 0;
        if (length < 0) break;
        Step step = decide(kind, element.get());
        if (kind != kGroupStart) {
            length = step.read ? element->read(data + offset, available) : element->seek(data + offset, available);
            if (length < 0) break;
            if (step.read) {
                DrawingFacade* target = facade == nullptr ? &m_nullSurface : facade;
                handlerOf(kind)->handleSVGElement(target, element.get(), t);
            }
        }
        offset += length;
        if (step.last) break;
    }
    m_rectHandler.setContainer(nullptr);
    return true;
}

bool BinSVGRenderer::render(DrawingFacade* facade, const SVGContainer* layout, RectangleContainer& rects, const Transform* transform) {
    auto decide = [](int kind, const BinSVGElement*) { return Step{kind != kGroupStart && kind != kGroupEnd, false}; };
    return walk(layout, rects, decide, facade, transform);
}

bool BinSVGRenderer::getNamedRectangles(const SVGContainer* layout, RectangleContainer& rects, const Transform* transform) {
    auto decide = [](int kind, const BinSVGElement*) { return Step{kind == kRect, false}; };
    return walk(layout, rects, decide, &m_nullSurface, transform);
}

bool BinSVGRenderer::renderGroup(DrawingFacade* facade, const SVGContainer* layout, const UString& group, RectangleContainer& rects, const Transform* transform) {
    return walkGroup(facade, layout, group, rects, transform, false);
}

bool BinSVGRenderer::getNamedRectanglesOfGroup(const SVGContainer* layout, const UString& group, RectangleContainer& rects, const Transform* transform) {
    return walkGroup(&m_nullSurface, layout, group, rects, transform, true);
}

bool BinSVGRenderer::walkGroup(DrawingFacade* facade, const SVGContainer* layout, const UString& group, RectangleContainer& rects, const Transform* transform, bool rectsOnly) {
    int depth = 0;
    bool inside = false;
    auto decide = [&](int kind, const BinSVGElement* element) {
        if (kind == kGroupStart) {
            const char* id = element->getId();
            if (inside || (id != nullptr && group == id)) {
                ++depth;
                inside = true;
            }
            return Step{false, false};
        }
        if (kind == kGroupEnd) {
            bool last = depth == 1;
            inside = inside && depth > 1;
            if (depth > 0) --depth;
            return Step{false, last};
        }
        return Step{inside && (!rectsOnly || kind == kRect), false};
    };
    return walk(layout, rects, decide, facade, transform);
}
