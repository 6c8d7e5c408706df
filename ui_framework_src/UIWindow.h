// UIWindow: a message target with a place on the screen: an id, a rectangle, a parent, child
// windows and the UI surfaces it draws on (owned once added). create() stacks its surfaces in
// front of the parent's topmost surface, joins the parent's children and makes the window
// reachable through its target handle; destroy() undoes that, destroys the subtree and frees the
// surfaces. The destructor destroys nothing: a created window is destroyed before it is deleted.
// UI thread only.
#ifndef UI_FRAMEWORK_SRC_UIWINDOW_H
#define UI_FRAMEWORK_SRC_UIWINDOW_H

#include "ivra/IVRAPoint.h"
#include "ivra/IVRARect.h"
#include "ui_framework_src/UIMessageTarget.h"

#include <vector>

class UISurface;
struct UISystemEnvironmentResource;

class UIWindow : public UIMessageTarget {
public:
    explicit UIWindow(UIFramework& framework);
    UIWindow(UIFramework& framework, int id);
    ~UIWindow() override;

    bool handleMessage(const UIAnyMessage& message) override;
    virtual void destroy();
    virtual IVRARect getWindowRect();
    virtual bool setWindowPosition(const IVRAPoint& p);
    virtual bool setWindowRect(const IVRARect& rect);
    virtual bool setVisible(bool visible);
    virtual IVRARect getClientMarginRect() const;
    virtual bool updateFromResource();

    void create();
    void setParentWindow(UIWindow* parent) { m_parent = parent; }
    UIWindow* parentWindow() const { return m_parent; }
    // Makes a surface, creates it and adds it; returned even when its creation failed.
    UISurface* createSurface(const IVRARect& rect, bool visible, bool video);
    void addSurface(UISurface* surface);
    UISurface* getTopSurface() const;
    UISurface* getTopWindowSurfaceRecursive() const;
    void addChildWindow(UIWindow& child);
    void removeChildWindow(UIWindow& child);
    UIWindow* findChildWindow(int id) const;
    // The window rectangle less the client margins.
    IVRARect getClientRect() const;

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool isCreated() const { return m_created; }
    bool isVisible() const { return m_visible; }
    bool isUpdatedFromResource() const { return m_updatedFromResource; }
    const std::vector<UIWindow*>& childWindows() const { return m_children; }
    const std::vector<UISurface*>& surfaces() const { return m_surfaces; }

protected:
    void markUpdatedFromResource() { m_updatedFromResource = true; }
    // The system environment record of the resource table the first time a control updates from
    // it, null afterwards and without a table; marks the window updated.
    const UISystemEnvironmentResource* systemEnvironmentOnce();

private:
    bool m_updatedFromResource;
    int m_id;
    IVRARect m_rect;
    std::vector<UIWindow*> m_children;
    UIWindow* m_parent;
    std::vector<UISurface*> m_surfaces;
    bool m_created;
    bool m_visible;
};

#endif
