/*
 * Shows a scrolling grid of services against time, one ServiceTimelineBox per visible row.
 * m_firstItem and m_lastItem are the view indices on screen and m_focusedRow a position within
 * m_rows, so the focused service is m_firstItem + m_focusedRow. Vertical moves shift these
 * indices, replace rows where needed and then ask the new focused row for the event at
 * m_focusTime; horizontal moves shift the rows' windows together and record a new m_focusTime.
 * create() has to come first, and getFocused() is null while there are no rows.
 */
#include "app/scheduletimeline/ListTimelineBox.h"

#include "app/scheduletimeline/AnyTimelineScheduleSource.h"
#include "app/scheduletimeline/ServiceTimelineBox.h"
#include "app/servicelistviews/ServiceListView.h"
#include "slx/guide/ServiceEvent.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <atomic>

namespace {
QuoltTracer s_tracer("app/scheduletimeline/listtimelinebox", false);
// Shared by all the grids in the process, so a zoom in one also sets the window length of rows
// that another makes later.
std::atomic<unsigned> s_windowInterval{ListTimelineBox::DEFAULT_INTERVAL};
}  // namespace

// Without a view there are no channels: the size is 0 and each handle is 0.
int ViewTimelineChannels::size() const { return m_view == nullptr ? 0 : m_view->size(); }

int ViewTimelineChannels::serviceHandle(int viewIndex) const { return m_view == nullptr ? 0 : m_view->serviceHandle(viewIndex); }

unsigned ListTimelineBox::windowInterval() { return s_windowInterval.load(); }

void ListTimelineBox::setWindowInterval(unsigned seconds) { s_windowInterval.store(seconds); }

ListTimelineBox::ListTimelineBox(UIFramework& framework, AnyTimelineChannels& channels, SVGContext& context, AnyTimelineScheduleSource& source)
    : UIWindow(framework), m_channels(channels), m_context(context), m_source(source) {}

ListTimelineBox::~ListTimelineBox() { deleteTimelines(); }

// Keys are reported as not handled; the owner turns them into calls such as scrollUp() or
// scrollLeft().
bool ListTimelineBox::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) return false;
    return UIWindow::handleMessage(message);
}

void ListTimelineBox::destroy() {
    UIWindow::destroy();
    deleteTimelines();
}

// Taken into account by create() alone, so it is ignored once the grid exists.
void ListTimelineBox::setInitialSelected(int item) {
    if (!isCreated()) m_initialSelected = item;
}

// Changes the shared length, not one of this grid's own; zero, negative values and calls after
// creation are ignored.
void ListTimelineBox::setInitialInterval(int seconds) {
    if (!isCreated() && seconds > 0) setWindowInterval(unsigned(seconds));
}

// With the grid's top at 100 and rows 40 high, index 3 covers 220 to 260.
IVRARect ListTimelineBox::slot(int index) const {
    int top = m_rect.topLeft().y + index * m_rowHeight;
    return IVRARect(m_rect.topLeft().x, top, m_rect.bottomRight().x, top + m_rowHeight);
}

// The caller owns the returned row and has to put it into m_rows, where deleteTimelines() will
// find it. It also has to set the time window, which is not done here.
ServiceTimelineBox* ListTimelineBox::makeRow(int id, int slotIndex, int item) {
    ServiceTimelineBox* row = new ServiceTimelineBox(m_framework, m_context, m_source);
    row->create(id, slot(slotIndex), m_parent);
    row->setServiceHandle(m_channels.serviceHandle(item));
    return row;
}

// Rows are appended to m_rows, so a grid that is made again must have been destroyed first. The
// number of rows is cut to the number of channels; with none, m_lastItem becomes -1 and nothing is
// focused.
void ListTimelineBox::create(int rows, const IVRARect& rect, UIWindow* parent) {
    m_parent = parent;
    setParentWindow(parent);
    setWindowRect(rect);
    if (!isCreated()) UIWindow::create();
    m_rect = rect;
    int size = m_channels.size();
    m_rowCount = rows < size ? rows : size;
    if (m_rowCount < 0) m_rowCount = 0;
    // The rows line up with the channel list's rows even when the view is smaller.
    m_rowHeight = rows > 0 ? rect.height() / rows : 0;
    DateTime now = m_source.now();
    // The window starts on the full hour: at 14:37 it begins at 14:00, so the running programmes
    // are in view.
    DateTime start(now.year(), now.month(), now.day(), now.hour(), 0, 0);
    int m = m_initialSelected, n = m_rowCount;
    // Puts the initial item on top if a full page follows it, else shows the last page. With 50
    // channels and 8 rows, item 20 gives 20 to 27 with row 0 focused, and item 45 gives 42 to 49
    // with row 3 focused. Item 0 or one out of range starts at the top.
    if (m > 0 && m < size && m < size - n) {
        m_firstItem = m;
        m_lastItem = m + n - 1;
        m_focusedRow = 0;
    } else if (m > 0 && m < size) {
        m_firstItem = size - n;
        m_lastItem = size - 1;
        m_focusedRow = m - (size - n);
    } else {
        m_firstItem = 0;
        m_lastItem = n - 1;
        m_focusedRow = 0;
    }
    for (int i = 0; i < n; ++i) {
        ServiceTimelineBox* row = makeRow(i, i, m_firstItem + i);
        m_rows.push_back(UIListTimelineItem{i, row});
        row->updateTimeWindow(start, windowInterval());
        // A grid made again (the guide's list rebuilt) keeps the genre it highlighted.
        row->indicateGenre(m_genre);
    }
    if (ServiceTimelineBox* focused = getFocused()) focused->setFocus(true);
    setFocusTime();
}

// Makes rows for m_firstItem to m_lastItem, so both must be set and the old rows deleted
// beforehand. It focuses nothing; the callers do that afterwards through setFocusedEvent().
void ListTimelineBox::redrawAllTimelines(const DateTime& start) {
    for (int k = m_firstItem; k <= m_lastItem; ++k) {
        ServiceTimelineBox* row = makeRow(k, k - m_firstItem, k);
        m_rows.push_back(UIListTimelineItem{k, row});
        row->updateTimeWindow(start, windowInterval());
        row->indicateGenre(m_genre);
    }
}

// The rows are owned through raw pointers. Clearing the list makes a second call harmless, as when
// the destructor follows destroy().
void ListTimelineBox::deleteTimelines() {
    for (const UIListTimelineItem& item : m_rows) {
        item.timeline->destroy();
        delete item.timeline;
    }
    m_rows.clear();
}

// Picks the time that vertical moves aim for: the focused event's start, else the present if the
// window holds it, else the window's middle. Moving up or down does not call this, so passing a
// row with longer programmes does not make the column drift.
void ListTimelineBox::setFocusTime() {
    ServiceTimelineBox* row = getFocused();
    if (row == nullptr) return;
    const ServiceEvent* event = row->getFocusedEvent();
    if (event != nullptr && event->valid()) {
        m_focusTime = event->startTime();
        return;
    }
    DateTime now = m_source.now();
    if (row->getWindowStartTime() <= now && now <= row->getWindowEndTime()) {
        m_focusTime = now;
    } else {
        // The window's times are UTC already: the middle is taken as it is.
        m_focusTime = row->getWindowMiddleTime();
    }
}

// Read before the rows are deleted, so that the new ones can open on the same window. The first
// row stands in when none is focused.
DateTime ListTimelineBox::focusedWindowStart() const {
    ServiceTimelineBox* row = getFocused();
    if (row != nullptr) return row->getWindowStartTime();
    return m_rows.empty() ? DateTime() : m_rows.front().timeline->getWindowStartTime();
}

// Tries in turn to move the focus up a row, to shift the page by one channel, and to wrap round to
// the end. With 10 channels and 4 rows, going up from item 0 shows items 6 to 9 with row 3
// focused; if all channels fit, just the focus wraps. It needs existing rows, not merely a row
// count.
void ListTimelineBox::scrollUp() {
    int size = m_channels.size(), n = m_rowCount;
    if (n <= 0) return;
    if (m_focusedRow > 0) {
        getFocused()->setFocus(false);
        --m_focusedRow;
    } else if (m_firstItem > 0) {
        --m_firstItem;
        --m_lastItem;
        // m_focusedRow stays 0, which is now the position of the row added on top.
        addTop();
    } else if (n != size) {
        // Copied before the deletion, as the rows are the holders of the current window.
        DateTime kept = m_rows.front().timeline->getWindowStartTime();
        deleteTimelines();
        m_firstItem = size - n;
        m_lastItem = size - 1;
        m_focusedRow = n - 1;
        redrawAllTimelines(kept);
    } else {
        getFocused()->setFocus(false);
        m_focusedRow = n - 1;
    }
    // The same m_focusTime is used for each step, so going down and up again asks the first row
    // for its original time.
    if (ServiceTimelineBox* row = getFocused()) row->setFocusedEvent(m_focusTime);
}

// The mirror of scrollUp(): with 10 channels and 4 rows, going down from item 9 rebuilds the page
// with items 0 to 3 and focuses row 0.
void ListTimelineBox::scrollDown() {
    int size = m_channels.size(), n = m_rowCount;
    if (n <= 0) return;
    if (m_focusedRow < n - 1) {
        getFocused()->setFocus(false);
        ++m_focusedRow;
    } else if (m_lastItem < size - 1) {
        ++m_firstItem;
        ++m_lastItem;
        addBottom();
    } else if (n == size) {
        getFocused()->setFocus(false);
        m_focusedRow = 0;
    } else {
        DateTime kept = m_rows.front().timeline->getWindowStartTime();
        deleteTimelines();
        m_firstItem = 0;
        m_lastItem = n - 1;
        m_focusedRow = 0;
        redrawAllTimelines(kept);
    }
    if (ServiceTimelineBox* row = getFocused()) row->setFocusedEvent(m_focusTime);
}

// Expects m_firstItem to be lowered already. The focus is taken off first, because getFocused()
// goes by position and would name another row after the shift.
void ListTimelineBox::addTop() {
    if (ServiceTimelineBox* focused = getFocused()) focused->setFocus(false);
    // Read before the last row is deleted: in a grid of one row, front and back are the same
    // object.
    DateTime start = m_rows.front().timeline->getWindowStartTime();
    ServiceTimelineBox* last = m_rows.back().timeline;
    last->destroy();
    delete last;
    m_rows.pop_back();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i].row = int(i) + 1;
        m_rows[i].timeline->move(slot(int(i) + 1));
    }
    ServiceTimelineBox* row = makeRow(0, 0, m_firstItem);
    m_rows.insert(m_rows.begin(), UIListTimelineItem{0, row});
    row->indicateGenre(m_genre);
    row->updateTimeWindow(start, windowInterval());
}

// Expects m_lastItem to be raised already. The other rows are moved and reused, so just one new
// timeline has to be filled.
void ListTimelineBox::addBottom() {
    if (ServiceTimelineBox* focused = getFocused()) focused->setFocus(false);
    ServiceTimelineBox* first = m_rows.front().timeline;
    DateTime start = first->getWindowStartTime();
    first->destroy();
    delete first;
    m_rows.erase(m_rows.begin());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i].row = int(i);
        m_rows[i].timeline->move(slot(int(i)));
    }
    int n = m_rowCount;
    ServiceTimelineBox* row = makeRow(n - 1, n - 1, m_lastItem);
    m_rows.push_back(UIListTimelineItem{n - 1, row});
    row->indicateGenre(m_genre);
    row->updateTimeWindow(start, windowInterval());
}

// Moves the page up by its own height and keeps the time window: with 5 rows, items 7 to 11 become
// 2 to 6. The focus need not be taken off, since the rows are deleted.
void ListTimelineBox::pageUp() {
    int n = m_rowCount;
    if (n <= 0) return;
    DateTime kept = focusedWindowStart();
    deleteTimelines();
    m_lastItem -= n;
    // Less than a full page is left above, so the page stops at the first channel: items 3 to 7
    // become 0 to 4. m_firstItem still holds the old value here and is set afterwards.
    if (m_lastItem < n) {
        m_lastItem = n - 1;
        int k = m_firstItem + m_focusedRow - n;
        m_focusedRow = k <= 0 ? 0 : k - 1;
    }
    m_firstItem = m_lastItem - n + 1;
    redrawAllTimelines(kept);
    if (ServiceTimelineBox* row = getFocused()) row->setFocusedEvent(m_focusTime);
}

void ListTimelineBox::pageDown() {
    int n = m_rowCount, size = m_channels.size();
    if (n <= 0) return;
    DateTime kept = focusedWindowStart();
    deleteTimelines();
    m_lastItem += n;
    // The page would run past the end, so it stops at the last channel: with 20 channels and 5
    // rows, items 12 to 16 become 15 to 19.
    if (m_lastItem >= size) {
        m_lastItem = size - 1;
        int k = m_firstItem + m_focusedRow + n;
        m_focusedRow = k < size - 1 ? k - (size - 1 - n) - 2 : n - 1;
    }
    m_firstItem = m_lastItem + 1 - n;
    redrawAllTimelines(kept);
    if (ServiceTimelineBox* row = getFocused()) row->setFocusedEvent(m_focusTime);
}

// Neither argument is checked against the view: the caller must keep first plus the row count
// within the channels and row below the row count. With a row out of range nothing is focused.
void ListTimelineBox::scrollToItem(int first, int row) {
    int n = m_rowCount;
    if (n <= 0) return;
    DateTime kept = focusedWindowStart();
    deleteTimelines();
    m_focusedRow = row;
    m_firstItem = first;
    m_lastItem = first + n - 1;
    redrawAllTimelines(kept);
    if (ServiceTimelineBox* focused = getFocused()) focused->setFocusedEvent(m_focusTime);
}

void ListTimelineBox::scrollLeft(int seconds, bool moveInside) {
    ServiceTimelineBox* focused = getFocused();
    if (focused == nullptr) return;
    // The focused row decides: the others follow just when its window moved along, as told by its
    // return value, and with the same arguments, which keeps all rows on one window. It is left
    // out of the loop because it has already moved.
    if (focused->scrollLeft(seconds, moveInside)) {
        for (const UIListTimelineItem& item : m_rows) {
            if (item.timeline != focused) item.timeline->scrollLeft(seconds, moveInside);
        }
    }
    focused->setFocus(true);
    // Comes last, as the move may have changed which event is focused.
    setFocusTime();
}

void ListTimelineBox::scrollRight(int seconds, bool moveInside) {
    ServiceTimelineBox* focused = getFocused();
    if (focused == nullptr) return;
    if (focused->scrollRight(seconds, moveInside)) {
        for (const UIListTimelineItem& item : m_rows) {
            if (item.timeline != focused) item.timeline->scrollRight(seconds, moveInside);
        }
    }
    focused->setFocus(true);
    setFocusTime();
}

// Without refocus, m_focusTime keeps its old value, even if that now lies outside the window.
void ListTimelineBox::redrawTimelinesAt(const DateTime& start, bool refocus) {
    for (const UIListTimelineItem& item : m_rows) item.timeline->updateTimeWindow(start);
    if (refocus) setFocusTime();
}

// Steps the length up by ZOOM_STEP until it reaches ZOOM_MAX, then starts again at one step. The
// new length is stored as well as applied, so rows made by later scrolling match those on screen.
void ListTimelineBox::zoom() {
    unsigned length = windowInterval();
    length = length < unsigned(ZOOM_MAX) ? length + ZOOM_STEP : unsigned(ZOOM_STEP);
    setWindowInterval(length);
    for (const UIListTimelineItem& item : m_rows) item.timeline->setInterval(length);
    if (ServiceTimelineBox* focused = getFocused()) focused->setFocus(true);
}

// What is remembered is the start of the event the row chose, not the time passed in.
void ListTimelineBox::setFocusedEvent(DateTime time) {
    ServiceTimelineBox* focused = getFocused();
    if (focused == nullptr) return;
    focused->setFocusedEvent(time);
    setFocusTime();
}

// Null before create(), after the rows are deleted and for an empty view; callers that may run
// then have to test it.
ServiceTimelineBox* ListTimelineBox::getFocused() const {
    if (m_rows.empty() || m_focusedRow < 0 || m_focusedRow >= int(m_rows.size())) return nullptr;
    return m_rows[size_t(m_focusedRow)].timeline;
}

const ServiceEvent* ListTimelineBox::getFocusedEvent() const {
    ServiceTimelineBox* focused = getFocused();
    return focused == nullptr ? nullptr : focused->getFocusedEvent();
}

bool ListTimelineBox::isAnEventFocused() const {
    ServiceTimelineBox* focused = getFocused();
    return focused != nullptr && !focused->isEmpty();
}

// Takes a row on the screen, not a view index: with m_firstItem at 6, row 2 is item 8. A negative
// number cast to unsigned is huge and gives 0 as well.
int ListTimelineBox::getServiceHandle(unsigned row) const {
    if (row >= unsigned(m_rowCount)) return 0;
    return m_channels.serviceHandle(m_firstItem + int(row));
}

DateTime ListTimelineBox::getWindowStartTime() const {
    ServiceTimelineBox* f = getFocused();
    return f == nullptr ? DateTime() : f->getWindowStartTime();
}

DateTime ListTimelineBox::getWindowMiddleTime() const {
    ServiceTimelineBox* f = getFocused();
    return f == nullptr ? DateTime() : f->getWindowMiddleTime();
}

DateTime ListTimelineBox::getWindowEndTime() const {
    ServiceTimelineBox* f = getFocused();
    return f == nullptr ? DateTime() : f->getWindowEndTime();
}

// The length the focused row actually uses, or 0 without one; windowInterval() is the shared
// length for rows still to be made.
unsigned ListTimelineBox::getWindowInterval() const {
    ServiceTimelineBox* f = getFocused();
    return f == nullptr ? 0 : f->getWindowInterval();
}

// Reaches the rows that exist now; the setting is not stored here for rows made later.
void ListTimelineBox::indicateHDAlternatives(bool on) {
    for (const UIListTimelineItem& item : m_rows) item.timeline->indicateHDAlternatives(on);
}

void ListTimelineBox::indicateTime(const DateTime& now) {
    for (const UIListTimelineItem& item : m_rows) item.timeline->indicateTime(now);
}

void ListTimelineBox::indicateGenre(GenreCode genre) {
    for (const UIListTimelineItem& item : m_rows) item.timeline->indicateGenre(genre);
    // Remembered so that rows made by scrolling, paging or a new create() show the same genre.
    m_genre = genre;
}
