// FreeviewPlayback::UIApp: the menu application of a receiver with the UK recording profile (the
// UI factory makes it when the software profile enables recording). It is DemoApp whose DVR
// helper is the profile's (FreeviewPlayback::FPDvrHelper, made by DvrAppObjectFactory when the
// control task carries the profile's factory); made before the set-top's plug-ins start, it tells
// them that the application drives the booking system (ApplicationRecording::drivesBookings), so
// that the profile's plug-in makes no headless helper of its own.
//
// FreeviewPlayback::BookingSideOverInterface: what the profile's DVR helper and its glue ask of the
// control API (the booking system, the profile's factory, the schedule, services, the time) and of
// the UI framework (its command thread, whether a caller is on the UI thread).
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKUIAPP_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKUIAPP_H

#include "app/DemoApp.h"
#include "app/freeviewplayback/FreeviewPlaybackDvrHelper.h"

class IVRAControlInterface;
class UIFramework;

namespace FreeviewPlayback {

class BookingSideOverInterface : public AnyBookingSide {
public:
    BookingSideOverInterface(IVRAControlInterface& control, UIFramework& framework) : m_control(control), m_framework(framework) {}

    DateTime now() override;
    IVRAReminderManager* reminders() override;
    bool serviceOf(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, int& serviceHandle) override;
    bool serviceType(int serviceHandle, int& type) override;
    bool scheduledEvent(int serviceHandle, int eventId, ServiceEvent& event) override;
    bool hasProfile() override;
    bool startBookingSystem(AnyBookingSystemUIApp& glue) override;
    void releaseGlue(AnyBookingSystemUIApp& glue) override;
    bool bookingsOfReminder(int reminderId, ArrayOfBookingQueryResult& results) override;
    bool bookingsOfRecording(int recordingId, ArrayOfBookingQueryResult& results) override;
    void recordingDeleted(int recordingId) override;
    void setServiceProvider(const UString& provider, int reminderId) override;
    AnyCommandThread* commandThread() override;
    bool onUIThread() override;
    bool serviceProvider(int serviceHandle, UString& provider) override;
    bool nowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) override;

private:
    IVRAControlInterface& m_control;
    UIFramework& m_framework;
};

class UIApp : public DemoApp {
public:
    UIApp();
    ~UIApp() override;
};

}  // namespace FreeviewPlayback

#endif
