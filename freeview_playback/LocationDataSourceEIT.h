// LocationDataSourceEIT: the location data source of the recording profile's booking system. It
// learns from the content identifier descriptors of the broadcast EIT schedule where each
// programme CRID is shown and which programmes belong to which series CRID, and resolves booked
// CRIDs into those broadcasts.
//
// Threads: the EIT hub's thread runs the intake of schedule sections (update); the command thread
// "LocationDataSource" runs the SDT intake and house-keeping; a resolution phase runs on the
// booking system's (or the UI glue's) thread and holds the data lock from start to end, so EIT
// intake first raises the abort request to make the phase end early. Lock order: the pending
// lock before the data lock. Nothing is persistent: the tables fill again from the EIT.
#ifndef FREEVIEW_PLAYBACK_LOCATIONDATASOURCEEIT_H
#define FREEVIEW_PLAYBACK_LOCATIONDATASOURCEEIT_H

#include "booking_system/AnyLocationDataSource.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/guide/EITHub.h"
#include "utilities/CommandThread.h"
#include "utilities/ZidadMutex.h"

#include <memory>
#include <string>

class AnyEITCache;
class AnySDTBATHub;
class AnyTimeKeeper;

class LocationDataSourceEIT : public AnyLocationDataSource, public EITHub::Client, public SDTClient {
public:
    static const char crid_prefix[];
    enum : unsigned { COMMAND_STACK = 4096, COMMAND_QUEUE = 256 };
    enum : unsigned { EIT_EVENT_MASK = EITHub::SCHEDULE_ACTUAL | EITHub::SCHEDULE_OTHER };
    static const ZIDAD_TaskPriority COMMAND_PRIORITY = 0;

    class Impl;

    // The hubs may be null (no registration with them then); the cache and time keeper may not.
    LocationDataSourceEIT(EITHub* eitHub, AnyEITCache* eitCache, AnySDTBATHub* sdtHub, const AnyTimeKeeper* timeKeeper);
    // Ends the command thread, then leaves the hubs and frees the tables.
    ~LocationDataSourceEIT() override;

    // Starts the command thread and, once it runs, registers with the EIT hub (schedule sections
    // of the actual and other transport streams) and the SDT hub. Whether the thread started.
    bool initialise();

    // AnyLocationDataSource.
    bool repopulateData() override { return true; }
    bool startResolutionPhase() override;
    bool resolveCrid(const char* crid, ResolutionType& type, LocationStatus& status, bool& located, LocationAcquire& acquire,
                     ArrayOfUString** results) override;
    bool endResolutionPhase() override;
    void performHouseKeeping(AnyBookingSystem* bookingSystem) override;
    bool abortResolutionPhase() override;

    // EITHub::Client: a schedule section the cache has just accepted, on the hub's thread.
    void update(const RawEITSection& section, const EITEventTimeRange& changed) override;
    // SDTClient: queued for the command thread.
    void update(const CountedPointerOfSDT& sdt, bool fresh) override;

    // The programme CRID prefix of broadcasts that carry no CRID of their own: "crid://", the
    // receiver's own authority (the guide's fallback authority) and "/programme/".
    static std::string ownProgrammePrefix();

    // Diagnostics for tests and the console: the tables as text, one line per programme
    // ("P hash authority path expiry" and its locations "  L imi url url ...") and per series
    // ("S hash authority path: programme hashes"), ordered by hash and path; the counts of
    // pending locators and of authorities.
    std::string describeTables() const;
    unsigned pendingLocatorCount() const;
    unsigned authorityCapacity() const;
    // Runs house-keeping at once on the caller's thread (the command runs the same).
    void houseKeepNow(AnyBookingSystem* bookingSystem);

private:
    LocationDataSourceEIT(const LocationDataSourceEIT&) = delete;
    LocationDataSourceEIT& operator=(const LocationDataSourceEIT&) = delete;

    bool enqueue(AnyCommand* command);

    std::unique_ptr<Impl> m_impl;
    bool m_initialised;
    CommandThread m_commandThread;
    ZidadMutex m_commandLock;
};

#endif
