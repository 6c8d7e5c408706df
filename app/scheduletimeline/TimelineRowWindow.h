// TimelineRowWindow: what every timeline row shares, the guide's (ServiceTimelineBox) and the
// conflict dialog's (ConflictServiceTimelineBox): a window of the row's size that lets key presses
// pass (its dialog calls it), its own pool of event buttons placed relative to the row, and a
// move that takes the shown buttons along. A row says which buttons it shows. UI thread only.
#ifndef APP_SCHEDULETIMELINE_TIMELINEROWWINDOW_H
#define APP_SCHEDULETIMELINE_TIMELINEROWWINDOW_H

#include "app/scheduletimeline/TimelineButtonPool.h"
#include "ui_framework_src/UIWindow.h"

class SVGContext;
class ServiceEventButton;

class TimelineRowWindow : public UIWindow {
public:
    enum : int { SEED_BUTTONS = 7 };

    TimelineRowWindow(UIFramework& framework, SVGContext& context);

    bool handleMessage(const UIAnyMessage& message) override;

    // Makes the window at `rect` under `parent` and seeds the pool.
    void create(int id, const IVRARect& rect, UIWindow* parent);
    // The row and the buttons it shows go to `rect`.
    void move(const IVRARect& rect);

    TimelineButtonPool& pool() { return m_pool; }
    int rowWidth() const { return m_width; }
    int rowHeight() const { return m_height; }

protected:
    virtual int shownButtonCount() const = 0;
    virtual ServiceEventButton* shownButton(int index) const = 0;

    int m_width = 0;
    int m_height = 0;
    TimelineButtonPool m_pool;
};

#endif
