/*
 * Shows a picture by resolving it to an image resource, working out a rectangle in the parent's
 * client area and drawing on the window's surface. The create overloads differ in how they find
 * the image and the rectangle, and all end in imageCreate, which makes the window or reuses the
 * existing one. setWindowRect goes through create again, while decoded animation frames arrive as
 * messages and are drawn at the window's current size.
 */
#include "svg_widgets_src/SVGImage.h"

#include "svg_widgets_src/ImageSupplier.h"
#include "hal/AnyMutableImage.h"
#include "svg_widgets_src/SVGContext.h"
#include "ui_framework_src/UIAnimatedImageDecoderMessage.h"
#include "ui_framework_src/UISurface.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {
QuoltTracer s_tracer("svg_widgets_src/svgimage", false);

void traceMissing(int imageId) { trace_output(&s_tracer, 2, 1, 0, trace_string("no image %d\n", imageId)); }
}  // namespace

SVGImage::SVGImage(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context), m_surface(context.getPaletteModel()), m_tiling(false), m_tileType(TilingType(0)), m_scaling(false) {}

SVGImage::SVGImage(UIFramework& framework, SVGContext& context, int id)
    : SVGWindow(framework, context, id), m_surface(context.getPaletteModel()), m_tiling(false), m_tileType(TilingType(0)), m_scaling(false) {}

bool SVGImage::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIAnimatedImageDecoderMessage::MessageType) return onAnimImgDecoded(static_cast<const UIAnimatedImageDecoderMessage&>(message));
    return UIWindow::handleMessage(message);
}

void SVGImage::destroy() {
    SVGWindow::destroy();
    m_surface.setCleanUISurface();
}

bool SVGImage::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    SVGWindow::setWindowRect(rect);
    // The lookup and the redraw happen in create, which finds the window existing and so resizes
    // its surface instead of making another.
    create(id(), rect, parentWindow());
    return true;
}

void SVGImage::create(int imageId, const IVRARect& rect, UIWindow* parent) {
    UIImageResource image;
    ImageSupplier* images = m_context.getImageSupplier();
    if (images == nullptr || !images->getImageResource(imageId, image)) {
        traceMissing(imageId);
        // An empty resource still goes to imageCreate, so the window is made or moved and a
        // picture shown before is cleared.
        image = UIImageResource();
    }
    setId(imageId);
    imageCreate(image, inParentClientArea(rect, parent), parent);
}

void SVGImage::create(int imageId, const IVRAPoint& topLeft, UIWindow* parent) {
    UIImageResource image;
    ImageSupplier* images = m_context.getImageSupplier();
    if (images == nullptr || !images->getImageResource(imageId, image)) {
        traceMissing(imageId);
        image = UIImageResource();
    }
    setId(imageId);
    imageCreate(image, atPoint(image, topLeft, parent), parent);
}

bool SVGImage::create(const UString& imageName, const IVRARect& rect, UIWindow* parent) {
    UIImageResource image;
    ImageSupplier* images = m_context.getImageSupplier();
    if (images == nullptr || !images->getImageResource(imageName, image)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("no image \"%s\"\n", imageName.charArray()));
        // Leaves before setId and imageCreate, so a window made earlier keeps its id, place and
        // picture.
        return false;
    }
    setId(0);
    imageCreate(image, inParentClientArea(rect, parent), parent);
    return true;
}

void SVGImage::create(const UIImageResource& image, const IVRARect& rect, UIWindow* parent) {
    setId(0);
    imageCreate(image, inParentClientArea(rect, parent), parent);
}

void SVGImage::create(const UIImageResource& image, const IVRAPoint& topLeft, UIWindow* parent) {
    setId(0);
    imageCreate(image, atPoint(image, topLeft, parent), parent);
}

// Width and height are limited separately: a 300 by 200 image in a client area 250 wide and 400
// high becomes 250 by 200. Without a parent the image's full size is used.
IVRARect SVGImage::atPoint(const UIImageResource& image, const IVRAPoint& topLeft, UIWindow* parent) const {
    int width = image.width, height = image.height;
    if (parent != nullptr) {
        IVRARect client = parent->getClientRect();
        width = std::min(width, client.width());
        height = std::min(height, client.height());
    }
    return inParentClientArea(IVRARect(topLeft, width, height), parent);
}

void SVGImage::imageCreate(const UIImageResource& image, const IVRARect& rect, UIWindow* parent) {
    setParentWindow(parent);
    // The base method must be called here: this class's setWindowRect calls create, which would
    // come back to imageCreate without end once the window exists.
    SVGWindow::setWindowRect(rect);
    bool drawable = image.data != nullptr && image.length > 0;
    if (isCreated()) {
        m_surface.resizeUISurface(rect);
        // The earlier picture's draw command goes; the surface keeps only the current one.
        m_surface.clearUISurface();
        if (drawable) m_surface.drawImageResource(image, 0, 0, m_tiling, targetHandle(), m_tileType);
        return;
    }
    // The surface has to be attached before anything is drawn on it, and the picture is in place
    // before the window itself is created.
    m_surface.setUISurface(createSurface(rect, true, false));
    if (drawable) {
        if (m_scaling) m_surface.drawImageResourceScaled(image, 0, 0, targetHandle());
        else m_surface.drawImageResource(image, 0, 0, m_tiling, targetHandle(), m_tileType);
    }
    UIWindow::create();
}

// Reports the message as handled even when the frame is dropped, because the window is hidden or
// the surface or position is missing.
bool SVGImage::onAnimImgDecoded(const UIAnimatedImageDecoderMessage& message) {
    if (isVisible() && message.getSurface() != nullptr && message.getTopLeft() != nullptr) {
        IVRARect r = getWindowRect();
        message.getSurface()->drawAnimatedImage(message.getImage(), *message.getTopLeft(), r.width(), r.height());
    }
    return true;
}
