/*
 * Wires the booking side together and controls its start. The constructor builds the collections,
 * the location source, the recordings view and the present/following client; createBookingSystem
 * then joins them into a booking system and connects it to the reminder manager and the DVR
 * controller. initialise comes after that, and releaseBookingSystem before the owner destroys the
 * system.
 */
#include "freeview_playback/FreeviewPlaybackFactory.h"

#include "booking_system/BookingCollection.h"
#include "booking_system/BookingSystem.h"
#include "booking_system/ContentCollection.h"
#include "booking_system/CridLocationProvider.h"
#include "booking_system/EitPfClient.h"
#include "booking_system/FPDvrQueryHelper.h"
#include "booking_system/TxInstanceCollection.h"
#include "dvr/DvrDriveConfiguration.h"
#include "dvr/DvrRecordingsManager.h"
#include "freeview_playback/FreeviewPlaybackDvrController.h"
#include "freeview_playback/FreeviewPlaybackDvrFactory.h"
#include "freeview_playback/LocationDataSourceEIT.h"
#include "slx/guide/IVRAReminderManager.h"

namespace {

// Makes the folder and every missing parent; whether it exists afterwards.
bool makePath(const IVRAFilePath& folder) {
    if (folder.isDirectory()) return true;
    IVRAFilePath parent(folder);
    parent.setToParentPath();
    // The climb ends at the root, at an empty path or where a path is its own parent. For /a/b/c
    // with just /a present, the inner call makes /a/b, then this one makes c. The inner result can
    // be ignored, since the last line tests the folder itself.
    if (parent != folder && !parent.isRootDirectory() && !parent.isEmpty()) makePath(parent);
    folder.createDirectory();
    return folder.isDirectory();
}

// A recordings manager that knows no recordings, for a factory without DVR.
class NoRecordingsDvr : public AnyBookingSystemDvr {
public:
    bool recordingQuery(int, DvrRecordingInfo&, DvrRecordingStats&) override { return false; }
    int getRecordingIdForUniqueName(const char*) override { return 0; }
};

// Static, because createBookingSystem passes it on by reference and does not own it.
NoRecordingsDvr s_noRecordings;

}  // namespace

FreeviewPlaybackFactory::FreeviewPlaybackFactory(EITHub* eitHub, AnyEITCache* eitCache, AnySDTBATHub* sdtHub, const AnyTimeKeeper* timeKeeper,
                                                 IVRAReminderManager* reminders, FreeviewPlaybackDvrFactory* dvrFactory)
    : m_reminders(reminders), m_dvrFactory(dvrFactory), m_bookingSystem(nullptr) {
    const DvrDriveConfiguration& drive = DvrDriveConfiguration::getInstance();
    m_bookingsFolder = IVRAFilePath(drive.bookingsPath.charArray());
    m_backupFolder = IVRAFilePath(drive.bookingsBackupPath.charArray());
    m_bookings.reset(new BookingCollection(m_bookingsFolder, m_backupFolder, BookingSystem::getNextBookingSystemId));
    m_contents.reset(new ContentCollection(m_bookingsFolder, m_backupFolder, BookingSystem::getNextBookingSystemId));
    m_txInstances.reset(new TxInstanceCollection(m_bookingsFolder, m_backupFolder, BookingSystem::getNextBookingSystemId));
    m_source.reset(new LocationDataSourceEIT(eitHub, eitCache, sdtHub, timeKeeper));
    m_source->initialise();
    // Decided once: a controller made after this constructor is not picked up, neither for
    // recording queries here nor by the present/following client below.
    if (dvrFactory != nullptr && dvrFactory->getDvrRecordingsManagerIF() != nullptr) {
        m_queryHelper.reset(new FPDvrQueryHelper(*dvrFactory->getDvrRecordingsManagerIF()));
    }
    m_eitClient.reset(new EitPfClient(eitHub, timeKeeper, dvrFactory != nullptr ? dvrFactory->getDvrControllerIF() : nullptr));
}

FreeviewPlaybackFactory::~FreeviewPlaybackFactory() {
    m_eitClient.reset();
    m_source.reset();
    m_queryHelper.reset();
    m_txInstances.reset();
    m_contents.reset();
    m_bookings.reset();
}

// The caller owns the result; the factory keeps a bare pointer for initialise and
// releaseBookingSystem.
BookingSystem* FreeviewPlaybackFactory::createBookingSystem() {
    AnyBookingSystemDvr& dvr = m_queryHelper ? static_cast<AnyBookingSystemDvr&>(*m_queryHelper) : s_noRecordings;
    m_bookingSystem = new BookingSystem(dvr, *m_bookings, *m_contents, *m_txInstances, *m_source, m_bookingsFolder, m_backupFolder);
    if (m_reminders != nullptr) m_reminders->setReminderRemovedObserver(m_bookingSystem);
    // From here the controller's ticks and updates reach the booking system, possibly before
    // initialise has been called.
    if (m_dvrFactory != nullptr && m_dvrFactory->getDvrController() != nullptr) m_dvrFactory->getDvrController()->registerWithDvrModule(m_bookingSystem);
    return m_bookingSystem;
}

FreeviewPlayback::CridLocationProvider* FreeviewPlaybackFactory::createCridLocationProvider() {
    // The provider is built on this factory's source, so it should be destroyed before the
    // factory.
    return new FreeviewPlayback::CridLocationProvider(*m_source);
}

bool FreeviewPlaybackFactory::initialise(AnyBookingSystemUIApp* ui) {
    // The folders come first, and a failure leaves the booking system untouched, so the call can
    // be repeated later.
    if (!makePath(m_bookingsFolder) || !makePath(m_backupFolder)) return false;
    return m_bookingSystem != nullptr && m_bookingSystem->initialise(ui);
}

void FreeviewPlaybackFactory::releaseBookingSystem() {
    // Does nothing on a second call, as the pointer is null by then. The DVR controller's
    // registration is not cleared here; the plugin does that just before.
    if (m_reminders != nullptr && m_bookingSystem != nullptr) m_reminders->setReminderRemovedObserver(nullptr);
    m_bookingSystem = nullptr;
}
