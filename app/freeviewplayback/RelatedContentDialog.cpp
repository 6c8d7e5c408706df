/*
 * Lists the programmes and series that a service promotes while the dialog is open, and books or
 * cancels the selected one with the record key. init registers for trailer messages; each accepted
 * one adds a row, until the finished message closes the list to further items. The booked state
 * belongs to the booking system and the reminders: item.booked only caches the last answer,
 * renewed for the rows of the page when they are drawn and for the selected row before the record
 * key acts. CRIDs are held in lower case and, together with the series flag, tell the rows apart.
 */
#include "app/freeviewplayback/RelatedContentDialog.h"

#include "app/AnyDvrHelper.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/SVGHelpBar.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "booking_system/BookingSystem.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/tables/Guidance.h"
#include "slx/tables/RelatedContent.h"
#include "svg_widgets_src/SVGImage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITrailerBookingFinishedMessage.h"
#include "ui_framework_src/UITrailerBookingMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

namespace {

QuoltTracer s_tracer("app/relatedcontentdialog", false);

// Building a std::string from a null pointer is undefined, so null becomes an empty string here
// and callers need no test.
std::string textOf(const UString& s) { return s.charArray() != nullptr ? s.charArray() : ""; }

std::string lowerCase(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

// Static, so the choice made with the info key outlives the dialog and holds for the next one.
bool RelatedContentDialog::s_synopsisShown = false;

RelatedContentDialog::RelatedContentDialog(UIFramework& framework, SVGContext& context, int serviceId, DemoApp& app, AnyDvrHelper& helper,
                                           TunerManager& tuners, UserPreferences& preferences)
    : SVGFullScreenListDialog(framework, context, app, helper, tuners, preferences, true), m_serviceId(serviceId), m_tunerManager(tuners) {
    setNormalSVGName(NORMAL_LAYOUT);
    setSynopsisSVGName(SYNOPSIS_LAYOUT);
    setPlainRowTexts(true);
}

// Deregistering comes first, so that no trailer message is sent to a dialog being taken down.
// destroy is called here because virtual calls from a base destructor would no longer reach this
// class's overrides.
RelatedContentDialog::~RelatedContentDialog() {
    if (UIFrameworkControlInterface* bridge = m_framework.uiFrameworkControlInterface()) bridge->deregisterForTrailerBookingMessages(targetHandle());
    if (isCreated()) destroy();
}

IVRAControlInterface* RelatedContentDialog::control() const { return m_framework.uiControlInterface(); }

BookingSystem* RelatedContentDialog::bookings() const { return control() != nullptr ? control()->bookingSystem() : nullptr; }

// Null covers both a missing control interface and a failed lookup; callers treat the two alike.
IVRAReminderManager* RelatedContentDialog::reminderList() const {
    IVRAReminderManager* reminders = nullptr;
    if (control() == nullptr || !control()->reminderManager(reminders)) return nullptr;
    return reminders;
}

// Two items are the same when their CRIDs match without regard to case and both have the same
// series flag. One CRID can therefore stand in the list twice, once as a programme and once as a
// series.
bool RelatedContentDialog::listed(const std::vector<RelatedContentDialogItem>& items, const UString& uri, bool series) {
    const std::string wanted = lowerCase(textOf(uri));
    for (const RelatedContentDialogItem& item : items) {
        if (item.series == series && lowerCase(textOf(item.crid)) == wanted) return true;
    }
    return false;
}

// Registration is the last step but the trace, so the title, help and first page are in place
// before items arrive. The result is set to 1 beforehand; leaving with a relayed key ends the
// dialog with 0 instead.
void RelatedContentDialog::init() {
    SVGFullScreenListDialog::init();
    m_app.notifyEnteredGuide();
    setTitle(TITLE_STRING);
    updateHelp();
    setSelectedPageIndex(getSelectedPageIndex());
    refreshContents(false);
    setDialogResult(1);
    // The publisher gives again every item it holds: they arrive as messages right after.
    if (UIFrameworkControlInterface* bridge = m_framework.uiFrameworkControlInterface()) bridge->registerForTrailerBookingMessages(targetHandle());
    trace_output(&s_tracer, 3, 1, 0, trace_string("trailer bookings of service 0x%x\n", unsigned(m_serviceId)));
}

void RelatedContentDialog::createComponents() {
    SVGFullScreenListDialog::createComponents();
    // displayItems and rowBooked find an icon by its row number, so a rebuild must not append to
    // the old pointers.
    m_bookingIcons.clear();
    for (int row = 0; row < pageSize(); ++row) {
        m_names.push_back(makeRowText("nameText", row));
        m_times.push_back(makeRowText("timeText", row));
        makeRowIcon("seriesIcon", row, SERIES_IMAGE, SERIES);
        m_bookingIcons.push_back(makeRowImage("bookingIcon", row, TRAILER_IMAGE));
    }
}

// The layout name has to be chosen before the base redraws. The title, help, selection and rows
// are then put back on the redrawn screen.
void RelatedContentDialog::redrawDialog() {
    setSVGName(isSynopsisVisible() ? getSynopsisSVGName() : getNormalSVGName());
    SVGFullScreenListDialog::redrawDialog();
    setTitle(TITLE_STRING);
    updateHelp();
    setSelectedPageIndex(getSelectedPageIndex());
    refreshContents(false);
}

bool RelatedContentDialog::onInfoKey(const UIKeyPressMessage&) {
    s_synopsisShown = !s_synopsisShown;
    redrawDialog();
    return true;
}

void RelatedContentDialog::updateHelp() {
    SVGHelpBar* help = getHelpBar();
    if (help == nullptr) return;
    help->setPane(0, RECORD_IMAGE, RECORD_CANCEL_STRING, 1);
    help->setPane(1, INFO_IMAGE, DETAILS_STRING, 1);
    help->update();
}

bool RelatedContentDialog::getSynopsis(int id, UString& title, UString& text) const {
    if (!isValidId(id)) return false;
    title = m_items[size_t(id)].name;
    text = m_items[size_t(id)].text;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Items

RelatedContentDialogItem RelatedContentDialog::makeItem(const RelatedContent& content, const UString& text) {
    RelatedContentDialogItem item;
    // One lower-case form is kept, so the schedule query, the booking and the cancellation all use
    // the same text.
    item.crid = UString(lowerCase(textOf(content.uri())).c_str());
    item.name = content.eventName();
    item.text = text;
    item.series = content.series();
    IVRAControlInterface* c = control();
    if (!item.series && c != nullptr) {
        // firstShowing returns a pointer into this list, so the list must live as long as earliest
        // is used.
        ServiceEventList events;
        const ServiceEvent* earliest = c->queryScheduleProgrammeCrid(UString(), item.crid, events) ? firstShowing(events) : nullptr;
        if (earliest != nullptr) {
            const ServiceEvent& first = *earliest;
            const DateTime start = c->localDateTime(first.startTime(), nullptr), end = c->localDateTime(first.endTime(), nullptr);
            char buffer[50];
            // The length never goes negative: a start of 1800 and an end of 4500 give 2700, while
            // an end of 1800 or less gives 0. If the conversion fails, or no showing was found,
            // the time text stays as it was created.
            if (start.convertToStringWithDuration(buffer, sizeof buffer, end.cTime32() > start.cTime32() ? end.cTime32() - start.cTime32() : 0))
                item.timeText = UString(buffer);
        }
    }
    item.booked = bookedByCrid(item.crid);
    return item;
}

// Only statuses 1 to 3 count as booked; 4, for example, gives false. The status is read only after
// checkBooking has answered true.
bool RelatedContentDialog::bookedByCrid(const UString& crid) {
    int status = 0;
    BookingSystem* system = bookings();
    return system != nullptr && system->checkBooking(textOf(crid).c_str(), status) && status >= 1 && status <= 3;
}

// Returns the showing with the earliest start, or null for an empty list. The comparison is
// strict, so among equal starts the first in the list wins: starts of 900, 600 and 600 give the
// second event. The pointer belongs to the list.
const ServiceEvent* RelatedContentDialog::firstShowing(const ServiceEventList& events) {
    const ServiceEvent* first = nullptr;
    for (unsigned i = 0; i < events.numberOfEvents(); ++i) {
        const ServiceEvent* e = events.getEvent(i);
        if (e != nullptr && (first == nullptr || e->startTime().cTime32() < first->startTime().cTime32())) first = e;
    }
    return first;
}

void RelatedContentDialog::onTrailerBookingMessage(const RelatedContent& content) {
    if (m_finished) return;
    // Items of another service are dropped, and so are repeats, which would otherwise add a second
    // row for the same CRID and kind.
    if (int(content.serviceId()) != m_serviceId || listed(m_items, content.uri(), content.series())) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("item \"%s\" dropped\n", textOf(content.uri()).c_str()));
        return;
    }
    const UString& text = content.promotionalText(getPreferences().getTextLanguage());
    // Growing the vector can move its elements, so references into m_items do not survive this
    // line.
    m_items.push_back(makeItem(content, text));
    trace_output(&s_tracer, 3, 1, 0, trace_string("item %d: \"%s\"%s\n", int(m_items.size()) - 1, textOf(content.eventName()).c_str(), content.series() ? " (series)" : ""));
    // Drawn at once, so the new row does not wait for the next refresh.
    displayItems();
}

bool RelatedContentDialog::anyShowingScheduled(const ServiceEventList& events, const std::function<bool(const ServiceEvent&)>& scheduled) {
    for (unsigned i = 0; i < events.numberOfEvents(); ++i) {
        const ServiceEvent* e = events.getEvent(i);
        if (e != nullptr && scheduled(*e)) return true;
    }
    return false;
}

// Looks in two places, because a booking may not have timers yet. First come the showings in the
// schedule, where one with a timer is enough; then the bookings themselves. Its callers use it for
// programmes only, never for a series row.
bool RelatedContentDialog::programmeCridScheduled(const UString& crid) {
    IVRAControlInterface* c = control();
    IVRAReminderManager* reminders = reminderList();
    ServiceEventList events;
    if (c != nullptr && reminders != nullptr && c->queryScheduleProgrammeCrid(UString(), crid, events) &&
        anyShowingScheduled(events, [c, reminders](const ServiceEvent& e) {
            int id = 0;
            return reminders->isEventAlreadyScheduled(c->getServiceHandle(e), int(e.id()), id);
        }))
        return true;
    BookingSystem* system = bookings();
    if (system == nullptr) return false;
    ArrayOfBookingInfo infos;
    system->getVisibleBookingInfo(infos, false);
    for (const BookingInfo& info : infos) {
        // Only bookings without reminders are considered here, as timers are looked for through
        // the showings above. A booking with this CRID and no reminders counts unless its status
        // says that it is no longer pending.
        if (info.reminderIds.empty() && info.status != BOOKING_STATUS_NOT_PENDING && textOf(info.crid) == textOf(crid)) return true;
    }
    return false;
}

void RelatedContentDialog::displayItems() {
    clearPage();
    IVRAControlInterface* c = control();
    // Null while the recorder is not running; the rows then keep the booked state they had.
    IVRAReminderManager* reminders = m_app.isDvrRunning() ? reminderList() : nullptr;
    const int top = pageTopIndex();
    // Stops at the end of the page or of the list, whichever comes first: with a page of 6, top 6
    // and 8 items, only items 6 and 7 are drawn, in rows 0 and 1.
    for (int i = top; i < top + pageSize() && i < int(m_items.size()); ++i) {
        RelatedContentDialogItem& item = m_items[size_t(i)];
        // Only items on the page are brought up to date, which limits the lookups; the state of an
        // item scrolled out of view may be older.
        if (reminders != nullptr && c != nullptr) updateBooked(item);
        setListItemData(i - top, i, true, item.name, item.series ? UString("(Series)") : item.timeText, item.series);
        const size_t row = size_t(i - top);
        // The booking icon is not among the things setListItemData is given, so it is set here by
        // hand.
        if (row < m_bookingIcons.size() && m_bookingIcons[row] != nullptr) m_bookingIcons[row]->setVisible(item.booked);
    }
}

// A series' episodes are the booking system's: its row is booked while its booking is. A
// programme is booked while any of its showings has a timer (the guide may have booked a later
// one: on the preferred service, in HD) or its booking still waits for them.
void RelatedContentDialog::updateBooked(RelatedContentDialogItem& item) {
    item.booked = bookedByCrid(item.crid) || (!item.series && programmeCridScheduled(item.crid));
}

// Answers from the icon, not the item, so it tells what the screen shows. A row out of range or
// without an icon gives false.
bool RelatedContentDialog::rowBooked(int row) const {
    return row >= 0 && row < int(m_bookingIcons.size()) && m_bookingIcons[size_t(row)] != nullptr && m_bookingIcons[size_t(row)]->isVisible();
}

void RelatedContentDialog::onRefreshContents(bool, bool) {
    IVRAReminderManager* reminders = reminderList();
    const int count = reminders != nullptr ? reminders->queryTotal() : 0;
    if (count != m_countAtRefresh || m_listChanged) {
        m_listChanged = false;
        m_countAtRefresh = count;
    }
    // Drawn whether or not the reminder count moved, since a booking still waiting for its events
    // can change without any change in that count.
    displayItems();
}

// ---------------------------------------------------------------------------------------------
// Booking

void RelatedContentDialog::doConflictManagement(const UString& crid, bool series) {
    // Runs over the showings of a fresh booking and hands the helper each reminder found among
    // them. Showings without a timer are passed over, and a failed schedule query ends it quietly.
    IVRAControlInterface* c = control();
    IVRAReminderManager* reminders = reminderList();
    if (c == nullptr || reminders == nullptr) return;
    ServiceEventList events;
    const bool found = series ? c->queryScheduleSeriesCrid(UString(), crid, events) : c->queryScheduleProgrammeCrid(UString(), crid, events);
    if (!found) return;
    for (unsigned i = 0; i < events.numberOfEvents(); ++i) {
        const ServiceEvent& e = *events.getEvent(i);
        int id = 0;
        IVRAReminder reminder;
        // The order matters: the first call fills in the id that the second needs to fetch the
        // reminder.
        if (reminders->isEventAlreadyScheduled(c->getServiceHandle(e), int(e.id()), id) && reminders->getReminderByUniqueId(id, reminder))
            m_helper.doConflictManagement(reminder);
    }
}

// True means that the item is booked when this returns, including when it already was; false means
// that no booking could be made.
bool RelatedContentDialog::makeBooking(RelatedContentDialogItem& item) {
    if (item.booked) return true;
    // Catches a programme that already has a timer although its mark was not renewed, as when the
    // recorder is not running, so that it is not booked a second time.
    if (!item.series && programmeCridScheduled(item.crid)) {
        item.booked = true;
        return true;
    }
    BookingSystem* system = bookings();
    if (system == nullptr) return false;
    // Starts as not booked, so a call that leaves it untouched reads as a failure.
    BookingResult result = BOOKING_NOT_BOOKED;
    system->makeBooking(textOf(item.crid).c_str(), textOf(item.name).c_str(), textOf(item.text).c_str(), Guidance(), 1, false,
                        item.series ? SHOW_SERIES : SHOW_PROGRAMME, true, MAX_MISSED_SECONDS, "", result, 0, nullptr);
    trace_output(&s_tracer, 3, 1, 0, trace_string("book \"%s\"%s: %s\n", textOf(item.crid).c_str(), item.series ? " as a series" : "",
                                                    result == BOOKING_BOOKED ? "booked" : "not booked"));
    if (result != BOOKING_BOOKED) return false;
    // Must follow the booking, because it works on the reminders that exist by then.
    doConflictManagement(item.crid, item.series);
    // A series counts as booked at once. A programme is looked up again after conflict management,
    // so its mark follows what is really there, while the return value still tells that the
    // booking was made.
    item.booked = item.series || programmeCridScheduled(item.crid);
    return true;
}

void RelatedContentDialog::onRecordKey() {
    if (!m_helper.isRecordKeyEnabled()) return;
    const int index = getSelectedIndex();
    if (isValidId(index)) {
        // This refers into m_items, which can grow when a trailer message is handled, so it must
        // not be used once the modal prompt below has run.
        RelatedContentDialogItem& item = m_items[size_t(index)];
        // The mark may be a second old: record acts on the booking as it is now.
        if (m_app.isDvrRunning() && reminderList() != nullptr) updateBooked(item);
        if (item.booked) {
            BookingSystem* system = bookings();
            // The mark goes only when the cancellation succeeds; a refusal leaves the row booked.
            if (system != nullptr && system->cancelByCrid(textOf(item.crid).c_str(), true)) item.booked = false;
            trace_output(&s_tracer, 3, 1, 0, trace_string("cancel \"%s\": %s\n", textOf(item.crid).c_str(), item.booked ? "refused" : "done"));
        } else {
            const bool booked = makeBooking(item);
            // The list is inactive while the prompt is up. The inner block destroys the prompt
            // before the list becomes active again.
            setWidgetActiveState(false);
            {
                AutoMessagePrompt prompt(m_framework, m_context, booked ? BOOKING_MADE_STRING : BOOKING_FAILED_STRING, AutoMessagePrompt::TIMED_MESSAGE, &m_app);
                prompt.setTimeout(MESSAGE_SECONDS);
                prompt.doModal();
            }
            setWidgetActiveState(true);
        }
    }
    // Also reached when no valid row was selected, so the page is redrawn in every case but a
    // disabled record key.
    refreshContents(false);
}

void RelatedContentDialog::exitToLive() {
    IVRAReminderManager* reminders = reminderList();
    // Saved before the attempt to close, so the reminders are stored even if the list then has to
    // stay open.
    if (m_listChanged && reminders != nullptr) reminders->save();
    if (!closeToLive(1)) trace_output(&s_tracer, 3, 1, 0, trace_string("no primary video tuner: the list stays\n"));
}

bool RelatedContentDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    // Ends with 0 where exitToLive uses 1, so the two ways of leaving can be told apart.
    closeAndRelay(key, 0);
    return true;
}

bool RelatedContentDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITrailerBookingMessage::MessageType) {
        onTrailerBookingMessage(static_cast<const UITrailerBookingMessage&>(message).relatedContent());
        return true;
    }
    if (message.type() == UITrailerBookingFinishedMessage::MessageType) {
        // From here on onTrailerBookingMessage ignores further items; the rows already listed stay
        // and can still be booked.
        m_finished = true;
        trace_output(&s_tracer, 3, 1, 0, trace_string("trailer booking finished: %d items\n", int(m_items.size())));
        return true;
    }
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        case 579:
        case 526: onRecordKey(); return true;
        case 530: exitToLive(); return true;
        default:
            // Other keys that leave the list get their chance here, with exitToLive as the way out
            // to live viewing. What is not taken falls through to the base list, which handles
            // keys such as those moving the selection.
            if (onListLeavingKey(key, [this] { exitToLive(); })) return true;
            break;
        }
    }
    return SVGFullScreenListDialog::handleMessage(message);
}
