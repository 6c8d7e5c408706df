// FreeviewPlaybackFactory: builds the recording profile's booking side at start-up: the three
// booking collections over the bookings folder and its backup, the CRID location data source
// over the guide's EIT hub and cache, the SDT hub and the time keeper, the booking system's view
// of the recordings, and the present/following client feeding the DVR controller; later the
// booking system and the UI's CRID location provider. The booking system is initialised once
// the DVR module is up, with the UI application.
#ifndef FREEVIEW_PLAYBACK_FREEVIEWPLAYBACKFACTORY_H
#define FREEVIEW_PLAYBACK_FREEVIEWPLAYBACKFACTORY_H

#include "booking_system/AnyFreeviewPlaybackFactory.h"
#include "ivra/IVRAFilePath.h"

#include <memory>

class AnyBookingSystemUIApp;
class AnyEITCache;
class AnySDTBATHub;
class AnyTimeKeeper;
class BookingCollection;
class BookingSystem;
class ContentCollection;
class EITHub;
class EitPfClient;
class FPDvrQueryHelper;
class FreeviewPlaybackDvrFactory;
class IVRAReminderManager;
class LocationDataSourceEIT;
class TxInstanceCollection;
namespace FreeviewPlayback {
class CridLocationProvider;
}

class FreeviewPlaybackFactory : public AnyFreeviewPlaybackFactory {
public:
    // The DVR factory gives the recordings manager and the controller (may be null: no recording
    // queries, no present/following updates).
    FreeviewPlaybackFactory(EITHub* eitHub, AnyEITCache* eitCache, AnySDTBATHub* sdtHub, const AnyTimeKeeper* timeKeeper,
                            IVRAReminderManager* reminders, FreeviewPlaybackDvrFactory* dvrFactory);
    ~FreeviewPlaybackFactory() override;

    // Makes both folders (with their parents); then the booking system's start-up with the UI.
    bool initialise(AnyBookingSystemUIApp* ui) override;
    // The booking system (not owned by the factory), the reminder manager's reminder-removed
    // observer, registered with the DVR controller.
    BookingSystem* createBookingSystem() override;
    // Owned by the caller.
    FreeviewPlayback::CridLocationProvider* createCridLocationProvider() override;

    LocationDataSourceEIT& locationDataSource() { return *m_source; }
    // Takes the booking system back from the reminder manager (before it is destroyed).
    void releaseBookingSystem();

private:
    IVRAFilePath m_bookingsFolder;
    IVRAFilePath m_backupFolder;
    IVRAReminderManager* m_reminders;
    FreeviewPlaybackDvrFactory* m_dvrFactory;
    BookingSystem* m_bookingSystem;
    std::unique_ptr<BookingCollection> m_bookings;
    std::unique_ptr<ContentCollection> m_contents;
    std::unique_ptr<TxInstanceCollection> m_txInstances;
    std::unique_ptr<LocationDataSourceEIT> m_source;
    std::unique_ptr<FPDvrQueryHelper> m_queryHelper;
    std::unique_ptr<EitPfClient> m_eitClient;
};

#endif
