#include "ui_framework_src/UIWindow.h"

#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UISurface.h"

#include <algorithm>

UIWindow::UIWindow(UIFramework& framework) : UIWindow(framework, 0) {}

UIWindow::UIWindow(UIFramework& framework, int id)
    : UIMessageTarget(framework),
      m_updatedFromResource(false),
      m_id(id),
      m_parent(nullptr),
      m_created(false),
      m_visible(true) {}

UIWindow::~UIWindow() {}

bool UIWindow::handleMessage(const UIAnyMessage&) { return false; }

void UIWindow::create() {
    UISurface* base = nullptr;
    if (m_parent != nullptr) {
        if (!m_parent->isCreated()) {
            m_parent = nullptr;
            return;
        }
        base = m_parent->getTopWindowSurfaceRecursive();
    }
    if (m_surfaces.empty() && createSurface(IVRARect(0, 0, 0, 0), false, false) == nullptr) {
        m_parent = nullptr;
        return;
    }
    for (UISurface* surface : m_surfaces) {
        surface->insertInDisplayInFrontOf(base);
        if (base != nullptr) base = surface;
    }
    m_created = true;
    if (m_parent != nullptr) {
        m_parent->addChildWindow(*this);
        m_visible = m_parent->isVisible();
    }
    setVisible(m_visible);
    enableTargetSlot();
}

void UIWindow::destroy() {
    if (m_parent != nullptr) m_parent->removeChildWindow(*this);
    std::vector<UIWindow*> children;
    children.swap(m_children);
    for (UIWindow* child : children) {
        child->m_parent = nullptr;
        child->destroy();
    }
    m_parent = nullptr;
    std::vector<UISurface*> surfaces;
    surfaces.swap(m_surfaces);
    for (UISurface* surface : surfaces) {
        surface->destroy();
        delete surface;
    }
    clearTargetSlot();
    m_updatedFromResource = false;
    m_created = false;
}

UISurface* UIWindow::createSurface(const IVRARect& rect, bool visible, bool video) {
    UISurface* surface = new UISurface(m_framework);
    surface->create(rect, visible, video);
    addSurface(surface);
    return surface;
}

void UIWindow::addSurface(UISurface* surface) {
    if (surface == nullptr) return;
    if (m_created) surface->insertInDisplayInFrontOf(getTopSurface());
    m_surfaces.push_back(surface);
}

UISurface* UIWindow::getTopSurface() const { return m_surfaces.empty() ? nullptr : m_surfaces.back(); }

UISurface* UIWindow::getTopWindowSurfaceRecursive() const {
    const UIWindow* window = this;
    while (!window->m_children.empty()) window = window->m_children.back();
    return window->getTopSurface();
}

void UIWindow::addChildWindow(UIWindow& child) {
    if (std::find(m_children.begin(), m_children.end(), &child) == m_children.end()) m_children.push_back(&child);
}

void UIWindow::removeChildWindow(UIWindow& child) {
    auto i = std::find(m_children.begin(), m_children.end(), &child);
    if (i != m_children.end()) m_children.erase(i);
}

UIWindow* UIWindow::findChildWindow(int id) const {
    for (UIWindow* child : m_children) {
        if (child->id() == id) return child;
    }
    return nullptr;
}

IVRARect UIWindow::getWindowRect() { return m_rect; }

bool UIWindow::setWindowRect(const IVRARect& rect) {
    m_rect = rect;
    return true;
}

bool UIWindow::setWindowPosition(const IVRAPoint& p) {
    if (m_created) {
        int dx = p.x - m_rect.topLeft().x;
        int dy = p.y - m_rect.topLeft().y;
        for (UIWindow* child : m_children) {
            IVRAPoint at = child->getWindowRect().topLeft();
            child->setWindowPosition(IVRAPoint(at.x + dx, at.y + dy));
        }
        for (UISurface* surface : m_surfaces) {
            IVRAPoint at = surface->getRect().topLeft();
            surface->setPosition(IVRAPoint(at.x + dx, at.y + dy));
        }
    }
    m_rect = IVRARect(p, m_rect.width(), m_rect.height());
    return true;
}

bool UIWindow::setVisible(bool visible) {
    m_visible = visible;
    if (m_created) {
        for (UIWindow* child : m_children) child->setVisible(visible);
        for (UISurface* surface : m_surfaces) surface->setVisible(visible);
    }
    return true;
}

IVRARect UIWindow::getClientMarginRect() const { return IVRARect(0, 0, 0, 0); }

IVRARect UIWindow::getClientRect() const {
    IVRARect margins = getClientMarginRect();
    return IVRARect(m_rect.topLeft().x + margins.topLeft().x, m_rect.topLeft().y + margins.topLeft().y,
                    m_rect.bottomRight().x - margins.bottomRight().x, m_rect.bottomRight().y - margins.bottomRight().y);
}

bool UIWindow::updateFromResource() {
    m_updatedFromResource = true;
    return true;
}

const UISystemEnvironmentResource* UIWindow::systemEnvironmentOnce() {
    if (isUpdatedFromResource()) return nullptr;
    markUpdatedFromResource();
    UIResourceManager* resources = uiFramework().resourceManager();
    return resources != nullptr ? resources->systemEnvironmentResource() : nullptr;
}
