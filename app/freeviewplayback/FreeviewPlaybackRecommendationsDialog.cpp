/*
 * Shows a paged table of events with the details of the selected one, and lets the user book from
 * it. init() places the widgets in the rectangles the layout names, and createTable() settles how
 * many rows there are. From then on handleMessage() turns keys into moves or bookings. m_selected
 * and m_top index the event list while the row widgets stay put, so a page change only gives the
 * same rows new contents. The static previous() and next() hold the paging arithmetic, and move()
 * wraps them with the screen updates. Scheduled marks are not stored but asked afresh from the
 * reminder manager and the booking system whenever rows are filled.
 */
#include "app/freeviewplayback/FreeviewPlaybackRecommendationsDialog.h"

#include "app/AnyDvrHelper.h"
#include "app/DemoApp.h"
#include "app/EventOptionsDialog.h"
#include "app/GenreHelper.h"
#include "app/SVGHelpBar.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "booking_system/BookingSystem.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGImage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdio>

namespace FreeviewPlayback {

namespace {

QuoltTracer s_tracer("app/recommendations", false);

// Shifts both corners by the same amount, so the size is kept and only the vertical position
// changes.
IVRARect movedDown(const IVRARect& r, int d) { return IVRARect(r.topLeft().x, r.topLeft().y + d, r.bottomRight().x, r.bottomRight().y + d); }

// A string without a character array becomes "", since a std::string may not be built from null.
// Comparisons through this helper therefore treat a null and an empty text as equal.
std::string textOf(const UString& s) { return s.charArray() != nullptr ? s.charArray() : ""; }

}  // namespace

// The event list is kept as a pointer and not copied. m_dvrHelper is still null here. The help bar
// is filled once, from init(), so a helper set after that would book but have no pane.
RecommendationsDialog::RecommendationsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, UserPreferences& preferences,
                                             ServiceEventList* events)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_app(app),
      m_titleNameText(framework, context),
      m_titleStartText(framework, context),
      m_synopsisTitle(framework, context),
      m_synopsisText(framework, context),
      m_events(events),
      m_scrollBar(framework, context) {
    setDialogResult(0);
}

RecommendationsDialog::~RecommendationsDialog() {
    // Has to happen in this destructor: the widgets are members and are gone by the time the base
    // class destructor runs.
    if (isCreated()) destroy();
}

// The dialog's windows go first (with its child windows), then the rows' widgets.
void RecommendationsDialog::destroy() {
    SVGFullScreenDialog::destroy();
    m_rows.clear();
    // These widgets exist only if the layout had a rectangle for them, and the scroll bar only if
    // there was also a row to show, hence the check on each.
    for (SVGWindow* w : std::initializer_list<SVGWindow*>{&m_titleNameText, &m_titleStartText, &m_synopsisTitle, &m_synopsisText, &m_scrollBar}) {
        if (w->isCreated()) w->destroy();
    }
}

// A null list counts as no events, which lets the rest of the class work from the count without
// testing the pointer.
int RecommendationsDialog::eventCount() const { return m_events != nullptr ? int(m_events->numberOfEvents()) : 0; }

// Never returns null: an index out of range or a missing entry gives a shared blank event, so
// callers dereference the result directly. The blank is static and therefore outlives the call.
const ServiceEvent* RecommendationsDialog::eventAt(int index) const {
    static const ServiceEvent none;
    if (index < 0 || index >= eventCount()) return &none;
    const ServiceEvent* event = m_events->getEvent(unsigned(index));
    return event != nullptr ? event : &none;
}

// ---------------------------------------------------------------------------------------------
// The rules

void RecommendationsDialog::previous(int n, int rows, int& selected, int& top) {
    if (n <= 0 || selected <= 0) return;
    if (selected > top) {
        --selected;
        return;
    }
    // The selection is on the first row of the page. With 4 rows, top 6 and selected 6 become top
    // 2 and selected 5, the last row. Where less than a page lies above, top stops at 0: top 2 and
    // selected 2 become top 0 and selected 1, so the selection then lands in mid-page.
    --selected;
    top = top < rows ? 0 : top - rows;
}

// Expects rows to be no more than n, which createTable() ensures; otherwise n - rows would make
// top negative.
void RecommendationsDialog::next(int n, int rows, int& selected, int& top) {
    if (n <= 0 || selected >= n - 1) return;
    // The selection is on the last row of the page. With 10 events in 4 rows, selected 3 moves to
    // 4 and top to 4. From selected 7 it moves to 8, but top is held at 10 - 4 = 6, so the page
    // stays full and the selection sits on its third row.
    if (top + rows == selected + 1) {
        selected = top + rows;
        top = std::min(selected, n - rows);
        return;
    }
    ++selected;
}

UString RecommendationsDialog::timeText(const DateTime& local) {
    char text[32];
    // day() and month() count from 0, hence the + 1 on each: day 4, month 11, 9:05 gives "05/12
    // 09:05".
    std::snprintf(text, sizeof text, "%02u/%02u %02u:%02u", local.day() + 1, local.month() + 1, local.hour(), local.minutes());
    return UString(text);
}

// The start is converted to local time by the control interface. Without one it is shown
// unconverted.
UString RecommendationsDialog::localTimeText(const ServiceEvent& event) const {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    const DateTime start = event.startTime();
    return timeText(control != nullptr ? control->localDateTime(start, nullptr) : start);
}

// Gives 1 if a reminder is found for the event's service and id and its scheduled start equals the
// event's start, else 0. A reminder under the same id but at another time does not count. A
// missing control interface or reminder manager also gives 0.
int RecommendationsDialog::scheduledEvent(const ServiceEvent& event) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    IVRAReminderManager* reminders = nullptr;
    if (control == nullptr || !control->reminderManager(reminders) || reminders == nullptr) return 0;
    int reminderId = 0;
    const int handle = control->getServiceHandle(event);
    if (!reminders->isEventAlreadyScheduled(handle, int(event.id()), reminderId)) return 0;
    IVRAReminder reminder;
    if (!reminders->getReminderByUniqueId(reminderId, reminder)) return 0;
    return reminder.m_scheduledStart == event.startTime() ? 1 : 0;
}

bool RecommendationsDialog::programmeScheduled(const ServiceEvent& event) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control == nullptr) return false;
    const UString crid = event.programCrid();
    ServiceEventList resolved;
    // A reminder counts only if the programme CRID also resolves to at least one event in the
    // schedule. When either part fails the bookings below are still tried.
    if (control->queryScheduleProgrammeCrid(UString(), crid, resolved) && resolved.numberOfEvents() > 0 && scheduledEvent(event) != 0) return true;
    BookingSystem* bookings = control->bookingSystem();
    // An empty CRID has to stop here, or it would match every booking whose own CRID is empty.
    if (bookings == nullptr || crid.isEmpty()) return false;
    ArrayOfBookingInfo infos;
    bookings->getVisibleBookingInfo(infos, false);
    for (const BookingInfo& info : infos) {
        // A booking that already has reminders is passed over, because it is then the reminder
        // test above that decides for the single event.
        if (info.reminderIds.empty() && info.status != BOOKING_STATUS_NOT_PENDING && textOf(info.crid) == textOf(crid)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Screen

void RecommendationsDialog::init() {
    SVGFullScreenDialog::init();
    setTitle(TITLE_STRING);
    if (const RectangleDescription* place = getDescription(UString("synopsisTitle"))) m_synopsisTitle.create(0, UString(), place->rect, 1, this);
    if (const RectangleDescription* place = getDescription(UString("synopsisText"))) {
        m_synopsisText.setWrapText(true);
        m_synopsisText.setSVGName(SVGWindow::ACTIVE_FOCUSED, TEXT_LAYOUT);
        m_synopsisText.create(0, UString(), place->rect, 3, this);
    }
    // Comes after both synopsis boxes are created, because updateSynopsis() sets text only on
    // boxes that exist.
    updateSynopsis();
    if (const RectangleDescription* place = getDescription(UString("titleNameText"))) {
        m_titleNameText.setTextAlignment(SVGSurface::MIDDLE_CENTRE);
        m_titleNameText.create(0, NAME_STRING, place->rect, 1, this);
    }
    if (const RectangleDescription* place = getDescription(UString("titleStartText"))) {
        m_titleStartText.setTextAlignment(SVGSurface::MIDDLE_CENTRE);
        m_titleStartText.create(0, START_STRING, place->rect, 1, this);
    }
    createTable();
    updateHelp();
    trace_output(&s_tracer, 3, 1, 0, trace_string("%d recommended events, %d rows%s\n", eventCount(), m_rowCount, m_dvrHelper != nullptr ? ", recording" : ""));
}

// Sets m_rowCount and builds the row widgets for the first page. Without a usable row or list
// rectangle there are no rows, and move() then ignores the keys.
void RecommendationsDialog::createTable() {
    const int n = eventCount();
    const RectangleDescription* row = getDescription(UString("row"));
    const RectangleDescription* list = getDescription(UString("list"));
    const RectangleDescription* name = getDescription(UString("nameText"));
    const RectangleDescription* time = getDescription(UString("timeText"));
    const RectangleDescription* series = getDescription(UString("seriesIcon"));
    const RectangleDescription* record = getDescription(UString("recordIcon"));
    m_rows.clear();
    if (row == nullptr || list == nullptr || row->rect.height() <= 0) {
        m_rowCount = 0;
        return;
    }
    const int fit = list->rect.height() / row->rect.height();
    // At most one row per event, so a short list leaves no blank rows and rows never exceeds n in
    // the paging arithmetic.
    m_rowCount = std::min(fit, n);
    m_rows.resize(size_t(std::max(m_rowCount, 0)));
    if (const RectangleDescription* bar = getDescription(UString("scrollbar"))) {
        if (m_rowCount > 0) {
            m_scrollBar.create(0, bar->rect, this);
            m_scrollBar.setScrollPosition(n, m_rowCount, 0);
        }
    }
    // Also guards the division below: a list lower than one row gives fit 0 and so a row count of
    // 0. If only a cell rectangle is missing, the rows stay in m_rows without widgets and
    // redrawTable() skips them.
    if (m_rowCount <= 0 || name == nullptr || time == nullptr || series == nullptr || record == nullptr) return;
    // Divides by the rows that fit, not the rows used, so spacing does not depend on the number of
    // events. A list 400 high with rows of 60 fits 6 at a pitch of 66, and three events then sit
    // at offsets 0, 66 and 132.
    const int pitch = list->rect.height() / fit;
    for (int i = 0; i < m_rowCount; ++i) {
        const ServiceEvent& event = *eventAt(i);
        const int d = i * pitch;
        EventRow& r = m_rows[size_t(i)];
        r.highlight.reset(new SVGButton(m_framework, m_context));
        r.highlight->setSVGName(SVGWindow::ACTIVE_UNFOCUSED, BUTTON_LAYOUT);
        r.highlight->create(i, UString(), movedDown(row->rect, d), this);
        r.highlight->setVisible(i == 0);
        r.name.reset(new SVGTextBox(m_framework, m_context));
        r.name->setSVGName(SVGWindow::ACTIVE_FOCUSED, TEXT_LAYOUT);
        r.name->create(i, event.name(), movedDown(name->rect, d), 1, this);
        r.time.reset(new SVGTextBox(m_framework, m_context));
        r.time->setSVGName(SVGWindow::ACTIVE_FOCUSED, TEXT_LAYOUT);
        r.time->create(i, localTimeText(event), movedDown(time->rect, d), 1, this);
        r.series.reset(new SVGImage(m_framework, m_context));
        r.series->create(SERIES_IMAGE, movedDown(series->rect, d), this);
        r.series->setVisible(event.isPartOfSeries());
        r.record.reset(new SVGImage(m_framework, m_context));
        r.record->create(RECORD_IMAGE, movedDown(record->rect, d), this);
        r.record->setVisible(programmeScheduled(event));
    }
}

// Refills the existing widgets from m_top onwards and sets the highlight of each row, so it needs
// no highlight() call before or after it.
void RecommendationsDialog::redrawTable() {
    for (int i = 0; i < int(m_rows.size()); ++i) {
        EventRow& r = m_rows[size_t(i)];
        if (!r.isCreated()) continue;
        const ServiceEvent& event = *eventAt(m_top + i);
        r.highlight->setVisible(m_top + i == m_selected);
        r.name->setText(event.name());
        r.time->setText(localTimeText(event));
        r.series->setVisible(event.isPartOfSeries());
        r.record->setVisible(programmeScheduled(event));
    }
}

// Works out the row from the current m_selected and m_top, so the old row must be switched off
// before either changes.
void RecommendationsDialog::highlight(bool on) {
    const int row = m_selected - m_top;
    if (row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].highlight) m_rows[size_t(row)].highlight->setVisible(on);
}

void RecommendationsDialog::updateSynopsis() {
    const ServiceEvent& event = *eventAt(m_selected);
    std::string title = textOf(event.name());
    UString service = event.serviceName();
    // An event may carry no service name. It is then looked up by its DVB triplet, and the name is
    // queried only for a service in the application's list. If that fails too, the title is the
    // event name without brackets.
    if (service.isEmpty()) {
        IVRAControlInterface* control = m_framework.uiControlInterface();
        int handle = -1;
        if (control != nullptr && control->getServiceHandleFromDvbService(event.onid(), event.tsid(), event.sid(), handle) &&
            m_app.serviceList().findHandle(handle) != -1)
            control->queryServiceName(handle, service);
    }
    if (!service.isEmpty()) title = "[" + textOf(service) + "] " + title;
    GenreHelper genres(m_framework, m_context);
    const std::string text = "(" + textOf(genres.genreToVerboseString(event.genre(0))) + ") " + textOf(event.description());
    if (m_synopsisTitle.isCreated()) m_synopsisTitle.setText(UString(title.c_str()));
    if (m_synopsisText.isCreated()) m_synopsisText.setText(UString(text.c_str()));
    trace_output(&s_tracer, 3, 1, 0, trace_string("event %d of %d selected (row %d): %s\n", m_selected, eventCount(), m_selected - m_top, title.c_str()));
}

void RecommendationsDialog::updateHelp() {
    SVGHelpBar* help = getHelpBar();
    if (help == nullptr) return;
    // The panes side by side from the left: the record pane after those shown.
    int pane = 0;
    help->setPane(pane++, BLUE_IMAGE, EXIT_STRING, 1);
    // A single event leaves nothing to move to, so its record pane takes position 1. With more
    // events it takes position 3.
    if (eventCount() > 1) {
        help->setPane(pane++, DOWN_IMAGE, NEXT_STRING, 1);
        help->setPane(pane++, UP_IMAGE, PREVIOUS_STRING, 1);
    }
    if (m_dvrHelper != nullptr) help->setPane(pane, RECORD_BUTTON_IMAGE, RECORD_STRING, 1);
    help->update();
}

// ---------------------------------------------------------------------------------------------
// Keys

void RecommendationsDialog::afterMove() {
    if (m_scrollBar.isCreated()) m_scrollBar.setScrollPosition(eventCount(), m_rowCount, m_top);
    updateSynopsis();
}

void RecommendationsDialog::onPrevious() { move(false); }

void RecommendationsDialog::onNext() { move(true); }

// The highlight moves within the page; a new page is drawn whole.
void RecommendationsDialog::move(bool down) {
    // At either end nothing is touched, so the key causes no redraw and no synopsis update.
    if (m_rowCount <= 0 || (down ? m_selected >= eventCount() - 1 : m_selected <= 0)) return;
    // The old top is kept to tell a page change from a move within the page, which only needs the
    // highlight set on the new row.
    const int top = m_top;
    highlight(false);
    if (down) next(eventCount(), m_rowCount, m_selected, m_top);
    else previous(eventCount(), m_rowCount, m_selected, m_top);
    if (m_top != top) redrawTable();
    else highlight(true);
    afterMove();
}

bool RecommendationsDialog::onRecord() {
    // Returns true even when nothing can be booked, so the key is consumed and does not reach the
    // base class.
    if (m_dvrHelper == nullptr || eventCount() == 0) return true;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    const ServiceEvent& event = *eventAt(m_selected);
    const int handle = control != nullptr ? control->getServiceHandle(event) : -1;
    if (event.isPartOfSeries()) {
        AnyDvrHelper* helper = m_app.dvrHelper();
        if (helper != nullptr) {
            // The options dialog works with the application's own DVR helper. m_dvrHelper only
            // decides whether recording is offered at all here.
            EventOptionsDialog options(m_framework, m_context, m_app, *helper, handle, &event, true);
            options.doMenu();
        }
    } else {
        const bool booked = m_dvrHelper->recordPressedOnEvent(handle, event, true);
        trace_output(&s_tracer, 3, 1, 0, trace_string("event %u booked: %s\n", event.id(), booked ? "yes" : "no"));
    }
    // The whole page is refreshed, since one booking can change the mark of other rows, for
    // instance those with the same programme CRID.
    redrawTable();
    return true;
}

bool RecommendationsDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        case 526:
        case 579: return onRecord();
        case 522: onPrevious(); return true;
        case 523: onNext(); return true;
        case 532:
        case 557:
        case 528:
            endDialog(0);
            return true;
        // Keys not handled here, like messages of other types, go on to the base class.
        default: break;
        }
    }
    return SVGFullScreenDialog::handleMessage(message);
}

// The argument is a row on screen, not an event index: row 0 shows event m_top. A row out of range
// or without widgets gives an empty text, and the three queries below follow the same pattern.
UString RecommendationsDialog::rowName(int row) const {
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].name ? m_rows[size_t(row)].name->getText() : UString();
}

UString RecommendationsDialog::rowTime(int row) const {
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].time ? m_rows[size_t(row)].time->getText() : UString();
}

bool RecommendationsDialog::rowHighlighted(int row) const {
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].highlight && m_rows[size_t(row)].highlight->isVisible();
}

bool RecommendationsDialog::rowScheduled(int row) const {
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].record && m_rows[size_t(row)].record->isVisible();
}

}  // namespace FreeviewPlayback
