#include "svg_widgets_src/ImageHandler.h"

#include "svg_widgets_src/DrawingFacade.h"
#include "svg_widgets_src/ImageSupplier.h"
#include "svg_widgets_src/SVGElementAccessor.h"
#include "svg_widgets_src/Transform.h"
#include "utilities/UString.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const size_t kLongestHref = 79;
const int kLongestNumber = 14;

int roundedNumber(const char* digits) { return int(std::lround(std::strtod(digits, nullptr))); }

}  // namespace

ImageHandler::Matrix ImageHandler::parseTransform(const char* text) {
    Matrix m;
    if (text == nullptr) return m;
    const char* p = std::strchr(text, '(');
    if (p == nullptr) return m;
    ++p;
    char number[kLongestNumber + 1];
    int length = 0, index = 0;
    for (; *p != '\0' && index < 6; ++p) {
        if (*p != ' ' && *p != ')') {
            if (length == kLongestNumber) return m;
            number[length++] = *p;
            continue;
        }
        number[length] = '\0';
        length = 0;
        switch (index++) {
        case 0: m.horizontalScale = roundedNumber(number); break;
        case 3: m.verticalScale = roundedNumber(number); break;
        case 4: m.x = roundedNumber(number); break;
        case 5: m.y = roundedNumber(number); break;
        default: break;
        }
        if (*p == ')') break;
    }
    return m;
}

bool ImageHandler::handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) {
    IVRAPoint at;
    if (element->getTransform() != nullptr) {
        Matrix m = parseTransform(element->getTransform());
        at = IVRAPoint(m.x, m.y);
    }
    const char* href = element->getXlink();
    if (href == nullptr || std::strlen(href) > kLongestHref) return true;
    const char* slash = std::strrchr(href, '/');
    UString name(slash == nullptr ? href : slash + 1);
    transform.transformPoint(at);
    UIImageResource image;
    if (!m_images.getImageResource(name, image)) return true;
    facade->drawImageResource(image, at.x, at.y, false, TILING_BOTH);
    return true;
}
