#include "ui_framework_src/UIImage.h"

#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UISurface.h"

#include <algorithm>

UIImage::UIImage(UIFramework& framework) : UIWindow(framework), m_surface(nullptr), m_tiling(false) {}

UIImage::~UIImage() {
    if (isCreated()) UIWindow::destroy();
}

bool UIImage::handleMessage(const UIAnyMessage& message) { return UIWindow::handleMessage(message); }

IVRARect UIImage::shifted(const IVRARect& rect, UIWindow* parent) const {
    if (parent == nullptr) return rect;
    IVRAPoint origin = parent->getClientRect().topLeft();
    return IVRARect(rect.topLeft().x + origin.x, rect.topLeft().y + origin.y, rect.bottomRight().x + origin.x,
                    rect.bottomRight().y + origin.y);
}

IVRARect UIImage::sized(const IVRAPoint& p, int width, int height, UIWindow* parent) const {
    if (parent != nullptr) {
        IVRARect client = parent->getClientRect();
        width = std::min(width, client.width());
        height = std::min(height, client.height());
    }
    return shifted(IVRARect(p, width, height), parent);
}

void UIImage::create(int imageId, const IVRARect& rect, UIWindow* parent) { basicCreate(imageId, shifted(rect, parent), parent); }

void UIImage::create(int imageId, const IVRAPoint& p, UIWindow* parent) {
    UIImageResource image;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources == nullptr || !resources->lookupImageResource(imageId, image)) image = UIImageResource();
    basicCreate(imageId, sized(p, image.width, image.height, parent), parent);
}

void UIImage::create(const UIImageResource& image, const IVRARect& rect, UIWindow* parent) {
    imageCreate(image, shifted(rect, parent), parent);
}

void UIImage::create(const UIImageResource& image, const IVRAPoint& p, UIWindow* parent) {
    imageCreate(image, sized(p, image.width, image.height, parent), parent);
}

void UIImage::basicCreate(int imageId, const IVRARect& rect, UIWindow* parent) {
    setId(imageId);
    setParentWindow(parent);
    UIWindow::setWindowRect(rect);
    if (isCreated()) {
        if (m_surface == nullptr) return;
        m_surface->resize(rect);
        m_surface->drawImage(imageId, IVRAPoint(0, 0), m_tiling, TILING_BOTH);
        return;
    }
    m_surface = createSurface(rect, true, false);
    m_surface->drawImage(imageId, IVRAPoint(0, 0), m_tiling, TILING_BOTH);
    UIWindow::create();
}

void UIImage::imageCreate(const UIImageResource& image, const IVRARect& rect, UIWindow* parent) {
    setId(0);
    setParentWindow(parent);
    UIWindow::setWindowRect(rect);
    if (isCreated()) {
        if (m_surface == nullptr) return;
        m_surface->resize(rect);
        m_surface->drawImage(image, IVRAPoint(0, 0), m_tiling, TILING_BOTH);
        return;
    }
    m_surface = createSurface(rect, true, false);
    m_surface->drawImage(image, IVRAPoint(0, 0), m_tiling, TILING_BOTH);
    UIWindow::create();
}

bool UIImage::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    updateFromResource();
    UIWindow::setWindowRect(rect);
    create(id(), rect, parentWindow());
    return true;
}
