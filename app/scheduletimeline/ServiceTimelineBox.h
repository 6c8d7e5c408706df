// ServiceTimelineBox: one row of the programme guide grid: the events of one service inside the
// row's time window, each a button (ServiceEventButton) whose edges follow the event's start and
// end on the row's time axis, taken from the row's own button pool. The row keeps which button has
// the focus, moves its window left and right, marks the elapsed part of events and restyles its
// buttons for a highlighted genre or an HD simulcast. When the schedule has nothing for the window
// the row shows the present and following events instead. UI thread only.
#ifndef APP_SCHEDULETIMELINE_SERVICETIMELINEBOX_H
#define APP_SCHEDULETIMELINE_SERVICETIMELINEBOX_H

#include "app/scheduletimeline/TimelineRowWindow.h"
#include "slx/core/GenreCode.h"
#include "slx/guide/ServiceEventList.h"
#include "utilities/DateTime.h"

#include <vector>

class AnyTimelineScheduleSource;
class SVGContext;
class ServiceEvent;
class ServiceEventButton;

class ServiceTimelineBox : public TimelineRowWindow {
public:
    enum : int { QUERY_MARGIN_BEFORE = 60, QUERY_MARGIN_AFTER = 600 };

    struct Item {
        ServiceEventButton* button;
        unsigned event;
    };

    ServiceTimelineBox(UIFramework& framework, SVGContext& context, AnyTimelineScheduleSource& source);
    ~ServiceTimelineBox() override;

    void setFocus(bool focus) override;
    void destroy() override;

    void create(int id, const IVRARect& rect, UIWindow* parent);
    void setServiceHandle(int handle) { m_serviceHandle = handle; }
    int serviceHandle() const { return m_serviceHandle; }

    DateTime getWindowStartTime() const { return m_windowStart; }
    DateTime getWindowEndTime() const { return m_windowEnd; }
    unsigned getWindowInterval() const { return m_windowLength; }
    DateTime getWindowMiddleTime() const { return DateTime(m_windowStart.cTime32() + m_windowLength / 2); }
    void setWindowStartTime(const DateTime& start) { m_windowStart = start; }
    void setWindowEndTime(const DateTime& end) { m_windowEnd = end; }

    void updateTimeWindow(const DateTime& start, unsigned length);
    void updateTimeWindow(const DateTime& start);
    void setInterval(unsigned length);
    // Re-reads the events of the window and lays out the buttons; false when the row is empty.
    bool refreshTimeline();
    // True when the window moved; false when only the focus moved inside the row.
    bool scrollLeft(int seconds, bool moveInside);
    bool scrollRight(int seconds, bool moveInside);
    void setFocusedEvent(DateTime time);
    // Marks the elapsed time of every button up to now.
    void indicateTime(const DateTime& now);

    const ServiceEvent* getFocusedEvent() const;
    bool isEmpty() const { return m_items.empty(); }
    bool isLoaded() const { return m_loaded; }
    void indicateGenre(GenreCode genre);
    // The genre the row's buttons highlight, 0 for none.
    GenreCode highlightedGenre() const { return m_genreOn ? m_genre : GenreCode(0); }
    void indicateHDAlternatives(bool on);

    void returnItems();
    void destroyItems();

    int focusedIndex() const { return m_focused; }
    const std::vector<Item>& items() const { return m_items; }

protected:
    int shownButtonCount() const override { return int(m_items.size()); }
    ServiceEventButton* shownButton(int index) const override { return m_items[size_t(index)].button; }

private:
    void createButton(int serviceHandle, const DateTime& start, const DateTime& end, unsigned eventIndex);
    void focusButton(int index, bool focus);
    bool unfocusForScroll(DateTime& reference);

    DateTime m_windowStart;
    DateTime m_windowEnd;
    unsigned m_windowLength = 0;
    int m_serviceHandle = 0;
    int m_focused = 0;
    ServiceEventList m_events;
    bool m_loaded = false;
    bool m_focusedFlag = false;
    bool m_genreOn = false;
    GenreCode m_genre = GenreCode(0);
    std::vector<Item> m_items;
    SVGContext& m_context;
    AnyTimelineScheduleSource& m_source;
};

#endif
