// TimelineButtonPool: the free event buttons of one timeline row, kept for reuse so that a refresh
// of the row takes the buttons it returned instead of making new ones. A row needing more buttons
// than are free makes new ones, which join the pool when returned: a pool grows to the largest
// number of buttons its row has shown, never further. The pool owns the free buttons; a button
// taken is the taker's until returned. UI thread only.
#ifndef APP_SCHEDULETIMELINE_TIMELINEBUTTONPOOL_H
#define APP_SCHEDULETIMELINE_TIMELINEBUTTONPOOL_H

#include "ivra/IVRAPoint.h"
#include "ivra/IVRARect.h"

#include <vector>

class IVRAReminder;
class SVGContext;
class ServiceEvent;
class ServiceEventButton;
class UIFramework;
class UIWindow;

class TimelineButtonPool {
public:
    TimelineButtonPool(UIWindow* parent, UIFramework& framework, SVGContext& context);
    ~TimelineButtonPool();

    void setParent(UIWindow* parent) { m_parent = parent; }
    // The top-left corner of the row on the screen.
    void setWindowPosition(const IVRAPoint& p);
    void seed(int n);
    // The rectangle is relative to the row.
    ServiceEventButton* getButton(int serviceHandle, const ServiceEvent* event, const IVRARect& rect);
    ServiceEventButton* getButton(int serviceHandle, const IVRAReminder* reminder, const IVRARect& rect);
    void returnButton(ServiceEventButton* button);
    void destroy();

    int freeCount() const { return static_cast<int>(m_free.size()); }
    // Buttons made since construction (seeded or on demand).
    int madeCount() const { return m_made; }

private:
    ServiceEventButton* take(const IVRARect& rect, bool& fresh);
    void place(ServiceEventButton* button, const IVRARect& rect, bool fresh);

    std::vector<ServiceEventButton*> m_free;
    UIWindow* m_parent;
    UIFramework& m_framework;
    int m_x = 0;
    int m_y = 0;
    SVGContext& m_context;
    int m_made = 0;
};

#endif
