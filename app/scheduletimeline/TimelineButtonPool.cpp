/*
 * Keeps idle event buttons in a last-in, first-out list and hands them out bound to an event or a
 * reminder. Both getButton() overloads take a button, associate it, then place it. The row's
 * screen position must be set before a reused button is requested, because placing adds that
 * offset.
 */
#include "app/scheduletimeline/TimelineButtonPool.h"

#include "app/scheduletimeline/ServiceEventButton.h"

TimelineButtonPool::TimelineButtonPool(UIWindow* parent, UIFramework& framework, SVGContext& context) : m_parent(parent), m_framework(framework), m_context(context) {}

TimelineButtonPool::~TimelineButtonPool() { destroy(); }

void TimelineButtonPool::setWindowPosition(const IVRAPoint& p) {
    m_x = p.x;
    m_y = p.y;
}

void TimelineButtonPool::seed(int n) {
    for (int i = 0; i < n; ++i) {
        ServiceEventButton* button = new ServiceEventButton(m_framework, m_context);
        ++m_made;
        // An empty rectangle is enough here: a seeded button leaves the pool as a reused one, so
        // place() positions it then.
        button->create(0, IVRARect(), m_parent);
        button->setVisible(false);
        m_free.push_back(button);
    }
}

// A free button moved to the rectangle (given relative to the row, placed on the screen), or a new
// one created there; fresh tells which.
ServiceEventButton* TimelineButtonPool::take(const IVRARect& rect, bool& fresh) {
    if (m_free.empty()) {
        ServiceEventButton* button = new ServiceEventButton(m_framework, m_context);
        ++m_made;
        button->create(0, rect, m_parent);
        fresh = true;
        return button;
    }
    ServiceEventButton* button = m_free.back();
    m_free.pop_back();
    fresh = false;
    return button;
}

// A reused button moves to the rectangle shifted by the row's place on the screen.
void TimelineButtonPool::place(ServiceEventButton* button, const IVRARect& rect, bool fresh) {
    // A fresh button was already created at its row-relative rectangle, whereas setWindowRect()
    // takes screen coordinates. With the row at (100, 200), a reused button for (10, 0)-(60, 40)
    // goes to (110, 200)-(160, 240).
    if (!fresh) button->setWindowRect(IVRARect(rect.topLeft().x + m_x, rect.topLeft().y + m_y, rect.bottomRight().x + m_x, rect.bottomRight().y + m_y));
}

ServiceEventButton* TimelineButtonPool::getButton(int serviceHandle, const ServiceEvent* event, const IVRARect& rect) {
    bool fresh = false;
    ServiceEventButton* button = take(rect, fresh);
    button->associateServiceEvent(serviceHandle, event);
    place(button, rect, fresh);
    return button;
}

ServiceEventButton* TimelineButtonPool::getButton(int serviceHandle, const IVRAReminder* reminder, const IVRARect& rect) {
    bool fresh = false;
    ServiceEventButton* button = take(rect, fresh);
    button->associateReminder(serviceHandle, reminder);
    place(button, rect, fresh);
    return button;
}

void TimelineButtonPool::returnButton(ServiceEventButton* button) {
    if (button == nullptr) return;
    button->associateServiceEvent(0, nullptr);
    // Return a button once per take: destroy() deletes each entry, so the list must not hold a
    // pointer twice.
    m_free.push_back(button);
}

void TimelineButtonPool::destroy() {
    for (ServiceEventButton* button : m_free) {
        button->destroy();
        delete button;
    }
    // Emptying the list lets the destructor run destroy() again after an explicit call.
    m_free.clear();
}
