/*
 * Lays out one service's events as buttons across a time window and moves the focus and the window
 * along them. refreshTimeline is the centre: it returns the buttons to the pool, reads the events
 * again and makes a button for each event that overlaps the window. Each item holds an index into
 * m_events, so the two have to be renewed together, and m_focused is an index into m_items, not
 * into the events. The service handle, the window and the row's size must be set before a refresh.
 */
#include "app/scheduletimeline/ServiceTimelineBox.h"

#include "app/scheduletimeline/AnyTimelineScheduleSource.h"
#include "app/scheduletimeline/ServiceEventButton.h"
#include "slx/guide/ServiceEvent.h"

ServiceTimelineBox::ServiceTimelineBox(UIFramework& framework, SVGContext& context, AnyTimelineScheduleSource& source)
    : TimelineRowWindow(framework, context), m_context(context), m_source(source) {}

ServiceTimelineBox::~ServiceTimelineBox() { destroyItems(); }

void ServiceTimelineBox::create(int id, const IVRARect& rect, UIWindow* parent) {
    TimelineRowWindow::create(id, rect, parent);
    m_events.setEventList(nullptr, 0);
}

void ServiceTimelineBox::updateTimeWindow(const DateTime& start, unsigned length) {
    m_windowStart = start;
    // The length is in seconds, the unit of cTime32, and the end is derived from it so that the
    // three window values agree.
    m_windowEnd = DateTime(start.cTime32() + length);
    m_windowLength = length;
    refreshTimeline();
}

void ServiceTimelineBox::updateTimeWindow(const DateTime& start) {
    updateTimeWindow(start, m_windowLength);
    // returnItems took the focus from the buttons during the refresh, so the row's own focus state
    // is applied again.
    setFocus(m_focusedFlag);
}

void ServiceTimelineBox::setInterval(unsigned length) {
    if (!isCreated()) return;
    updateTimeWindow(m_windowStart, length);
}

// The button's edges: an event that began before the window starts at 0, one that ends after it
// is cut at the row's end.
void ServiceTimelineBox::createButton(int serviceHandle, const DateTime& start, const DateTime& end, unsigned eventIndex) {
    // Offsets in seconds are scaled to the row's width. With a window from 1000, a length of 3600
    // and a width of 720, an event from 2800 to 4600 spans 360 to 720, and one from 900 to 2800
    // spans 0 to 360. Both edges round down alike, so adjoining events share an edge. The event
    // must overlap the window, as refreshTimeline ensures; an end before the window would wrap
    // around in the unsigned subtraction.
    unsigned ws = m_windowStart.cTime32();
    // A length of 0 counts as 1 to avoid dividing by zero.
    unsigned length = m_windowLength == 0 ? 1 : m_windowLength;
    unsigned long long leftOffset, rightOffset;
    if (start.cTime32() < ws) {
        leftOffset = 0;
        rightOffset = end.cTime32() - ws;
    } else {
        leftOffset = start.cTime32() - ws;
        rightOffset = leftOffset + (end.cTime32() - start.cTime32());
    }
    // The 64-bit width makes the products below 64-bit too, so seconds times pixels does not
    // overflow.
    unsigned long long width = unsigned(m_width);
    unsigned long long left = leftOffset * width / length;
    unsigned long long right = rightOffset * width / length;
    if (right > width) right = width;
    const ServiceEvent* event = m_events.getEvent(eventIndex);
    ServiceEventButton* button = m_pool.getButton(serviceHandle, event, IVRARect(int(left), 0, int(right), m_height));
    button->setVisible(true);
    button->drawButton();
    m_items.push_back(Item{button, eventIndex});
}

bool ServiceTimelineBox::refreshTimeline() {
    // The pool was given pointers to events in m_events, so the buttons go back before that list
    // is emptied.
    returnItems();
    m_events.setEventList(nullptr, 0);
    // Starts 60 seconds early and asks for 600 seconds more than the window, so the query reaches
    // 540 seconds past its end. The overlap test below drops what lies outside.
    DateTime queryStart(m_windowStart.cTime32() - QUERY_MARGIN_BEFORE);
    bool found = m_source.querySchedule(queryStart, m_windowLength + QUERY_MARGIN_AFTER, m_serviceHandle, m_events) && m_events.numberOfEvents() > 0;
    if (!found) {
        ServiceEvent present, following;
        // Clears whatever a failed query may have left, so that the count tested below covers only
        // the present and following events.
        m_events.setEventList(nullptr, 0);
        if (m_source.queryNowNext(m_serviceHandle, present, following)) {
            bool hasNow = present.valid(), hasNext = following.valid();
            if (hasNow && hasNext) {
                ServiceEvent* both = new ServiceEvent[2];
                both[0] = present;
                both[1] = following;
                m_events.setEventList(both, 2);
            } else if (hasNow || hasNext) {
                ServiceEvent* one = new ServiceEvent[1];
                one[0] = hasNow ? present : following;
                m_events.setEventList(one, 1);
            }
        }
        if (m_events.numberOfEvents() == 0) {
            m_focused = -1;
            // A row without events still counts as loaded, so it can be scrolled on to a time that
            // has some.
            m_loaded = true;
            return false;
        }
    }
    for (unsigned i = 0; i < m_events.numberOfEvents(); ++i) {
        const ServiceEvent* event = m_events.getEvent(i);
        DateTime start = event->startTime(), end = event->endTime();
        // Events that only touch the window are left out: one ending exactly at its start, or one
        // starting exactly at its end.
        if (!(start < m_windowEnd && end > m_windowStart)) continue;
        createButton(m_serviceHandle, start, end, i);
        // The row remembers the highlighted genre, so buttons made by a scroll get it at once.
        if (m_genreOn) m_items.back().button->indicateGenre(m_genre);
    }
    // Keeps the focus index within the new buttons: too large becomes the last, negative becomes
    // the first, and a row without buttons ends at -1.
    if (m_focused >= int(m_items.size())) m_focused = int(m_items.size()) - 1;
    if (m_focused < 0 && !m_items.empty()) m_focused = 0;
    m_loaded = true;
    return true;
}

void ServiceTimelineBox::focusButton(int index, bool focus) {
    if (index >= 0 && index < int(m_items.size())) m_items[size_t(index)].button->setFocus(focus);
}

// The focused button loses the focus; its event's start is the reference a scroll focuses from.
bool ServiceTimelineBox::unfocusForScroll(DateTime& reference) {
    if (m_focused < 0 || m_focused >= int(m_items.size())) return false;
    focusButton(m_focused, false);
    reference = m_events.getEvent(m_items[size_t(m_focused)].event)->startTime();
    return true;
}

bool ServiceTimelineBox::scrollLeft(int seconds, bool moveInside) {
    if (!m_loaded) return false;
    DateTime reference;
    bool haveReference = unfocusForScroll(reference);
    --m_focused;
    // The index moves before the window does. If it still names a button and the row has the
    // focus, the window stays, and the caller has to call setFocus to focus that button. An index
    // left outside the row is brought back there as well.
    if ((m_focused >= 0 && m_focused < int(m_items.size()) && m_focusedFlag && moveInside) || seconds <= 0) return false;
    m_windowStart = DateTime(m_windowStart.cTime32() - unsigned(seconds));
    m_windowEnd = DateTime(m_windowEnd.cTime32() - unsigned(seconds));
    refreshTimeline();
    m_focused = 0;
    if (haveReference) {
        // There is no break, so the last event starting before the reference wins: with starts at
        // 10:00, 10:30 and 11:00 and a reference of 11:00, index 1 is chosen. This relies on
        // events in start order. Without an earlier one, index 0 stays.
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_events.getEvent(m_items[i].event)->startTime() < reference) m_focused = int(i);
        }
    }
    if (m_items.empty()) m_focused = -1;
    return true;
}

bool ServiceTimelineBox::scrollRight(int seconds, bool moveInside) {
    if (!m_loaded) return false;
    DateTime reference;
    bool haveReference = unfocusForScroll(reference);
    ++m_focused;
    if ((m_focused >= 0 && m_focused < int(m_items.size()) && m_focusedFlag && moveInside) || seconds <= 0) return false;
    m_windowStart = DateTime(m_windowStart.cTime32() + unsigned(seconds));
    m_windowEnd = DateTime(m_windowEnd.cTime32() + unsigned(seconds));
    refreshTimeline();
    m_focused = int(m_items.size()) - 1;
    if (haveReference) {
        // Mirror of scrollLeft: the first event starting after the reference is taken, and the
        // last button if there is none.
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_events.getEvent(m_items[i].event)->startTime() > reference) {
                m_focused = int(i);
                break;
            }
        }
    } else if (!m_items.empty()) {
        m_focused = int(m_items.size()) - 1;
    }
    return true;
}

void ServiceTimelineBox::setFocusedEvent(DateTime time) {
    if (!isCreated() || m_items.empty() || m_focused < 0) return;
    int chosen = -1;
    // Prefers the event running at the given time, then the first that starts later, then the
    // last. With events from 10:00 to 10:30 and 11:00 to 12:00, the time 10:30 picks the second,
    // because an end is exclusive; 12:30 also picks it, as the last.
    for (size_t i = 0; i < m_items.size() && chosen < 0; ++i) {
        const ServiceEvent* event = m_events.getEvent(m_items[i].event);
        if (event->startTime() <= time && time < event->endTime()) chosen = int(i);
    }
    for (size_t i = 0; i < m_items.size() && chosen < 0; ++i) {
        if (m_events.getEvent(m_items[i].event)->startTime() > time) chosen = int(i);
    }
    if (chosen < 0) chosen = int(m_items.size()) - 1;
    focusButton(m_focused, false);
    m_focused = chosen;
    // The row now counts as focused, so a following scroll may move between its buttons.
    m_focusedFlag = true;
    focusButton(m_focused, true);
}

void ServiceTimelineBox::indicateTime(const DateTime& now) {
    // Up to the window's start nothing is marked, and marks already drawn are not touched.
    if (!(now > m_windowStart)) return;
    IVRARect rect = getWindowRect();
    int x;
    if (now >= m_windowEnd) {
        x = rect.bottomRight().x;
    } else {
        unsigned length = m_windowLength == 0 ? 1 : m_windowLength;
        // A screen column, since each button compares it with its own window rectangle. With the
        // row at 200, a width of 720 and a length of 3600, a time 900 seconds into the window
        // gives 200 + 180 = 380.
        x = rect.topLeft().x + int((unsigned long long)(now.cTime32() - m_windowStart.cTime32()) * unsigned(m_width) / length);
    }
    for (const Item& item : m_items) item.button->indicateTimeAt(x);
}

const ServiceEvent* ServiceTimelineBox::getFocusedEvent() const {
    if (!isCreated() || m_items.empty() || m_focused < 0 || m_focused >= int(m_items.size())) return nullptr;
    return m_events.getEvent(m_items[size_t(m_focused)].event);
}

void ServiceTimelineBox::indicateGenre(GenreCode genre) {
    for (const Item& item : m_items) item.button->indicateGenre(genre);
    m_genre = genre;
    m_genreOn = genre != 0;
}

void ServiceTimelineBox::indicateHDAlternatives(bool on) {
    for (const Item& item : m_items) item.button->indicateHDAlternatives(on, &m_source);
}

void ServiceTimelineBox::setFocus(bool focus) {
    if (isCreated() && !m_items.empty()) {
        // Scrolling can leave the index one step outside the row, so it is clamped before use.
        if (m_focused < 0) m_focused = 0;
        if (m_focused >= int(m_items.size())) m_focused = int(m_items.size()) - 1;
        focusButton(m_focused, focus);
    }
    m_focusedFlag = focus;
    UIMessageTarget::setFocus(focus);
}

void ServiceTimelineBox::returnItems() {
    for (const Item& item : m_items) {
        item.button->setVisible(false);
        item.button->setFocus(false);
        m_pool.returnButton(item.button);
    }
    m_items.clear();
}

void ServiceTimelineBox::destroyItems() {
    // Buttons on show are deleted by the row itself. Clearing the list afterwards keeps them from
    // being deleted twice when the destructor runs this after destroy.
    for (const Item& item : m_items) {
        item.button->destroy();
        delete item.button;
    }
    m_items.clear();
    m_pool.destroy();
}

void ServiceTimelineBox::destroy() {
    UIWindow::destroy();
    destroyItems();
}
