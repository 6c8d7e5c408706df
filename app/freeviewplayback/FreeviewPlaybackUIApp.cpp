/*
 * Forwards what the booking side asks for to the control interface or the UI framework, fetching
 * the booking system, factory or reminder manager anew on each call and keeping no pointer to
 * them. Where the booking system is absent, the queries that need it answer false and the
 * notifications do nothing, so callers need no check of their own. The application object adds
 * only a flag, raised when it is built and lowered when it goes.
 */
#include "app/freeviewplayback/FreeviewPlaybackUIApp.h"

#include "booking_system/AnyFreeviewPlaybackFactory.h"
#include "booking_system/BookingSystem.h"
#include "ivra/ApplicationRecording.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/StartupLog.h"
#include "slx/guide/ServiceEvent.h"
#include "ui_framework_src/UIFramework.h"

namespace FreeviewPlayback {

DateTime BookingSideOverInterface::now() { return m_control.getCurrentDateTime(); }

IVRAReminderManager* BookingSideOverInterface::reminders() {
    IVRAReminderManager* manager = nullptr;
    // A failed call gives null, whatever it may have left in the pointer.
    return m_control.reminderManager(manager) ? manager : nullptr;
}

bool BookingSideOverInterface::serviceOf(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, int& serviceHandle) {
    return m_control.getServiceHandleFromDvbService(originalNetworkId, transportStreamId, serviceId, serviceHandle);
}

bool BookingSideOverInterface::serviceType(int serviceHandle, int& type) {
    ServiceType value = 0;
    // The caller's type is left untouched when the query fails; it is written only after a
    // successful answer.
    if (!m_control.queryServiceType(serviceHandle, value)) return false;
    type = static_cast<int>(value);
    return true;
}

bool BookingSideOverInterface::scheduledEvent(int serviceHandle, int eventId, ServiceEvent& event) {
    // The event id goes first here, while this method takes the service handle first. Both are
    // ints, so the compiler would not notice a swap.
    return m_control.querySchedule(eventId, serviceHandle, event);
}

bool BookingSideOverInterface::hasProfile() { return m_control.freeviewPlaybackFactory() != nullptr && m_control.bookingSystem() != nullptr; }

bool BookingSideOverInterface::startBookingSystem(AnyBookingSystemUIApp& glue) {
    AnyFreeviewPlaybackFactory* factory = m_control.freeviewPlaybackFactory();
    BookingSystem* bookings = m_control.bookingSystem();
    // Both are checked before the factory gets the glue, so a false from here means that nothing
    // was started.
    if (factory == nullptr || bookings == nullptr) return false;
    factory->initialise(&glue);
    // A booking system that read damaged files still runs (with what it could keep).
    return bookings->isInitialised();
}

void BookingSideOverInterface::releaseGlue(AnyBookingSystemUIApp& glue) {
    if (BookingSystem* bookings = m_control.bookingSystem()) bookings->releaseUI(&glue);
}

bool BookingSideOverInterface::bookingsOfReminder(int reminderId, ArrayOfBookingQueryResult& results) {
    BookingSystem* bookings = m_control.bookingSystem();
    // False can mean either that there is no booking system or that the query itself failed.
    return bookings != nullptr && bookings->queryBookingInfoForReminderId(reminderId, results);
}

bool BookingSideOverInterface::bookingsOfRecording(int recordingId, ArrayOfBookingQueryResult& results) {
    BookingSystem* bookings = m_control.bookingSystem();
    return bookings != nullptr && bookings->queryBookingInfoForRecordingId(recordingId, results);
}

void BookingSideOverInterface::recordingDeleted(int recordingId) {
    if (BookingSystem* bookings = m_control.bookingSystem()) bookings->dvrNotifiesRecordingDeleted(recordingId);
}

void BookingSideOverInterface::setServiceProvider(const UString& provider, int reminderId) {
    // A null character pointer is replaced by a literal, so the booking system is not handed null.
    if (BookingSystem* bookings = m_control.bookingSystem()) bookings->setServiceProvider(provider.charArray() != nullptr ? provider.charArray() : "", reminderId);
}

AnyCommandThread* BookingSideOverInterface::commandThread() { return m_framework.commandThread(); }

bool BookingSideOverInterface::onUIThread() { return m_framework.isUIThread(); }

bool BookingSideOverInterface::serviceProvider(int serviceHandle, UString& provider) {
    return m_control.queryServiceProvider(serviceHandle, provider);
}

bool BookingSideOverInterface::nowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) {
    return m_control.queryNowNext(serviceHandle, present, following);
}

// DemoApp's constructor has already run when this body sets the flag, so code in that constructor
// must not rely on it.
UIApp::UIApp() {
    ApplicationRecording::setDrivesBookings(true);
    StartupLog::note("app/freeviewplayback", "the recording profile's application FreeviewPlayback::UIApp drives the booking system");
}

// The flag drops before DemoApp's own destructor runs.
UIApp::~UIApp() { ApplicationRecording::setDrivesBookings(false); }

}  // namespace FreeviewPlayback
