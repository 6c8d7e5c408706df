// ListTimelineBox: the grid of the programme guide: one timeline row (ServiceTimelineBox) per
// visible channel of a service list view, all rows showing the same time window. It keeps which
// channels are on screen and which row has the focus, scrolls, wraps and pages through the
// channels in step with the channel list beside it (which gets the same keys), moves all rows'
// window together, zooms the window between one and four hours, and remembers a focus time so
// that moving between rows keeps the focus at the same point in time.
//
// The window length is one value for the whole program (two hours at start): the next guide
// opens with the length the last one was zoomed to. UI thread only.
#ifndef APP_SCHEDULETIMELINE_LISTTIMELINEBOX_H
#define APP_SCHEDULETIMELINE_LISTTIMELINEBOX_H

#include "slx/core/GenreCode.h"
#include "ui_framework_src/UIWindow.h"
#include "utilities/DateTime.h"

#include <vector>

class AnyTimelineScheduleSource;
class SVGContext;
class ServiceEvent;
class ServiceListView;
class ServiceTimelineBox;

// The channels a grid shows: the view's size and the service handle at a view index.
class AnyTimelineChannels {
public:
    virtual ~AnyTimelineChannels() {}
    virtual int size() const = 0;
    virtual int serviceHandle(int viewIndex) const = 0;
};

// The channels of a service list view.
class ViewTimelineChannels : public AnyTimelineChannels {
public:
    explicit ViewTimelineChannels(ServiceListView* view) : m_view(view) {}
    int size() const override;
    int serviceHandle(int viewIndex) const override;

private:
    ServiceListView* m_view;
};

class ListTimelineBox : public UIWindow {
public:
    enum : int { DEFAULT_INTERVAL = 7200, ZOOM_STEP = 3600, ZOOM_MAX = 14400 };

    struct UIListTimelineItem {
        int row;
        ServiceTimelineBox* timeline;
    };

    ListTimelineBox(UIFramework& framework, AnyTimelineChannels& channels, SVGContext& context, AnyTimelineScheduleSource& source);
    ~ListTimelineBox() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;

    void setInitialSelected(int item);
    void setInitialInterval(int seconds);
    void create(int rows, const IVRARect& rect, UIWindow* parent);

    void scrollUp();
    void scrollDown();
    void pageUp();
    void pageDown();
    void scrollToItem(int first, int row);

    void scrollLeft(int seconds, bool moveInside);
    void scrollRight(int seconds, bool moveInside);
    void redrawTimelinesAt(const DateTime& start, bool refocus);
    void zoom();

    void setFocusedEvent(DateTime time);
    ServiceTimelineBox* getFocused() const;
    const ServiceEvent* getFocusedEvent() const;
    bool isAnEventFocused() const;
    int getServiceHandle(unsigned row) const;

    DateTime getWindowStartTime() const;
    DateTime getWindowMiddleTime() const;
    DateTime getWindowEndTime() const;
    unsigned getWindowInterval() const;

    void indicateHDAlternatives(bool on);
    void indicateTime(const DateTime& now);
    void indicateGenre(GenreCode genre);

    int rowCount() const { return m_rowCount; }
    int focusedRow() const { return m_focusedRow; }
    int firstItem() const { return m_firstItem; }
    int lastItem() const { return m_lastItem; }
    int rowHeight() const { return m_rowHeight; }
    DateTime focusTime() const { return m_focusTime; }
    // The view index of the focused row; -1 without rows.
    int focusedItem() const { return m_rows.empty() ? -1 : m_firstItem + m_focusedRow; }
    const std::vector<UIListTimelineItem>& rows() const { return m_rows; }

    // The window length of every grid of the program.
    static unsigned windowInterval();
    static void setWindowInterval(unsigned seconds);

private:
    IVRARect slot(int index) const;
    ServiceTimelineBox* makeRow(int id, int slotIndex, int item);
    void redrawAllTimelines(const DateTime& start);
    void deleteTimelines();
    void setFocusTime();
    void addTop();
    void addBottom();
    DateTime focusedWindowStart() const;

    int m_rowCount = 0;
    IVRARect m_rect;
    AnyTimelineChannels& m_channels;
    UIWindow* m_parent = nullptr;
    int m_focusedRow = 0;
    int m_initialSelected = 0;
    int m_rowHeight = 0;
    int m_firstItem = 0;
    int m_lastItem = -1;
    GenreCode m_genre = GenreCode(0);
    std::vector<UIListTimelineItem> m_rows;
    DateTime m_focusTime;
    SVGContext& m_context;
    AnyTimelineScheduleSource& m_source;
};

#endif
