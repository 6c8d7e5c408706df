/*
 * Puts the public data source in front of its Impl and decides on which thread work runs. Schedule
 * sections go straight to the Impl on the EIT hub's thread, while SDTs and house-keeping are
 * wrapped as commands for the command thread. The resolution calls pass through on the caller's
 * own thread. The commands refer to the Impl, so it must outlive the command thread, and
 * initialise must succeed before the hubs deliver anything.
 */
#include "freeview_playback/LocationDataSourceEIT.h"

#include "freeview_playback/LocationDataSourceEITImpl.h"
#include "slx/acquisition/AnySDTBATHub.h"
#include "slx/acquisition/CridAuthority.h"

const char LocationDataSourceEIT::crid_prefix[] = "crid://";

namespace {

// One SDT for the command thread; holds its counted reference until it has run.
class SDTUpdateCommand : public AnyCommand {
public:
    SDTUpdateCommand(LocationDataSourceEIT::Impl& impl, const CountedPointerOfSDT& sdt) : m_impl(impl), m_sdt(sdt) {}
    void execute() override {
        // The counted pointer may hold no table; the command then does nothing.
        if (m_sdt.get() != nullptr) m_impl.sdtIntake(*m_sdt);
    }

private:
    LocationDataSourceEIT::Impl& m_impl;
    CountedPointerOfSDT m_sdt;
};

class HouseKeepingCommand : public AnyCommand {
public:
    HouseKeepingCommand(LocationDataSourceEIT::Impl& impl, AnyBookingSystem* bookingSystem) : m_impl(impl), m_bookingSystem(bookingSystem) {}
    void execute() override { m_impl.houseKeeping(m_bookingSystem); }

private:
    LocationDataSourceEIT::Impl& m_impl;
    // Not owned: the booking system has to exist until the queued command has run.
    AnyBookingSystem* m_bookingSystem;
};

}  // namespace

LocationDataSourceEIT::LocationDataSourceEIT(EITHub* eitHub, AnyEITCache* eitCache, AnySDTBATHub* sdtHub, const AnyTimeKeeper* timeKeeper)
    : m_impl(new Impl(eitHub, eitCache, sdtHub, timeKeeper)), m_initialised(false) {
    m_commandLock.initialise();
}

LocationDataSourceEIT::~LocationDataSourceEIT() {
    // First of all, because a command still running uses the Impl by reference and the Impl is
    // freed with this object.
    m_commandThread.terminateAndWaitForTermination();
    // Leave the hubs before the tables go: their threads may still be delivering.
    if (m_initialised) {
        if (m_impl->eitHub != nullptr) m_impl->eitHub->deregisterFromEventUpdates(*this);
        if (m_impl->sdtHub != nullptr) m_impl->sdtHub->deregisterFromUpdates(*this);
    }
}

bool LocationDataSourceEIT::initialise() {
    {
        ZidadMutexLock lock(m_commandLock);
        // A repeated call succeeds without starting a second thread or registering twice with the
        // hubs.
        if (m_initialised) return true;
        m_initialised = m_commandThread.initialise("LocationDataSource", COMMAND_PRIORITY, COMMAND_STACK, COMMAND_QUEUE);
        if (!m_initialised) return false;
    }
    // The hubs deliver with their own locks held, and a delivery takes the command lock
    // (enqueue): they are joined after the command lock is released, never under it.
    if (m_impl->eitHub != nullptr) m_impl->eitHub->registerForEventUpdates(*this, EIT_EVENT_MASK);
    if (m_impl->sdtHub != nullptr) m_impl->sdtHub->registerForUpdates(*this);
    return true;
}

std::string LocationDataSourceEIT::ownProgrammePrefix() {
    UString authority = CridAuthority::fallbackAuthority();
    return std::string(crid_prefix) + std::string(authority.charArray(), authority.byteLength()) + "/programme/";
}

bool LocationDataSourceEIT::enqueue(AnyCommand* command) {
    ZidadMutexLock lock(m_commandLock);
    return m_commandThread.enqueueCommand(command);
}

bool LocationDataSourceEIT::startResolutionPhase() { return m_impl->startPhase(); }

bool LocationDataSourceEIT::resolveCrid(const char* crid, ResolutionType& type, LocationStatus& status, bool& located,
                                        LocationAcquire& acquire, ArrayOfUString** results) {
    return m_impl->resolve(crid, type, status, located, acquire, results);
}

bool LocationDataSourceEIT::endResolutionPhase() { return m_impl->endPhase(); }

void LocationDataSourceEIT::performHouseKeeping(AnyBookingSystem* bookingSystem) { enqueue(new HouseKeepingCommand(*m_impl, bookingSystem)); }

bool LocationDataSourceEIT::abortResolutionPhase() { return m_impl->abortRequestedNow(); }

// The section is worked through before the hub's call returns, so this may wait for a resolution
// phase to end.
void LocationDataSourceEIT::update(const RawEITSection& section, const EITEventTimeRange&) { m_impl->eitIntake(section); }

// The command carries the counted pointer, so the table lives on after the hub's call returns.
void LocationDataSourceEIT::update(const CountedPointerOfSDT& sdt, bool) { enqueue(new SDTUpdateCommand(*m_impl, sdt)); }

std::string LocationDataSourceEIT::describeTables() const { return m_impl->describe(); }

unsigned LocationDataSourceEIT::pendingLocatorCount() const { return m_impl->pendingCount(); }

unsigned LocationDataSourceEIT::authorityCapacity() const { return m_impl->authorityCapacity(); }

void LocationDataSourceEIT::houseKeepNow(AnyBookingSystem* bookingSystem) { m_impl->houseKeeping(bookingSystem); }
