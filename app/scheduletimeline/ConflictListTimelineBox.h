// The timeline of the recording conflict dialog: beside the channel name list, one row per
// service (ConflictServiceTimelineBox) shows the listed bookings on that service as guide event
// buttons over one time window that spans every listed booking, from the earliest start rounded
// down to ten minutes to the latest end plus what is left to the next ten-minute mark (a full ten
// minutes when it ends on one). ConflictListTimelineBox owns the rows and the vertical focus; a
// row owns its buttons (from its own pool) and the horizontal focus, which never moves the
// window. Neither takes key presses: the dialog calls them. The services come from the channels
// of the dialog's service view (the guide's AnyTimelineChannels). Times of the windows are local;
// the focus time is UTC. UI thread only.
#ifndef APP_SCHEDULETIMELINE_CONFLICTLISTTIMELINEBOX_H
#define APP_SCHEDULETIMELINE_CONFLICTLISTTIMELINEBOX_H

#include "app/scheduletimeline/TimelineRowWindow.h"
#include "slx/guide/IVRAReminder.h"
#include "ui_framework_src/UIWindow.h"
#include "utilities/DateTime.h"

#include <memory>
#include <vector>

class IVRAControlInterface;
class SVGContext;
class ServiceEventButton;
class AnyTimelineChannels;

// One booking of the conflict dialog: the dialog's own copy, and whether the user keeps it.
struct ConflictListItem {
    std::unique_ptr<IVRAReminder> reminder;
    // The booking is kept.
    bool record = true;
    // The booking is to be replaced by the alternative broadcast marked for it (the recording
    // profile's conflict dialog).
    bool useAlternative = false;
};
typedef std::vector<ConflictListItem> ArrayOfConflictListItem;

// A booking's times as the timeline shows them: the booked (unpadded) start and end when both are
// set, else its start and end.
DateTime conflictShownStart(const IVRAReminder& reminder);
DateTime conflictShownEnd(const IVRAReminder& reminder);

// The window over bookings from earliest to latest (UTC seconds): start with the seconds dropped
// and the minutes rounded down to ten, end with the seconds dropped plus 600 less the minutes
// past the last ten-minute mark.
struct ConflictWindow {
    unsigned start = 0;
    unsigned end = 0;
};
ConflictWindow conflictWindow(unsigned earliest, unsigned latest);

// Which services the rows show at creation: with S services, rows R and the selection asked for
// P (0 < P < S): P first when P < S - R, else the last R with P's row focused; otherwise from 0.
struct ConflictRows {
    int firstService = 0;
    int focusedRow = 0;
};
ConflictRows conflictRows(int services, int rows, int initialSelection);

class ConflictServiceTimelineBox : public TimelineRowWindow {
public:
    ConflictServiceTimelineBox(UIFramework& framework, SVGContext& context, const ArrayOfConflictListItem& conflicts);
    ~ConflictServiceTimelineBox() override;

    void setFocus(bool focus) override;
    void destroy() override;

    void setServiceHandle(int handle) { m_serviceHandle = handle; }
    int getServiceHandle() const { return m_serviceHandle; }

    // The window (local times) the bookings are placed in.
    void updateTimeWindow(const DateTime& start, unsigned length);
    // Returns every button, then places every listed booking on the service.
    void fillEvents(int serviceHandle, IVRAControlInterface* control);

    DateTime getWindowStartTime() const { return m_windowStart; }
    unsigned getWindowInterval() const { return m_windowLength; }
    DateTime getWindowMiddleTime() const { return DateTime(m_windowStart.cTime32() + m_windowLength / 2); }
    DateTime getWindowEndTime() const { return m_windowEnd; }
    const IVRAReminder* getFocusedEvent() const;
    // Focuses the first booking (start order) that runs at t or starts after it, else the last;
    // t is local.
    void setFocusedEvent(const DateTime& localTime);
    bool isEmpty() const { return m_items.empty(); }
    // The focus moves to the previous or next booking, never wrapping; the window stays, so the
    // answer is always false (nothing scrolled).
    bool scrollLeft();
    bool scrollRight();

    int focusedIndex() const { return m_focused; }
    int buttonCount() const { return static_cast<int>(m_items.size()); }
    ServiceEventButton* button(int index) const { return index >= 0 && index < buttonCount() ? m_items[size_t(index)] : nullptr; }

protected:
    int shownButtonCount() const override { return buttonCount(); }
    ServiceEventButton* shownButton(int index) const override { return m_items[size_t(index)]; }

private:
    void place(const IVRAReminder& booking, IVRAControlInterface* control);
    void returnItems();
    void focusButton(int index, bool focus);

    int m_serviceHandle = 0;
    DateTime m_windowStart;
    DateTime m_windowEnd;
    unsigned m_windowLength = 0;
    int m_focused = 0;
    std::vector<ServiceEventButton*> m_items;
    const ArrayOfConflictListItem& m_conflicts;
};

class ConflictListTimelineBox : public UIWindow {
public:
    ConflictListTimelineBox(UIFramework& framework, SVGContext& context, AnyTimelineChannels& channels, const ArrayOfConflictListItem& conflicts,
                            const IVRAReminder& newReminder);
    ~ConflictListTimelineBox() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;

    void setInitialSelected(int viewIndex) {
        if (!isCreated()) m_initialSelection = viewIndex;
    }

    void create(int rows, const IVRARect& rect, UIWindow* parent);

    void scrollUp();
    void scrollDown();
    void scrollLeft();
    void scrollRight();

    ConflictServiceTimelineBox* getFocused() const;
    const IVRAReminder* getFocusedEvent() const;
    // Focuses the booking at or after a UTC time in the focused row.
    void setFocusedEvent(const DateTime& utc);
    // 0 beyond the shown rows.
    int getServiceHandle(unsigned row) const;
    DateTime getWindowStartTime() const;
    DateTime getWindowMiddleTime() const;
    DateTime getWindowEndTime() const;

    int rowCount() const { return m_rowCount; }
    int rowHeight() const { return m_rowHeight; }
    int firstService() const { return m_firstService; }
    int focusedRow() const { return m_focusedRow; }

private:
    void makeRows(int firstService);
    void deleteRows();
    ConflictServiceTimelineBox* makeRow(int row, int viewIndex);
    IVRARect rowRect(int row) const;
    void fillEvents();
    void focusNewRow();
    void setFocusTime();
    DateTime toLocal(const DateTime& utc) const;
    DateTime toUtc(const DateTime& local) const;

    SVGContext& m_context;
    AnyTimelineChannels& m_channels;
    const ArrayOfConflictListItem& m_conflicts;
    const IVRAReminder& m_newReminder;
    IVRAControlInterface* m_control;
    IVRARect m_rect;
    int m_rowCount = 0;
    int m_rowHeight = 0;
    int m_firstService = 0;
    int m_focusedRow = 0;
    int m_initialSelection = 0;
    DateTime m_focusTime;
    // The window every row shows (local start, length).
    DateTime m_windowStart;
    unsigned m_windowLength = 0;
    std::vector<std::unique_ptr<ConflictServiceTimelineBox>> m_rows;
};

#endif
