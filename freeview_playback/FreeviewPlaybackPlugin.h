// FreeviewPlaybackPlugin: the recording profile in the receiver's start-up. Installed before
// start-up, it makes the DVR support build the profile's DVR factory (and so its controller);
// started with the set-top's plug-ins (after the reminder manager), it builds the booking side
// over the set-top's EIT hub and cache, SDT hub and time keeper: the factory, the booking system
// (the reminder manager's reminder-removed observer, registered with the DVR controller), the
// UI's CRID location provider; the factory goes to the control task for the menu application's
// DVR helper. Only without that application (ApplicationRecording::drivesBookings false) it makes
// the headless helper, which starts the booking system with its UI glue once the recording drive
// is up (until then the booking system refuses every call) and records the bookings' broadcasts
// as their reminders start, to their stop times. The start-up log says which side drives.
// Stopped before the DVR support and the reminder manager go.
#ifndef FREEVIEW_PLAYBACK_FREEVIEWPLAYBACKPLUGIN_H
#define FREEVIEW_PLAYBACK_FREEVIEWPLAYBACKPLUGIN_H

#include "booking_system/TvaDvbLocator.h"
#include "ivra/AnySettopPlugin.h"

#include <memory>

class AnyDvrPublisher;
class AnyReminderPublisher;
class BookingSystem;
class IVRAControlTask;
class FreeviewPlaybackFactory;
namespace FreeviewPlayback {
class CridLocationProvider;
class HeadlessBookingHelper;
}

class FreeviewPlaybackPlugin : public AnySettopPlugin {
public:
    FreeviewPlaybackPlugin();
    ~FreeviewPlaybackPlugin() override;

    // Makes the DVR support build the profile's factory; call before start-up.
    static void installDvrFactory();

    bool start(StandardSettop& setTop) override;
    void stop() override;

    BookingSystem* bookingSystem() const { return m_bookingSystem.get(); }
    FreeviewPlayback::CridLocationProvider* locationProvider() const { return m_provider.get(); }
    // Null when the menu application's helper drives the booking system.
    FreeviewPlayback::HeadlessBookingHelper* dvrHelper() const { return m_dvrHelper.get(); }
    // Whether the booking system runs (started by either helper).
    bool bookingSystemRuns() const;
    FreeviewPlaybackFactory* factory() const { return m_factory.get(); }

private:
    std::unique_ptr<FreeviewPlaybackFactory> m_factory;
    std::unique_ptr<BookingSystem> m_bookingSystem;
    std::unique_ptr<FreeviewPlayback::CridLocationProvider> m_provider;
    std::unique_ptr<FreeviewPlayback::HeadlessBookingHelper> m_dvrHelper;
    TvaDvbLocatorReader m_locators;
    AnyReminderPublisher* m_reminderPublisher = nullptr;
    AnyDvrPublisher* m_dvrPublisher = nullptr;
    IVRAControlTask* m_task = nullptr;
};

#endif
