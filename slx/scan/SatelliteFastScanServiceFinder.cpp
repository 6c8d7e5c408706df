/*
 * Turns one fast-scan NIT and the SDTs that follow it into service reports for the observers of a
 * satellite scan. Tuner and hub call-backs only queue messages; threadMain handles them one by
 * one, so the entries, the current tables and the counters need no lock. A lock clears the state
 * and registers with both hubs, the NIT then builds one entry per usable transport stream, and
 * SDTs fill the entries in. The scan ends when m_completeCount reaches the number of entries,
 * through SDTs or, after a time limit, through default details.
 */
#include "slx/scan/SatelliteFastScanServiceFinder.h"

#include "slx/acquisition/AnyNITHub.h"
#include "slx/acquisition/AnySDTCache.h"
#include "slx/acquisition/HubMessaging.h"
#include "slx/acquisition/NITUpdateMessage.h"
#include "slx/acquisition/SDTUpdateMessage.h"
#include "slx/acquisition/TransportStreamMessage.h"
#include "slx/descriptors/CountryAvailabilityAccessor.h"
#include "slx/descriptors/HDSimulcastLogicalChannelDescriptor.h"
#include "slx/descriptors/LogicalChannelDescriptor.h"
#include "slx/descriptors/NetworkNameDescriptor.h"
#include "slx/descriptors/NordigLogicalChannelDescriptor.h"
#include "slx/descriptors/SatelliteDeliveryDescriptor.h"
#include "slx/descriptors/ServiceAccessor.h"
#include "slx/descriptors/ServiceListDescriptor.h"
#include "slx/scan/DynamicNITServiceInfo.h"
#include "slx/tables/NITSubtableConstIterator.h"
#include "slx/tables/SDTSubtableConstIterator.h"
#include "utilities/TerminateMessage.h"
#include "utilities/os/zidad_os.h"

namespace {

// Name given to a service that the NIT lists but no SDT described in time.
const char* const NEW_PROGRAM = "New program";
// Descriptor tag looked for in a service's SDT loop; its presence alone marks the service as
// scrambled.
const unsigned CA_IDENTIFIER_TAG = 0x53;

// The flags of a service from its NIT entry: 4 without a channel number, else 7 when visible and
// 5 when not; the HD simulcast number and its visibility.
unsigned entryFlags(const SatelliteServiceInfoEntry& info) {
    // Number 0 stands for "no channel number" and is tested first, so visibility counts only for
    // numbered services: number 12 gives 7 when visible and 5 when hidden, number 0 gives 4 either
    // way.
    unsigned flags = info.logicalChannelNumber == 0 ? 4u : info.visible ? 7u : 5u;
    if (info.hdSimulcastLogicalChannelNumber > 0) {
        flags |= Service::HD_SIMULCAST_LCN_PRESENT;
        if (info.hdSimulcastVisible) flags |= Service::HD_SIMULCAST_LCN_SERVICE_VISIBLE;
    }
    return flags;
}

}  // namespace

// With the preferred network at 0, isFastScanNIT turns down every NIT until the fast-scan network
// has been set, so a lock alone yields no services.
SatelliteFastScanServiceFinder::SatelliteFastScanServiceFinder(AnyServiceFinderObserver& primaryObserver, AnyNITHub& nitHub,
                                                               AnySDTCache& sdtHub, AnyNITVersionKeeper* nitVersionKeeper)
    : m_observers(primaryObserver, 0),
      m_nitHub(nitHub),
      m_sdtHub(sdtHub),
      m_sdtReceived(false),
      m_nitProcessed(false),
      m_completeCount(0),
      m_country(0xFFFF),
      m_updateFromNITRequired(false),
      m_serviceListUpdateRequired(false),
      m_allTransportStreamsComplete(false),
      m_nitVersionKeeper(nitVersionKeeper),
      m_searchedLNBId(0),
      m_satellitePreferredNetwork(0),
      m_currentFSTVersion(0),
      m_versionControlRequired(false),
      m_threadStarted(false) {}

// Deregistering first keeps the hubs from filling the queue while the thread is asked to end. The
// terminate request is repeated until the queue takes it, because waiting for the exit would never
// return without it.
SatelliteFastScanServiceFinder::~SatelliteFastScanServiceFinder() {
    stopLookingForServiceInformation();
    if (m_threadStarted) {
        while (!terminateThread()) ZIDAD_Sleep(TERMINATE_RETRY_MS);
        waitForThreadExit();
    }
    // A lock still queued may have registered again before the thread ended.
    stopLookingForServiceInformation();
}

bool SatelliteFastScanServiceFinder::initialise() {
    // Queue, mutex and observers must exist before the thread runs: threadMain takes the mutex at
    // once and then waits on the queue.
    if (!m_queue.initialise(QUEUE_SIZE) || !m_mutex.initialise() || !m_observers.initialise()) return false;
    // The result is remembered because the destructor may wait for the thread only if it was
    // started.
    m_threadStarted = run("SatelliteFastScanServiceFinder", THREAD_PRIORITY, THREAD_STACK);
    return m_threadStarted;
}

bool SatelliteFastScanServiceFinder::terminateThread() { return hubmessaging::postOrDrop(m_queue, new TerminateMessage); }

void SatelliteFastScanServiceFinder::attach(AnyServiceFinderObserver& observer) { m_observers.attach(observer); }

void SatelliteFastScanServiceFinder::detach(AnyServiceFinderObserver& observer) { m_observers.detach(observer); }

// Adds to the positions already known rather than replacing them, unlike setListOfSearchedLNBIds.
// When a position occurs twice, the lookup returns the one added first.
void SatelliteFastScanServiceFinder::setListOfLNBInfoWithOrbitalPosition(const ArrayOfLNBInfoWithOrbitalPosition& positions) {
    ZidadMutexLock lock(m_mutex);
    for (const LNBInfoWithOrbitalPosition& p : positions) m_lnbPositions.push_back(p);
}

void SatelliteFastScanServiceFinder::setListOfSearchedLNBIds(const ArrayOfInt& ids) {
    ZidadMutexLock lock(m_mutex);
    m_searchedLNBIds = ids;
}

// East is positive and west negative in the stored positions, so 300 with east false is looked up
// as -300. The result is -1 when no LNB matches, and addTSEntry then skips the transport stream.
int SatelliteFastScanServiceFinder::getLNBIDWithCorrespondingOrbitalPosition(short position, bool east) {
    const int wanted = east ? position : -position;
    ZidadMutexLock lock(m_mutex);
    for (const LNBInfoWithOrbitalPosition& p : m_lnbPositions) {
        if (p.orbitalPosition() == wanted) return p.lnbId();
    }
    return -1;
}

// The outcome of the posting is not looked at, so a call-back carries on whether or not its
// message was queued. Only terminateThread's result is used for a retry.
void SatelliteFastScanServiceFinder::post(AnyMessage* message) { hubmessaging::postOrDrop(m_queue, message); }

// Passes on the address alone; the PLP list has no use in a satellite scan.
void SatelliteFastScanServiceFinder::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8&, AnyTuner&) {
    post(new TransportStreamMessage(TransportStreamMessage::LOCK_SUCCEEDED, address));
}

void SatelliteFastScanServiceFinder::lockFailed(const TransportStreamAddress& address, AnyTuner&) {
    post(new TransportStreamMessage(TransportStreamMessage::LOCK_FAILED, address));
}

void SatelliteFastScanServiceFinder::lostLock(const TransportStreamAddress& address, AnyTuner&) {
    post(new TransportStreamMessage(TransportStreamMessage::LOCK_LOST, address));
}

// A table not marked fresh is ignored, so repeats do not reach the thread.
void SatelliteFastScanServiceFinder::update(const CountedPointerOfNIT& nit, bool fresh) {
    if (fresh) post(new NITUpdateMessage(nit));
}

void SatelliteFastScanServiceFinder::update(const CountedPointerOfSDT& sdt, bool fresh) {
    if (fresh) post(new SDTUpdateMessage(sdt));
}

// ---- The thread ----

void SatelliteFastScanServiceFinder::threadMain() {
    {
        ZidadMutexLock lock(m_mutex);
        m_searchedLNBIds.clear();
    }
    ZIDAD_Time_t reference = ZIDAD_Time();
    bool locked = false, lockedThisSession = false, timerRunning = false, allCompleteBefore = false;
    for (;;) {
        // The cast to int lets an overdue wait come out negative: 5 s into a 20 s limit leaves
        // 15000, 21 s into it leaves -1000.
        int remaining = static_cast<int>(INCOMPLETE_SERVICES_MS) - static_cast<int>(ZIDAD_TimeSubtract(ZIDAD_Time(), reference));
        if (!locked) timerRunning = false;
        if (remaining < 0) {
            remaining = -1;
            // Runs only for a timer started by a processed NIT. Afterwards all entries are
            // complete, so the comparison below sets allCompleteBefore and the defaults are not
            // sent again on the next pass.
            if (locked && timerRunning && !allCompleteBefore) updateClientsFromIncompleteServices();
        }
        if (locked) {
            // Before the NIT both sides are 0 and count as equal, so no timer starts; it also
            // stays off when a NIT yields no usable entry.
            allCompleteBefore = m_completeCount == m_tsEntries.size();
            if (m_nitProcessed && !timerRunning && !allCompleteBefore) {
                timerRunning = true;
                reference = ZIDAD_Time();
                // The value computed above still refers to the old reference, so the first wait
                // after the NIT needs the full limit set here.
                remaining = static_cast<int>(INCOMPLETE_SERVICES_MS);
            }
        }
        AnyMessage* message = m_queue.receive(remaining);
        // Nothing received means the wait ran out; the next pass works out the remaining time
        // again and acts on it.
        if (message == nullptr) continue;
        switch (message->type()) {
            case TransportStreamMessage::MessageType: {
                const TransportStreamMessage* m = static_cast<TransportStreamMessage*>(message);
                if (m->status() == TransportStreamMessage::LOCK_SUCCEEDED) {
                    m_currentAddress = m->address();
                    // The reset runs on this thread, and the hubs' call-backs only queue messages,
                    // so no table is handled before the reset is finished.
                    startLookingForServiceInformation();
                    reference = ZIDAD_Time();
                    locked = lockedThisSession = true;
                } else if (m->status() == TransportStreamMessage::LOCK_FAILED) {
                    m_currentAddress = m->address();
                    // The failed address was stored just before because the report takes its
                    // address from m_currentAddress.
                    broadcastFoundNoServices();
                } else {
                    stopLookingForServiceInformation();
                    // A NIT may still be in the queue when the lock is lost; clearing
                    // lockedThisSession makes the NIT case ignore it.
                    locked = lockedThisSession = false;
                }
                break;
            }
            case SDTUpdateMessage::MessageType:
                // Without the NIT there are no entries to match an SDT against, so earlier SDTs
                // are dropped. The new registration after the NIT is what brings them back.
                if (m_nitProcessed) {
                    m_currentSDT = static_cast<SDTUpdateMessage*>(message)->sdt();
                    m_sdtReceived = true;
                    if (!m_currentSDT.isNull()) updateClientsFromSDT(*m_currentSDT);
                }
                break;
            case NITUpdateMessage::MessageType: {
                // This refers into the message, which is deleted after the switch; the copy in
                // m_currentNIT keeps the table for the later reports.
                const CountedPointerOfNIT& nit = static_cast<NITUpdateMessage*>(message)->nit();
                if (!nit.isNull() && lockedThisSession && isFastScanNIT(*nit)) {
                    m_currentNIT = nit;
                    processNIT(*nit);
                    m_nitProcessed = true;
                    // The SDT hub hands over the SDTs it already holds on registration.
                    m_sdtHub.deregisterFromUpdates(static_cast<SDTClient&>(*this));
                    m_sdtHub.registerForUpdates(static_cast<SDTClient&>(*this));
                }
                break;
            }
            case TerminateMessage::MessageType:
                // Returning skips the common delete below the switch, so the message is released
                // here.
                delete message;
                return;
            default:
                break;
        }
        delete message;
    }
}

// Also called on a second lock without a loss in between, hence the deregistration first. Entries
// and m_completeCount must be cleared together, since comparing them decides the end of the scan.
void SatelliteFastScanServiceFinder::startLookingForServiceInformation() {
    stopLookingForServiceInformation();
    m_tsEntries.clear();
    m_completeCount = 0;
    m_allTransportStreamsComplete = false;
    m_nitProcessed = false;
    m_currentNIT.reset();
    m_currentSDT.reset();
    m_nitHub.registerForUpdates(*this);
    m_sdtHub.registerForUpdates(static_cast<SDTClient&>(*this));
}

// Runs on the finder's thread and, from the destructor, on the owner's. It is also called when
// nothing is registered, as before the first lock.
void SatelliteFastScanServiceFinder::stopLookingForServiceInformation() {
    m_sdtHub.deregisterFromUpdates(static_cast<SDTClient&>(*this));
    m_nitHub.deregisterFromUpdates(*this);
}

// Only the fast-scan network: preferred network 5 and a transport stream of original network
// 0x46 in the NIT.
bool SatelliteFastScanServiceFinder::isFastScanNIT(const NIT& nit) const {
    // Both conditions must hold, and one matching transport stream is enough to accept the whole
    // NIT.
    if (m_satellitePreferredNetwork.load() != FAST_SCAN_NETWORK) return false;
    for (NITSubtableConstIterator it = nit.begin(); it != nit.end(); ++it) {
        if (it.originalNetworkId() == FAST_SCAN_ONID) return true;
    }
    return false;
}

void SatelliteFastScanServiceFinder::processNIT(const NIT& nit) {
    for (NITSubtableConstIterator it = nit.begin(); it != nit.end(); ++it) addTSEntry(it);
}

// Builds the entry for one transport stream of the NIT. It is added to the list last, so each
// early return leaves no half-filled entry behind.
void SatelliteFastScanServiceFinder::addTSEntry(const NITSubtableConstIterator& it) {
    Descriptor delivery = it.satelliteDeliveryDescriptor();
    if (delivery.isNull()) return;
    SatelliteDeliveryDescriptor satellite(delivery);
    const int lnb = getLNBIDWithCorrespondingOrbitalPosition(static_cast<short>(satellite.orbitalPosition()), satellite.orbitalPositionEast() != 0);
    // The test for a negative result comes first so that "not found" can never equal the searched
    // id. With LNB 2 searched, a stream whose position belongs to LNB 3 is skipped.
    if (lnb < 0 || lnb != m_searchedLNBId.load()) return;
    const bool dvbS2 = satellite.isDVBS2Modulation() != 0;
    // Only linear horizontal sets the polarisation flag; the other polarisations all give false.
    TransportStreamAddress address(satellite.frequency(), satellite.polarisation() == SatelliteDeliveryDescriptor::LINEAR_HORIZONTAL,
                                   satellite.symbolRate(), lnb, static_cast<ZAZ_CodeRate>(satellite.FEC()),
                                   static_cast<ZAZ_Constellation>(satellite.modulationType()), static_cast<ZAZ_Network>(dvbS2 ? 32 : 2));
    SatelliteTSEntry entry(address, it.transportStreamId(), it.originalNetworkId());
    ServiceListDescriptor list(it.serviceListDescriptor());
    for (unsigned i = 0; i < list.numberOfServices(); ++i) {
        entry.addService(SatelliteServiceInfoEntry(list.serviceId(i), it.transportStreamId(), it.originalNetworkId(), list.serviceType(i)));
    }
    // An entry without services would have nothing to complete, yet the scan's end would wait for
    // it in the count.
    if (list.numberOfServices() == 0) return;

    // Channel numbers from the first kind of descriptor the entry carries.
    const CountryCode country = m_country.load();
    // Either kind of logical channel descriptor (the same three accessors).
    auto number = [&entry](const auto& lcn) {
        for (unsigned i = 0; i < lcn.numberOfServices(); ++i) entry.updateService(lcn.serviceID(i), static_cast<int>(lcn.logicalChannelNumber(i)), lcn.visible(i));
    };
    Descriptor d;
    // Each condition also assigns d, so the branch uses the descriptor just found. The order of
    // the tests is the precedence: a later kind is not tried once an earlier one is present, even
    // if its lists are all for other countries.
    if (!(d = it.logicalChannelDescriptor(DynamicNITServiceInfo::EACEM_SPECIFIER)).isNull()) {
        number(LogicalChannelDescriptor(d, DynamicNITServiceInfo::EACEM_SPECIFIER));
    } else if (!(d = it.nordigLogicalChannelDescriptor(DynamicNITServiceInfo::NORDIG_SPECIFIER)).isNull()) {
        number(NordigLogicalChannelDescriptor(d, country));
    } else if (!it.nordigLogicalChannelDescriptorRequired(0).isNull()) {
        // Every NorDig descriptor without a specifier, each for the channel list of one country:
        // only the receiver's country's lists number its services.
        for (unsigned n = 0; !(d = it.nordigLogicalChannelDescriptorRequired(n)).isNull(); ++n) {
            NordigLogicalChannelDescriptor lcn(d, country);
            if (DynamicNITServiceInfo::sameCountry(lcn.country(), country)) number(lcn);
        }
    } else if (!(d = it.logicalChannelDescriptor(DynamicNITServiceInfo::NORDIG_SPECIFIER)).isNull()) {
        number(LogicalChannelDescriptor(d, DynamicNITServiceInfo::NORDIG_SPECIFIER));
    } else if (!(d = it.logicalChannelDescriptor()).isNull()) {
        number(LogicalChannelDescriptor(d, 0));
    }
    // Read separately from the chain above, so a service can have both an ordinary and an HD
    // simulcast number.
    HDSimulcastLogicalChannelDescriptor hd(it.hdSimulcastLogicalChannelDescriptor(country));
    for (unsigned i = 0; i < hd.numberOfServices(); ++i) {
        entry.updateServiceHDSimulcastLCN(hd.serviceID(i), static_cast<int>(hd.logicalChannelNumber(i)), hd.visibleServiceFlag(i) != 0);
    }
    m_tsEntries.push_back(entry);
}

void SatelliteFastScanServiceFinder::updateClientsFromSDT(const SDT& sdt) {
    if (!m_nitProcessed) return;
    for (SatelliteTSEntry& entry : m_tsEntries) {
        // Both ids must match, because a transport stream id is unique only within its original
        // network.
        if (entry.transportStreamId() != sdt.transportStreamId() || entry.originalNetworkId() != sdt.originalNetworkId()) continue;
        const bool wasComplete = entry.allServicesComplete();
        // An SDT can describe a stream other than the tuned one, so the entry's own address goes
        // into the report and supplies the network type.
        m_currentAddress = entry.address();
        parseServiceDetailsFromSDT(sdt, entry);
        // Counts an entry only on its change to complete. With three entries, a second SDT for a
        // finished one leaves the count at 1 instead of bringing the end closer.
        if (!wasComplete && entry.allServicesComplete()) ++m_completeCount;
        if (m_completeCount == m_tsEntries.size()) broadcastFindComplete();
    }
}

// Expects m_currentAddress to be this entry's address already. m_currentNIT is set whenever this
// runs, since m_nitProcessed becomes true only after it is stored.
void SatelliteFastScanServiceFinder::parseServiceDetailsFromSDT(const SDT& sdt, SatelliteTSEntry& entry) {
    const NetworkType type = static_cast<NetworkType>(m_currentAddress.getNetworkType());
    CountedPointerOfSolvaneServices services(new ArrayOfService);
    for (SDTSubtableConstIterator it = sdt.begin(); it != sdt.end(); ++it) {
        SatelliteServiceInfoEntry info;
        // Services the NIT did not list for this stream are left out, since there is no entry to
        // take a channel number from.
        if (!entry.getService(it.id(), sdt.originalNetworkId(), sdt.transportStreamId(), info)) continue;
        entry.markServiceComplete(it.id());
        const DescriptorList loop = it.descriptors();
        ServiceType serviceType = info.serviceType;
        // The NIT's type wins; only a type of 0 is replaced by the SDT's, which is also stored in
        // the entry.
        if (serviceType == 0) {
            serviceType = Service::mapType(static_cast<unsigned char>(ServiceAccessor::type(loop)));
            entry.updateServiceType(it.id(), serviceType);
        }
        unsigned flags = entryFlags(info);
        // Either sign is enough: the scrambling bit of the SDT entry or the descriptor in its
        // loop.
        if (it.hasScrambledComponents() != 0 || !loop.descriptor(CA_IDENTIFIER_TAG).isNull()) flags |= Service::SCRAMBLED_COMPONENTS;
        if (it.EITPresentFollowingStatus() != 0) flags |= Service::EIT_PRESENT_FOLLOWING;
        services->push_back(Service(ServiceAccessor::name(loop), ServiceAccessor::provider(loop), it.id(), Service::NO_HANDLE,
                                    info.logicalChannelNumber, info.hdSimulcastLogicalChannelNumber, Service::NO_HANDLE,
                                    static_cast<int>(sdt.originalNetworkId()), static_cast<int>(sdt.transportStreamId()),
                                    static_cast<int>(m_currentNIT->networkId()), Service::NO_PLP, 0, CountryAvailabilityAccessor::firstCountry(loop),
                                    Service::mapType(static_cast<unsigned char>(serviceType)), type, static_cast<int>(flags)));
    }
    if (services->empty()) {
        broadcastFoundNoServices();
    } else {
        broadcastFoundServices(services);
    }
}

// 20 s after the NIT: the services no SDT described are reported with default details.
void SatelliteFastScanServiceFinder::updateClientsFromIncompleteServices() {
    if (!m_nitProcessed) return;
    for (SatelliteTSEntry& entry : m_tsEntries) {
        if (entry.allServicesComplete()) continue;
        m_currentAddress = entry.address();
        SatelliteServiceInfoEntries incomplete;
        // Collected into a separate list first, so that marking services complete in the loop does
        // not disturb the walk.
        entry.getIncompleteServiceEntries(incomplete);
        CountedPointerOfSolvaneServices services(new ArrayOfService);
        for (const SatelliteServiceInfoEntry& info : incomplete) {
            entry.markServiceComplete(info.serviceId);
            // Only NIT data is available here, so the type may still be 0 and the flags lack the
            // scrambling and present/following bits that an SDT would supply.
            services->push_back(Service(quolt::String(NEW_PROGRAM), quolt::String(""), info.serviceId, Service::NO_HANDLE, info.logicalChannelNumber,
                                        info.hdSimulcastLogicalChannelNumber, Service::NO_HANDLE, static_cast<int>(entry.originalNetworkId()),
                                        static_cast<int>(entry.transportStreamId()), static_cast<int>(m_currentNIT->networkId()), Service::NO_PLP, 0,
                                        0, Service::mapType(static_cast<unsigned char>(info.serviceType)),
                                        static_cast<NetworkType>(entry.address().getNetworkType()), static_cast<int>(entryFlags(info))));
        }
        if (services->empty()) {
            broadcastFoundNoServices();
        } else {
            broadcastFoundServices(services);
        }
        // Entries finished by SDTs were counted there and skipped above, so each is counted once:
        // with four streams and three finished, this takes the count from 3 to 4.
        ++m_completeCount;
        if (m_completeCount == m_tsEntries.size()) m_allTransportStreamsComplete = true;
    }
    // Checked after the loop so that the end follows the reports of all the streams.
    if (m_completeCount == m_tsEntries.size()) broadcastFindComplete();
}

// Gives an empty name when no NIT is held, as for a lock that failed before any NIT, or when the
// NIT carries no name descriptor.
UString SatelliteFastScanServiceFinder::networkName() const {
    if (m_currentNIT.isNull()) return UString();
    Descriptor name = m_currentNIT->networkNameDescriptor();
    return name.isNull() ? UString() : NetworkNameDescriptor(name).networkName();
}

// ---- Reports ----

void SatelliteFastScanServiceFinder::broadcastFoundServices(const CountedPointerOfSolvaneServices& services) {
    // m_currentAddress must be set before the call; it tells the observers which transport stream
    // the services belong to.
    m_observers.foundServices(m_currentAddress, services, networkName());
}

void SatelliteFastScanServiceFinder::broadcastFoundNoServices() { m_observers.foundNoServices(m_currentAddress); }

// The end goes to the attached observers only.
void SatelliteFastScanServiceFinder::broadcastFindComplete() { m_observers.findComplete(false); }
