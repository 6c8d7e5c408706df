// AnyLocationDataSource: where the booking system learns which broadcasts a CRID stands for. A
// resolution phase (start ... end) lends the caller the source's tables: every result array
// handed out by resolveCrid stays owned by the source and valid until endResolutionPhase. The
// booking system asks abortResolutionPhase between bookings and gives way when it is true.
#ifndef BOOKING_SYSTEM_ANYLOCATIONDATASOURCE_H
#define BOOKING_SYSTEM_ANYLOCATIONDATASOURCE_H

class AnyBookingSystem;
class ArrayOfUString;

// 0 when resolved; any other value leaves the booking unresolved.
typedef int LocationStatus;
// 1 for the locations of one programme (record one broadcast), 0 for a group's CRIDs.
typedef int LocationAcquire;

class AnyLocationDataSource {
public:
    // 0: the results are CRIDs to resolve in turn (a series); 1: the locations of one programme;
    // 2: not known.
    enum ResolutionType { RESOLUTION_GROUP = 0, RESOLUTION_PROGRAMME = 1, RESOLUTION_UNKNOWN = 2 };

    virtual ~AnyLocationDataSource() {}
    virtual bool repopulateData() = 0;
    // Blocks until the tables are free; false when no phase can start.
    virtual bool startResolutionPhase() = 0;
    // True when the CRID is known; then the outputs are set and *results points to an array of
    // texts (child CRIDs, or "dvb://" locators and instance groups "#imi,locator,locator...").
    virtual bool resolveCrid(const char* crid, ResolutionType& type, LocationStatus& status, bool& located, LocationAcquire& acquire,
                             ArrayOfUString** results) = 0;
    // Frees every result array of the phase and gives the tables back.
    virtual bool endResolutionPhase() = 0;
    // Queues the source's house-keeping (which may ask the booking system for a resolution pass)
    // on the source's own thread and returns at once.
    virtual void performHouseKeeping(AnyBookingSystem* bookingSystem) = 0;
    // True when new data waits for the tables: the running phase should end early.
    virtual bool abortResolutionPhase() = 0;
};

#endif
