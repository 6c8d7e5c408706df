/*
 * Couples a row window with its button pool, so that the pool's offset follows the row whenever
 * the row is created or moved. Key presses are turned away before UIWindow sees them.
 */
#include "app/scheduletimeline/TimelineRowWindow.h"

#include "app/scheduletimeline/ServiceEventButton.h"
#include "ui_framework_src/UIKeyPressMessage.h"

TimelineRowWindow::TimelineRowWindow(UIFramework& framework, SVGContext& context) : UIWindow(framework), m_pool(this, framework, context) {}

bool TimelineRowWindow::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) return false;
    return UIWindow::handleMessage(message);
}

void TimelineRowWindow::create(int id, const IVRARect& rect, UIWindow* parent) {
    updateFromResource();
    m_width = rect.width();
    m_height = rect.height();
    setWindowRect(rect);
    setId(id);
    setParentWindow(parent);
    if (!isCreated()) UIWindow::create();
    // The pool is seeded last because its buttons are created with this window as their parent.
    m_pool.setParent(this);
    m_pool.setWindowPosition(rect.topLeft());
    m_pool.seed(SEED_BUTTONS);
}

void TimelineRowWindow::move(const IVRARect& rect) {
    // The old place must be read before setWindowRect() replaces it. A row going from (100, 50) to
    // (100, 90) shifts a shown button from y 50 to y 90; free buttons need no shift, as they get
    // the new offset when taken.
    const IVRARect old = getWindowRect();
    const int dx = rect.topLeft().x - old.topLeft().x, dy = rect.topLeft().y - old.topLeft().y;
    setWindowRect(rect);
    m_pool.setWindowPosition(rect.topLeft());
    for (int i = 0; i < shownButtonCount(); ++i) {
        ServiceEventButton* b = shownButton(i);
        const IVRARect at = b->getWindowRect();
        b->setWindowRect(IVRARect(at.topLeft().x + dx, at.topLeft().y + dy, at.bottomRight().x + dx, at.bottomRight().y + dy));
    }
}
