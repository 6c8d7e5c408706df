#include "receiver/HeadlessBookings.h"

#include "booking_system/BookingSystem.h"
#include "diagnostics/TestToolOutput.h"
#include "freeview_playback/FreeviewPlaybackFactory.h"
#include "freeview_playback/FreeviewPlaybackPlugin.h"
#include "freeview_playback/LocationDataSourceEIT.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/StandardSettop.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/guide/IVRAReminderManager.h"
#include "utilities/os/zidad_debug.h"

#include <sstream>
#include <string>

namespace {

FreeviewPlaybackPlugin* s_profile = nullptr;

// How a console booking is made: shown with its contents, and a broadcast missed by more than
// two minutes is booked again elsewhere.
const int SHOW_BOOKING = 2;
const int MAX_MISSED_SECONDS = 120;

using testtool::say;

// The CRID typed after the command, without surrounding blanks; empty (and the command's usage
// said) for none.
std::string cridArgument(void* argument, const char* command) {
    std::string crid = argument != nullptr ? static_cast<const char*>(argument) : "";
    size_t first = crid.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        say("%s: usage: %s <crid>\n", command, command);
        return std::string();
    }
    return crid.substr(first, crid.find_last_not_of(" \t\r\n") - first + 1);
}

// The running booking system; null (and said so) before it runs.
BookingSystem* runningBookings(const char* command) {
    BookingSystem* bookings = s_profile != nullptr ? s_profile->bookingSystem() : nullptr;
    if (bookings == nullptr || !s_profile->bookingSystemRuns()) {
        say("%s: the booking system does not run\n", command);
        return nullptr;
    }
    return bookings;
}

void tellBooking(BookingSystem& bookings, const std::string& crid) {
    BookingInfo info;
    if (!bookings.getBookingInfo(crid.c_str(), info)) {
        say("BOOKINFO: %s: no booking\n", crid.c_str());
        say("BOOKINFO end\n");
        return;
    }
    say("BOOKINFO: %s: status %d series %d reminders %u\n", crid.c_str(), info.status, info.repeating ? 1 : 0,
        static_cast<unsigned>(info.reminderIds.size()));
    StandardSettop* setTop = testtool::setTop();
    IVRAReminderManager* reminders = setTop != nullptr ? setTop->reminderManager() : nullptr;
    for (int id : info.reminderIds) {
        IVRAReminder reminder;
        if (reminders == nullptr || !reminders->getReminderByUniqueId(id, reminder)) {
            say("BOOKINFO: reminder %d: gone\n", id);
            continue;
        }
        say("BOOKINFO: reminder %d: service handle %x event %d start %u end %u\n", id, static_cast<unsigned>(reminder.m_serviceHandle),
            reminder.m_eventId, reminder.m_startTime.cTime32(), reminder.m_endTime.cTime32());
    }
    say("BOOKINFO end\n");
}

void book(void* argument) {
    const std::string crid = cridArgument(argument, "BOOK");
    BookingSystem* bookings = crid.empty() ? nullptr : runningBookings("BOOK");
    if (bookings == nullptr) return;
    BookingResult result = BOOKING_NOT_BOOKED;
    bool done = bookings->makeBooking(crid.c_str(), crid.c_str(), "", Guidance(), 1, false, SHOW_BOOKING, true, MAX_MISSED_SECONDS, "", result,
                                      0, nullptr);
    say("BOOK: %s: %s\n", crid.c_str(), done && result == BOOKING_BOOKED ? "booked" : "not booked");
    tellBooking(*bookings, crid);
}

void bookInfo(void* argument) {
    const std::string crid = cridArgument(argument, "BOOKINFO");
    BookingSystem* bookings = crid.empty() ? nullptr : runningBookings("BOOKINFO");
    if (bookings != nullptr) tellBooking(*bookings, crid);
}

// Cancels the booking and what it scheduled: its reminders go and its recordings are deleted (one
// in progress stopped first, then erased).
void bookCancel(void* argument) {
    const std::string crid = cridArgument(argument, "BOOKCANCEL");
    BookingSystem* bookings = crid.empty() ? nullptr : runningBookings("BOOKCANCEL");
    if (bookings == nullptr) return;
    const bool cancelled = bookings->cancelByCrid(crid.c_str(), true);
    say("BOOKCANCEL: %s: %s\n", crid.c_str(), cancelled ? "cancelled" : "not cancelled");
}

// How many broadcasts the guide's schedule gives a CRID as a programme and as a series (what the
// recommendations and the trailer bookings see of it).
void cridEvents(void* argument) {
    const std::string crid = cridArgument(argument, "CRIDEVENTS");
    if (crid.empty()) return;
    StandardSettop* setTop = testtool::setTop();
    IVRAControlInterface* control = setTop != nullptr ? setTop->controlInterface() : nullptr;
    if (control == nullptr) {
        say("CRIDEVENTS: no control interface\n");
        return;
    }
    ServiceEventList programme, series;
    control->queryScheduleProgrammeCrid(UString(), UString(crid.c_str()), programme);
    control->queryScheduleSeriesCrid(UString(), UString(crid.c_str()), series);
    say("CRIDEVENTS: %s: programme %u series %u\n", crid.c_str(), programme.numberOfEvents(), series.numberOfEvents());
}

void cridTables(void*) {
    FreeviewPlaybackFactory* factory = s_profile != nullptr ? s_profile->factory() : nullptr;
    if (factory == nullptr) {
        say("CRIDTABLES: no recording profile\n");
        return;
    }
    LocationDataSourceEIT& source = factory->locationDataSource();
    say("CRIDTABLES: %u locators wait for their authority\n", source.pendingLocatorCount());
    std::istringstream tables(source.describeTables());
    for (std::string line; std::getline(tables, line);) say("CRIDTABLES: %s\n", line.c_str());
    say("CRIDTABLES end\n");
}

}  // namespace

bool HeadlessBookings::registerCommands(FreeviewPlaybackPlugin& profile) {
    s_profile = &profile;
    return ZIDAD_RegisterCommand("BOOK", "Book a programme or series by its CRID (BOOK crid)", book, ZIDAD_DEBUG_PARAM_STRING) &&
           ZIDAD_RegisterCommand("BOOKINFO", "Tell what a booking has scheduled (BOOKINFO crid)", bookInfo, ZIDAD_DEBUG_PARAM_STRING) &&
           ZIDAD_RegisterCommand("BOOKCANCEL", "Cancel a booking and delete what it recorded (BOOKCANCEL crid)", bookCancel,
                                 ZIDAD_DEBUG_PARAM_STRING) &&
           ZIDAD_RegisterCommand("CRIDTABLES", "List the CRID location tables", cridTables, ZIDAD_DEBUG_PARAM_NONE) &&
           ZIDAD_RegisterCommand("CRIDEVENTS", "Count the broadcasts of a CRID in the guide, as a programme and as a series (CRIDEVENTS crid)",
                                 cridEvents, ZIDAD_DEBUG_PARAM_STRING);
}
