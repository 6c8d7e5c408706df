/*
 * Turns the NIT, SDT and PMTs of a tuned multiplex into Service records for the observers. Tuner
 * events and hub call-backs post messages, and one thread handles them. A lock clears the
 * collected tables and registers with the three hubs; once the tables are in, or 35 s have passed,
 * the stored SDT is parsed and reported. In Norway, outside scanning, a NIT is also turned into
 * m_tsEntries, and SDTs that match an entry are reported under that entry's address. A service
 * list file is a further source that needs no hub.
 */
#include "slx/scan/ServiceFinder.h"

#include "slx/acquisition/AnyNITHub.h"
#include "slx/acquisition/AnyPMTCache.h"
#include "slx/acquisition/AnySDTCache.h"
#include "slx/acquisition/HubMessaging.h"
#include "slx/acquisition/NITUpdateMessage.h"
#include "slx/acquisition/PMTRemovedMessage.h"
#include "slx/acquisition/PMTUpdateMessage.h"
#include "slx/acquisition/SDTUpdateMessage.h"
#include "slx/acquisition/SDTVersionKeeper.h"
#include "slx/acquisition/TransportStreamMessage.h"
#include "slx/descriptors/CountryAvailabilityAccessor.h"
#include "slx/descriptors/DataBroadcastAccessor.h"
#include "slx/descriptors/HDSimulcastLogicalChannelDescriptor.h"
#include "slx/descriptors/LinkageDescriptor.h"
#include "slx/descriptors/LogicalChannelDescriptor.h"
#include "slx/descriptors/NetworkNameDescriptor.h"
#include "slx/descriptors/NordigLogicalChannelDescriptor.h"
#include "slx/descriptors/ServiceAccessor.h"
#include "slx/descriptors/ServiceAvailabilityDescriptor.h"
#include "slx/descriptors/ServiceListDescriptor.h"
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"
#include "slx/scan/AnyAlternativeFrequencyStorage.h"
#include "slx/scan/AnyNITVersionKeeper.h"
#include "slx/scan/CountryChangeMessage.h"
#include "slx/scan/DynamicNITServiceInfo.h"
#include "slx/scan/PMTMissingMessage.h"
#include "slx/scan/ServiceListFileUpdateMessage.h"
#include "slx/scan/UpdateFilterMessage.h"
#include "slx/selection/AnyNITFilter.h"
#include "slx/selection/RadioFrequencyPlans.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/tables/NIT.h"
#include "slx/tables/PMT.h"
#include "slx/tables/SDT.h"
#include "utilities/TerminateMessage.h"
#include "utilities/os/zidad_os.h"

#include <cstring>

namespace {

// Looked for among the descriptors of an SDT service, whereas CA_TAG is looked for in its PMT; in
// the ordinary parse either one marks the service as scrambled.
const unsigned CA_IDENTIFIER_TAG = 0x53;
const unsigned SERVICE_AVAILABILITY_TAG = 0x72;
const unsigned LINKAGE_TAG = 0x4A;
const unsigned NORDIG_REPLACEMENT_LINKAGE = 0x82;
const unsigned CA_TAG = 0x09;
// Takes the place of the country when a file's terrestrial frequency is turned into a channel
// index, so the result does not depend on m_country.
const CountryCode FREQUENCY_SEARCH_PLAN = 52;

// Satellite for the numbering rules: no type, or no bit but DVB-S and DVB-S2.
bool isSatellite(NetworkType type) { return type == 0 || (type & ~0x22u) == 0; }

bool isNordigCountry(CountryCode country) {
    return country == ServiceFinder::NORWAY || country == ServiceFinder::SWEDEN || country == ServiceFinder::FINLAND ||
           country == ServiceFinder::DENMARK;
}

// Raw names that mark a television service whose SDT gives no usable type.
bool startsAsTelevisionName(const quolt::String& name) {
    static const unsigned char sky[] = {0x53, 0x6B, 0x79, 0x20};
    static const unsigned char emphasisedSky[] = {0x86, 0x53, 0x6B, 0x79, 0x20};
    static const unsigned char emphasisedSkyEnded[] = {0x86, 0x53, 0x6B, 0x79, 0x87, 0x20};
    static const unsigned char blue[] = {0x86, 0x42, 0x6C, 0x75, 0x65, 0x87, 0x20};
    struct Prefix {
        const unsigned char* bytes;
        size_t length;
    };
    static const Prefix prefixes[] = {{sky, sizeof(sky)},
                                      {emphasisedSky, sizeof(emphasisedSky)},
                                      {emphasisedSkyEnded, sizeof(emphasisedSkyEnded)},
                                      {blue, sizeof(blue)}};
    size_t length = name.length();
    // The shortest prefix has four bytes, so a name must hold at least one byte more than that to
    // be considered.
    if (length < 5) return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name.charArray());
    for (const Prefix& p : prefixes) {
        // The length is tested first, so memcmp does not read past the end of a name shorter than
        // the prefix. The bytes are compared raw, so case and control codes count.
        if (length >= p.length && std::memcmp(bytes, p.bytes, p.length) == 0) return true;
    }
    return false;
}

}  // namespace

// ---- Construction and the face ----

ServiceFinder::ServiceFinder(ServiceList& primary, AnySDTCache& sdtHub, AnyPMTCache& pmtHub, unsigned pmtHubTuner,
                             AnyNITHub& nitHub, CountryCode country, AnyNITVersionKeeper* nitVersions,
                             AnyAlternativeFrequencyStorage* alternatives, SDTVersionKeeper* sdtVersions)
    : m_observers(primary, static_cast<int>(pmtHubTuner)),
      m_sdtHub(sdtHub),
      m_nitHub(nitHub),
      m_pmtHub(pmtHub),
      m_primary(primary),
      m_nitFilter(nullptr),
      m_country(country),
      m_sdtComplete(false),
      m_nitPresent(false),
      m_nitRequired(true),
      m_pmtsComplete(false),
      m_nitVersions(nitVersions),
      m_alternatives(alternatives),
      m_installationType(0),
      m_sdtVersionChanged(false),
      m_sdtVersions(sdtVersions),
      m_completedEntries(0),
      m_inScanning(false),
      m_updateFromNITRequired(false),
      m_updateFromNITCompleted(false),
      m_writtenToNVRAMRequired(false),
      m_parsingEnabled(true),
      m_findCompleteSent(false),
      m_updateNetworkType(NETWORK_NONE),
      m_cablePreferredNetwork(0),
      m_threadStarted(false),
      m_siReported(false) {}

ServiceFinder::~ServiceFinder() {
    // Set only by a successful initialise(); otherwise no thread would take the message and there
    // is no exit to wait for. The terminate message goes round post(), so m_posted does not count
    // it.
    if (m_threadStarted) {
        while (!hubmessaging::postOrDrop(m_queue, new TerminateMessage)) ZIDAD_Sleep(TERMINATE_RETRY_MS);
        waitForThreadExit();
    }
    // Only now, with no thread left to register again, leave the hubs.
    stopLookingForSI();
}

// The thread starts last, because its loop needs the queue at once and its message handling needs
// the observers and the address mutex. If an earlier step fails, m_threadStarted stays false, and
// the destructor goes by that.
bool ServiceFinder::initialise() {
    if (!m_queue.initialise(QUEUE_SIZE)) return false;
    if (!m_observers.initialise() || !m_addressMutex.initialise()) return false;
    m_threadStarted = run("ServiceFinder", THREAD_PRIORITY, THREAD_STACK);
    return m_threadStarted;
}

void ServiceFinder::attach(AnyServiceFinderObserver& observer) { m_observers.attach(observer); }

void ServiceFinder::detach(AnyServiceFinderObserver& observer) { m_observers.detach(observer); }

void ServiceFinder::post(AnyMessage* message) {
    // Counted before the send, so that the thread never counts a message handled before it counts
    // as posted.
    m_posted.fetch_add(1);
    // A refused message is never handled, so its count is taken back; otherwise isIdle() would
    // stay false for good.
    if (!hubmessaging::postOrDrop(m_queue, message)) m_posted.fetch_sub(1);
}

// True when the thread is back at the queue with everything posted handled. m_handledAtWait is
// stored just before each receive: with 3 messages posted and the third in work it reads 2, so the
// finder is not idle, and it reads 3 once the thread returns to the queue.
bool ServiceFinder::isIdle() const { return m_handledAtWait.load() == m_posted.load(); }

// The change is made on the thread and not here, because the thread reads m_country while it
// parses and must not see it change halfway through a table.
void ServiceFinder::setCountry(CountryCode country) { post(new CountryChangeMessage(country)); }

void ServiceFinder::setNITFilter(const AnyNITFilter& filter) { post(new UpdateFilterMessage(filter)); }

void ServiceFinder::serviceListFileUpdated(CountedPointerOfVectorOfServiceListFileData records) {
    post(new ServiceListFileUpdateMessage(records));
}

// This call and the next three go straight to an optional helper on the caller's thread, without a
// message; with no helper they return false.
bool ServiceFinder::deleteAlternativeFrequencyList() {
    return m_alternatives != nullptr && m_alternatives->deleteAlternativeFrequencyList();
}

bool ServiceFinder::clearNitVersionList(NetworkType type) {
    return m_nitVersions != nullptr && m_nitVersions->clearNitVersionList(type);
}

bool ServiceFinder::getAlternativesForFrequency(ArrayOfInt& alternatives, int& frequency) {
    return m_alternatives != nullptr && m_alternatives->getAlternativesForFrequency(alternatives, frequency);
}

bool ServiceFinder::findAlternativeFrequencies(const NIT& nit) {
    return m_alternatives != nullptr && m_alternatives->findAlternativeFrequencies(nit);
}

bool ServiceFinder::setInstallationType(InstallationType type) {
    // The PMT hub takes every installation type without using it; only the finder keeps it.
    m_installationType = type;
    return true;
}

// Takes the network type from m_postedAddress under its mutex and not from m_currentAddress, which
// the thread changes without a lock. The lock ends before the version keeper is called, so hub
// call-backs do not wait for that call. The result is true even without a keeper.
bool ServiceFinder::setSDTVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version) {
    if (m_sdtVersions != nullptr) {
        NetworkType type;
        {
            ZidadMutexLock lock(m_addressMutex);
            type = m_postedAddress.getNetworkType();
        }
        m_sdtVersions->processSdtVersion(transportStreamId, originalNetworkId, version, type);
    }
    return true;
}

// Also re-arms the completion report: with m_findCompleteSent cleared, the next finished update
// sends findComplete again.
void ServiceFinder::clearServiceListUpdateFromNITRequiredFlag() {
    m_updateFromNITRequired = false;
    m_findCompleteSent = false;
}

// ---- Tuner events and hub call-backs: posted to the thread ----

void ServiceFinder::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner&) {
    post(new TransportStreamMessage(TransportStreamMessage::LOCK_SUCCEEDED, address, plpIds));
}

void ServiceFinder::lockFailed(const TransportStreamAddress& address, AnyTuner&) {
    post(new TransportStreamMessage(TransportStreamMessage::LOCK_FAILED, address));
}

void ServiceFinder::lostLock(const TransportStreamAddress& address, AnyTuner&) {
    post(new TransportStreamMessage(TransportStreamMessage::LOCK_LOST, address));
}

void ServiceFinder::update(const CountedPointerOfSDT& sdt, bool fresh) {
    // Null tables are dropped here, which lets handleSDT() dereference the pointer without a test.
    if (fresh && !sdt.isNull() && sdt->address().tid() == SDT::ACTUAL_TABLE_ID) post(new SDTUpdateMessage(sdt));
}

void ServiceFinder::update(const CountedPointerOfNIT& nit, bool fresh) {
    // The same filter as for the SDT; handleNIT() and processNIT() rely on getting a NIT that is
    // not null.
    if (fresh && !nit.isNull() && nit->address().tid() == NIT::ACTUAL_TABLE_ID) post(new NITUpdateMessage(nit));
}

// Drops PMTs of any multiplex but the tuned one. The message is only a wake-up: the thread does
// not read the PMT in it but asks the hub again for the state of the services in pmtsSettled().
void ServiceFinder::update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) {
    {
        ZidadMutexLock lock(m_addressMutex);
        if (!(address == m_postedAddress)) return;
    }
    post(new PMTUpdateMessage(pmt, numPmtsInPat));
}

void ServiceFinder::remove(const TransportStreamAddress& address, unsigned programNumber) {
    {
        ZidadMutexLock lock(m_addressMutex);
        if (!(address == m_postedAddress)) return;
    }
    post(new PMTRemovedMessage(programNumber));
}

// A PMT given up as missing settles its service: without this wake-up a multiplex whose last
// awaited PMT never comes would wait for the 35 s time-out although its check counts it settled.
void ServiceFinder::missing(const TransportStreamAddress& address, unsigned programme) {
    {
        ZidadMutexLock lock(m_addressMutex);
        if (!(address == m_postedAddress)) return;
    }
    post(new PMTMissingMessage(programme));
}

// ---- The thread ----

void ServiceFinder::threadMain() {
    // While locked is set, NITs are accepted; while waiting is set, the multiplex has not been
    // reported yet. After the report locked stays set and waiting is cleared, so later tables no
    // longer start the ordinary parse.
    bool locked = false, waiting = false;
    unsigned handled = 0;
    ZIDAD_Time_t start = ZIDAD_Time();
    for (;;) {
        // Worked out anew on every pass, so that arriving messages do not extend the 35 s: 10 s
        // after the lock, 25000 ms remain.
        int remaining = static_cast<int>(SI_TIMEOUT_MS) - static_cast<int>(ZIDAD_Time() - start);
        int timeout = remaining;
        if (remaining < 0) {
            timeout = -1;
            if (waiting) {
                // After 35 s a multiplex no longer waits for a NIT or for PMTs.
                m_nitRequired = false;
                m_pmtsComplete = true;
            }
        }
        if (waiting) {
            // The SDT is the one table the time-out does not excuse. After 35 s the NIT and the
            // PMTs count as settled, so what is still incomplete has no SDT, and foundNoServices
            // goes out. The wait stays open, so an SDT that comes later is still parsed and
            // reported.
            bool incomplete = !m_sdtComplete || !m_pmtsComplete || (!m_nitPresent && m_nitRequired);
            if (incomplete) {
                if (timeout == -1) broadcastFoundNoServices(m_currentAddress);
                m_siReported = false;
            } else {
                if (m_parsingEnabled) parseForServiceDetails();
                // With a changed NIT version pending, this report finishes the update unless
                // updateClientsFromSDT() has done so already. m_findCompleteSent keeps the two
                // paths from sending findComplete twice for one update.
                if (m_updateFromNITRequired && !m_updateFromNITCompleted) {
                    m_updateFromNITCompleted = true;
                    setServiceListUpdateWrittenToNVRAMRequired(true);
                    if (!m_findCompleteSent) {
                        m_findCompleteSent = true;
                        broadcastFindComplete();
                    }
                }
                m_siReported = true;
                waiting = false;
            }
        }

        m_handledAtWait.store(handled);
        AnyMessage* message = m_queue.receive(timeout);
        // A time-out brings no message; the next pass checks the remaining time and, once it is
        // used up, settles the wait.
        if (message == nullptr) continue;
        ++handled;
        switch (message->type()) {
            case TransportStreamMessage::MessageType: {
                TransportStreamMessage* m = static_cast<TransportStreamMessage*>(message);
                if (m->status() == TransportStreamMessage::LOCK_SUCCEEDED) {
                    transportStreamLocked(m->address(), m->plpIds());
                    // Set after the registration with the hubs, so the time that takes is not
                    // charged to the 35 s.
                    start = ZIDAD_Time();
                    locked = waiting = true;
                } else if (m->status() == TransportStreamMessage::LOCK_FAILED) {
                    m_currentAddress = m->address();
                    // m_currentAddress belongs to the thread and needs no lock. m_postedAddress is
                    // what the hub call-backs compare with, so from here on they drop PMTs of the
                    // previous multiplex.
                    ZidadMutexLock lock(m_addressMutex);
                    m_postedAddress = m->address();
                } else if (m->status() == TransportStreamMessage::LOCK_LOST) {
                    stopLookingForSI();
                    locked = waiting = false;
                }
                break;
            }
            case SDTUpdateMessage::MessageType:
                handleSDT(static_cast<SDTUpdateMessage*>(message)->sdt());
                checkSiComplete();
                break;
            case NITUpdateMessage::MessageType:
                handleNIT(static_cast<NITUpdateMessage*>(message)->nit(), locked, waiting, start);
                break;
            case PMTRemovedMessage::MessageType:
            case PMTUpdateMessage::MessageType:
            case PMTMissingMessage::MessageType:
                checkSiComplete();
                break;
            case CountryChangeMessage::MessageType: {
                CountryCode country = static_cast<CountryChangeMessage*>(message)->country();
                // A new country changes the numbering and the rules for leaving services out, so a
                // multiplex already reported is parsed and reported again. One that is still
                // awaited needs no extra parse, as it will be read with the new country anyway.
                if (country != m_country) {
                    m_country = country;
                    if (m_siReported && m_parsingEnabled) parseForServiceDetails();
                }
                break;
            }
            case UpdateFilterMessage::MessageType:
                // Only a pointer is kept, so the filter must live as long as NITs are checked with
                // it. Clearing locked makes handleNIT() ignore NITs until the next lock, so the
                // new filter is first applied to a newly locked multiplex.
                m_nitFilter = &static_cast<UpdateFilterMessage*>(message)->filter();
                locked = false;
                break;
            case ServiceListFileUpdateMessage::MessageType:
                parseForServiceDetails(static_cast<ServiceListFileUpdateMessage*>(message)->list());
                break;
            case TerminateMessage::MessageType:
                // The return skips the delete at the end of the loop, so the message is freed
                // here.
                delete message;
                return;
            default:
                break;
        }
        delete message;
    }
}

// The address is published before startLookingForSI() registers with the hubs; in the other order
// a PMT reported during the registration would fail the address test and be lost. The mutex is
// released before that, because the PMT call-backs take it themselves.
void ServiceFinder::transportStreamLocked(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds) {
    m_currentAddress = address;
    {
        ZidadMutexLock lock(m_addressMutex);
        m_postedAddress = address;
    }
    m_plpIds.assign(plpIds.begin(), plpIds.end());
    startLookingForSI();
    setNitRequiredFlag();
}

// Begins a multiplex from nothing: it leaves the hubs, then forgets the tables, entries and flags
// of the previous one while registering again. If m_sdts were not cleared, checkSiComplete() would
// find the old SDT and take the new multiplex for complete.
void ServiceFinder::startLookingForSI() {
    stopLookingForSI();
    m_tsEntries.clear();
    m_completedEntries = 0;
    m_updateFromNITCompleted = false;
    m_currentNIT.reset();
    m_nitHub.registerForUpdates(*this);
    m_nitPresent = false;
    m_sdts.clear();
    m_currentSDT.reset();
    m_sdtHub.registerForUpdates(static_cast<SDTClient&>(*this));
    m_sdtComplete = false;
    m_pmtsComplete = false;
    m_pmtHub.registerForPMTUpdates(*this, 0, true);
}

void ServiceFinder::stopLookingForSI() {
    m_sdtHub.deregisterFromUpdates(static_cast<SDTClient&>(*this));
    m_pmtHub.deregisterFromPMTUpdates(*this);
    m_nitHub.deregisterFromUpdates(*this);
}

// The multiplex's SDT is complete once the list holds an SDT actual (the newest is the current
// one: a version change while the multiplex is read replaces it); the PMTs once every service of
// every SDT in the list has its PMT received or given up.
void ServiceFinder::checkSiComplete() {
    m_nitPresent = !m_currentNIT.isNull();
    if (!m_sdtComplete) {
        bool actual = false;
        for (const CountedPointerOfSDT& sdt : m_sdts) actual = actual || sdt->address().tid() == SDT::ACTUAL_TABLE_ID;
        // Without an SDT it is not known which PMTs to wait for, and pmtsSettled() would return
        // true for the empty list and end the wait for PMTs too early.
        if (!actual) return;
        m_sdtComplete = true;
    }
    if (!m_pmtsComplete) m_pmtsComplete = pmtsSettled();
}

// The SDT decides which PMTs are awaited. With three services, one not available in this cell, one
// with a current PMT and one still UNKNOWN, the result is false until the hub has received the
// last PMT or given it up.
bool ServiceFinder::pmtsSettled() const {
    for (const CountedPointerOfSDT& sdt : m_sdts) {
        for (SDTSubtableConstIterator it = sdt->begin(); it != sdt->end(); ++it) {
            Descriptor availability = it.descriptor(SERVICE_AVAILABILITY_TAG);
            // A service that is not available in the tuned cell may have no PMT here, so it must
            // not hold up the others. parseForServiceDetails() leaves out the same services.
            if (!availability.isNull() &&
                ServiceAvailabilityDescriptor(availability).serviceAvailableInCell(m_currentAddress.cellIdentifier()) == 0) {
                continue;
            }
            PMTEntry entry;
            m_pmtHub.getPMT(m_currentAddress, it.id(), entry);
            if (entry.state == PMTEntry::UNKNOWN) return false;
        }
    }
    return true;
}

void ServiceFinder::handleSDT(const CountedPointerOfSDT& sdt) {
    bool actual = sdt->address().tid() == SDT::ACTUAL_TABLE_ID;
    if (actual) m_sdts.push_back(sdt);
    m_currentSDT = sdt;
    // The table is stored before this test, because the ordinary report needs it in every country
    // and during scanning too. What follows serves only the Norwegian update.
    if (m_inScanning || m_country != NORWAY || !actual) return;
    NetworkType type = currentNetworkType();
    if (m_sdtVersions != nullptr) {
        m_sdtVersions->processSdtVersion(sdt->transportStreamId(), sdt->originalNetworkId(), sdt->version(), type);
        if (m_sdtVersions->isSdtVersionChanged()) {
            m_updateNetworkType = type;
            m_sdtVersionChanged = true;
            // Lets the update that this version change starts end with a findComplete of its own.
            m_findCompleteSent = false;
        }
    }
    // Entries to match against come from a NIT. An SDT that arrives before it is only stored, and
    // handleNIT() registers with the SDT hub again to get it a second time.
    if (m_nitPresent && (m_sdtVersionChanged || m_updateFromNITRequired)) updateClientsFromSDT(*sdt);
}

// Changes threadMain's own variables through the references: a NIT that comes without a lock or
// that the filter refuses ends the wait, and a changed version starts the 35 s anew. A refusal
// also reports foundNoServices, so the observers still get an answer for the multiplex.
void ServiceFinder::handleNIT(const CountedPointerOfNIT& nit, bool& locked, bool& waiting, unsigned& start) {
    if (!locked) {
        waiting = false;
        return;
    }
    if (m_nitFilter != nullptr && !m_nitFilter->isAllowedNIT(*nit, m_currentAddress)) {
        broadcastFoundNoServices(m_currentAddress);
        waiting = false;
        return;
    }
    m_currentNIT = nit;
    NetworkType type = currentNetworkType();
    if (!m_inScanning && m_country == NORWAY) {
        // One transport stream with NORWAY_ONID is enough, and the loop stops at the first. Only
        // such a NIT goes to the version keeper, but processNIT() below builds entries from any
        // NIT on this path.
        bool norwegian = false;
        for (NITSubtableConstIterator entry = nit->begin(); entry != nit->end() && !norwegian; ++entry) {
            norwegian = entry.originalNetworkId() == NORWAY_ONID;
        }
        if (norwegian && m_nitVersions != nullptr) {
            m_nitVersions->processNitVersion(nit->networkId(), nit->version(), type);
            if (m_nitVersions->isNitVersionChanged()) {
                // Must come before processNIT() appends the new entries; otherwise streams of the
                // old version would stay in the count that updateClientsFromSDT() has to reach.
                m_tsEntries.clear();
                m_completedEntries = 0;
                m_updateFromNITCompleted = false;
                m_updateFromNITRequired = true;
                setServiceListUpdateWrittenToNVRAMRequired(false);
                m_findCompleteSent = false;
                m_updateNetworkType = type;
                start = ZIDAD_Time();
            }
        }
        // updateClientsFromSDT() moves m_currentAddress to the entry it reports; this copy lets it
        // return to the tuned multiplex when all entries are done.
        m_savedNITAddress = m_currentAddress;
        processNIT(*nit);
        m_nitPresent = true;
        // The hub hands its stored SDT over again, now that the entries exist.
        m_sdtHub.deregisterFromUpdates(static_cast<SDTClient&>(*this));
        m_sdtHub.registerForUpdates(static_cast<SDTClient&>(*this));
        return;
    }
    // German cable only has the version noted here. The NIT is already stored in m_currentNIT, so
    // the next checkSiComplete(), run for an SDT or PMT message, counts it as present.
    if (!m_inScanning && type == NETWORK_DVB_C && m_country == GERMANY) {
        if (m_nitVersions != nullptr) m_nitVersions->processNitVersion(nit->networkId(), nit->version(), type);
        return;
    }
    checkSiComplete();
}

// ---- Service records: the SDT path ----

bool ServiceFinder::scrambledByPmt(unsigned serviceId) const {
    // Looks for a CA descriptor first at programme level and then in each elementary stream, where
    // a single one is enough. Without a current PMT, as can happen after the time-out, the service
    // counts as not scrambled by this test.
    PMTEntry entry;
    m_pmtHub.getPMT(m_currentAddress, serviceId, entry);
    if (entry.state != PMTEntry::CURRENT || entry.pmt.isNull()) return false;
    if (!entry.pmt->programmeDescriptors().descriptor(CA_TAG).isNull()) return true;
    for (PMTSubtableConstIterator it = entry.pmt->begin(); it != entry.pmt->end(); ++it) {
        if (!it.descriptor(CA_TAG).isNull()) return true;
    }
    return false;
}

UString ServiceFinder::currentNetworkName() const {
    // Without a NIT or a name descriptor the name is empty; the services are reported all the
    // same.
    if (!m_nitPresent || m_currentNIT.isNull()) return UString();
    Descriptor name = m_currentNIT->networkNameDescriptor();
    return name.isNull() ? UString() : NetworkNameDescriptor(name).networkName();
}

// Builds the records from the stored tables and reports them in one call. It leaves the SDT and
// NIT in place, so it can run again for the same multiplex after a country change.
void ServiceFinder::parseForServiceDetails() {
    if (m_currentSDT.isNull()) {
        broadcastFoundNoServices(m_currentAddress);
        return;
    }
    const SDT& sdt = *m_currentSDT;
    const NetworkType type = currentNetworkType();
    const bool satellite = isSatellite(type);
    const bool nit = m_nitPresent && !m_currentNIT.isNull();
    // Stays 0 when there is no NIT, and the records then carry 0 as their network id.
    const int networkId = nit ? static_cast<int>(m_currentNIT->networkId()) : 0;
    CountedPointerOfSolvaneServices services(new ArrayOfService);

    for (SDTSubtableConstIterator it = sdt.begin(); it != sdt.end(); ++it) {
        const unsigned id = it.id();
        const DescriptorList loop = it.descriptors();
        Descriptor availability = loop.descriptor(SERVICE_AVAILABILITY_TAG);
        if (!availability.isNull() &&
            ServiceAvailabilityDescriptor(availability).serviceAvailableInCell(m_currentAddress.cellIdentifier()) == 0) {
            continue;
        }

        // These defaults hold for satellite, for a missing NIT and for a service the NIT does not
        // number: no channel number, yet selectable and visible. When extract() succeeds the flags
        // are built afresh, so the NIT can hide a service.
        int lcn = -1, hdLcn = 0;
        unsigned flags = Service::NUMERIC_SELECTION | Service::VISIBLE | Service::AVAILABLE;
        AnyNITServiceInfo::Result r;
        if (nit && !satellite &&
            DynamicNITServiceInfo(*m_currentNIT, type, m_country).extract(sdt.originalNetworkId(), sdt.transportStreamId(), id, r)) {
            lcn = r.logicalChannelNumber;
            hdLcn = r.hdSimulcastLogicalChannelNumber;
            flags = Service::AVAILABLE | (r.numericSelection ? Service::NUMERIC_SELECTION : 0u) | (r.visible ? Service::VISIBLE : 0u) |
                    (r.hdSimulcastPresent ? Service::HD_SIMULCAST_LCN_PRESENT : 0u) |
                    (r.hdSimulcastVisible ? Service::HD_SIMULCAST_LCN_SERVICE_VISIBLE : 0u);
        }
        // When the lock reported no PLPs, NO_PLP is stored instead of the value the address holds.
        const int plp = m_plpIds.empty() ? Service::NO_PLP : static_cast<int>(m_currentAddress.getPlpId());
        const quolt::String name = ServiceAccessor::name(loop);
        const quolt::String provider = ServiceAccessor::provider(loop);

        ServiceType serviceType = Service::mapType(static_cast<unsigned char>(ServiceAccessor::type(loop)));
        // Only a service whose type maps to 0 becomes 0xFE, and being non-zero it is then passed
        // over by the name test below. Services mapped to 0x81 or 0x82 are left out of the report.
        if (DataBroadcastAccessor::queryDataBroadcastId(loop, DATA_BROADCAST_ID) && serviceType == 0) {
            serviceType = 0xFE;
        } else if (serviceType == 0x81 || serviceType == 0x82) {
            continue;
        }

        int replacement = 0;
        if (!satellite && isNordigCountry(m_country)) {
            // The two ranges differ at the lower end: original network id 0xFF00 is dropped,
            // network id 0xFF00 is not. A NIT in the second range drops every service, and the
            // empty list then ends in foundNoServices.
            if (sdt.originalNetworkId() >= 0xFF00 && sdt.originalNetworkId() <= 0xFFFF) continue;
            if (nit && networkId >= 0xFF01 && networkId <= 0xFFFF) continue;
            // Takes the linkage descriptors in order until none is left, and the first of the
            // wanted type wins. If only the second has type 0x82, n = 0 is passed over and n = 1
            // gives the service id. Without one, replacement stays 0.
            for (unsigned n = 0;; ++n) {
                Descriptor d = loop.descriptor(LINKAGE_TAG, n);
                if (d.isNull()) break;
                LinkageDescriptor linkage(d);
                if (linkage.type() == NORDIG_REPLACEMENT_LINKAGE) {
                    replacement = static_cast<int>(linkage.serviceId());
                    break;
                }
            }
        }

        // The first record accepted for an id wins. The test stands after the filters, so a
        // service dropped above does not block a later one with the same id.
        bool duplicate = false;
        for (const Service& s : *services) duplicate = duplicate || s.id() == id;
        if (duplicate) continue;

        if (!loop.descriptor(CA_IDENTIFIER_TAG).isNull() || scrambledByPmt(id)) flags |= Service::SCRAMBLED_COMPONENTS;
        // The name decides only when the type is still 0; a type given by the SDT is not
        // overridden.
        if (serviceType == 0 && startsAsTelevisionName(name)) serviceType = 1;

        services->push_back(Service(name, provider, id, Service::NO_HANDLE, lcn, hdLcn, Service::NO_HANDLE,
                                    static_cast<int>(sdt.originalNetworkId()), static_cast<int>(sdt.transportStreamId()), networkId, plp,
                                    replacement, CountryAvailabilityAccessor::firstCountry(loop), serviceType, type, static_cast<int>(flags)));
    }

    // Runs before the test for an empty list, so programmes that only the PAT names can make up a
    // report on their own.
    if (type == NETWORK_DVB_C && m_country == GERMANY && m_cablePreferredNetwork == NETWORK_NUMBERING_NEW_PROGRAMS) {
        appendGermanNewPrograms(*services);
    }

    if (services->empty()) {
        broadcastFoundNoServices(m_currentAddress);
        return;
    }
    // isNitVersionChanged() takes no NIT, so it is asked right after processNitVersion().
    // Alternative frequencies are searched only when the version has changed, not at each report.
    if (m_country == NORWAY && nit && m_nitVersions != nullptr) {
        m_nitVersions->processNitVersion(m_currentNIT->networkId(), m_currentNIT->version(), type);
        if (m_nitVersions->isNitVersionChanged()) findAlternativeFrequencies(*m_currentNIT);
    }
    broadcastFoundServices(m_currentAddress, services, currentNetworkName());
}

// German cable: programmes of the PAT that the multiplex's SDT under network 9999 does not name
// are reported as new programmes, numbered by the receiver later.
void ServiceFinder::appendGermanNewPrograms(ArrayOfService& services) {
    ArrayOfPMTEntry pmts;
    m_pmtHub.getPMTs(m_currentAddress, pmts);
    const unsigned tsid = m_pmtHub.getTransportStreamId();
    const NetworkType type = currentNetworkType();
    for (const PMTEntry& pmt : pmts) {
        CountedPointerOfSDT sdt = m_sdtHub.getSDT(tsid, GERMAN_NEW_PROGRAM_ONID);
        // Without that SDT there is nothing to tell named programmes from new ones, so none is
        // added.
        if (sdt.isNull()) return;
        if (sdt->find(pmt.programme) != sdt->end()) continue;
        // Unlike the defaults for services of the SDT, the flags leave out VISIBLE; the number is
        // -1, for none.
        services.push_back(Service(quolt::String("New Program"), quolt::String("New Network"), pmt.programme, Service::NO_HANDLE, -1, 0,
                                   Service::NO_HANDLE, GERMAN_NEW_PROGRAM_ONID, static_cast<int>(tsid), 0, Service::NO_PLP, 0, GERMANY,
                                   12, type, static_cast<int>(Service::NUMERIC_SELECTION | Service::AVAILABLE)));
    }
}

// ---- Service records: transport-stream entries from a NIT (Norway) ----

void ServiceFinder::processNIT(const NIT& nit) {
    for (NITSubtableConstIterator entry = nit.begin(); entry != nit.end(); ++entry) addTSEntry(entry);
}

// Makes one transport stream of the NIT an entry with its services and channel numbers. A stream
// without terrestrial delivery data, or whose frequency lies in no channel of the country's plan,
// is left out, because the entry is built from its channel.
void ServiceFinder::addTSEntry(const NITSubtableConstIterator& nitEntry) {
    Descriptor delivery = nitEntry.terrestrialDeliveryDescriptor();
    if (delivery.isNull()) return;
    // The descriptor counts in units of 10 Hz, so dividing by 100 gives kHz: 47400000 becomes
    // 474000, which is 474 MHz.
    const long long kHz = TerrestrialDeliveryDescriptor(delivery).centreFrequency() / 100;
    int channel = -1;
    if (!RadioFrequencyPlans(m_country, false).channelHoldingFrequency(kHz, channel)) return;

    TSEntry entry(nitEntry.transportStreamId(), nitEntry.originalNetworkId(), channel);
    ServiceListDescriptor list(nitEntry.serviceListDescriptor());
    for (unsigned i = 0; i < list.numberOfServices(); ++i) entry.addService(ServiceInfoEntry(list.serviceId(i), list.serviceType(i)));
    bool keep = list.numberOfServices() > 0;

    Descriptor eacem = nitEntry.logicalChannelDescriptor(DynamicNITServiceInfo::EACEM_SPECIFIER);
    if (!eacem.isNull()) {
        // EACEM numbers bring their services with them, listed or not.
        LogicalChannelDescriptor lcn(eacem, DynamicNITServiceInfo::EACEM_SPECIFIER);
        for (unsigned i = 0; i < lcn.numberOfServices(); ++i) {
            ServiceInfoEntry existing;
            // A service known only by its number is added with type 0; parseForServiceDetails()
            // fills in the type from the SDT.
            if (!entry.getService(lcn.serviceID(i), existing)) entry.addService(ServiceInfoEntry(lcn.serviceID(i), 0));
            entry.updateService(lcn.serviceID(i), static_cast<int>(lcn.logicalChannelNumber(i)), lcn.visible(i));
        }
        keep = keep || lcn.numberOfServices() > 0;
    } else {
        // On this branch a number does not bring a service with it: ids that the service list
        // descriptor does not name are ignored.
        auto numberListed = [&entry](unsigned id, int number, bool visible) {
            ServiceInfoEntry existing;
            if (entry.getService(id, existing)) entry.updateService(id, number, visible);
        };
        // Five sources are tried in this order and the first one present ends the search, even if
        // it numbers none of the listed services. Kinds 1 and 2 use the NorDig descriptor, first
        // with its specifier and then without, and do not read this table; their zeros only keep
        // the index in step.
        const unsigned specifiers[] = {0x37, 0, 0, DynamicNITServiceInfo::NORDIG_SPECIFIER, DynamicNITServiceInfo::ANY_SPECIFIER};
        for (unsigned kind = 0; kind < 5; ++kind) {
            if (kind == 1 || kind == 2) {
                Descriptor d = kind == 1 ? nitEntry.nordigLogicalChannelDescriptor(DynamicNITServiceInfo::NORDIG_SPECIFIER)
                                         : nitEntry.nordigLogicalChannelDescriptor();
                if (d.isNull()) continue;
                NordigLogicalChannelDescriptor lcn(d, m_country);
                for (unsigned i = 0; i < lcn.numberOfServices(); ++i) {
                    numberListed(lcn.serviceID(i), static_cast<int>(lcn.logicalChannelNumber(i)), lcn.visible(i));
                }
                break;
            }
            const unsigned s = specifiers[kind];
            Descriptor d = s == DynamicNITServiceInfo::ANY_SPECIFIER ? nitEntry.logicalChannelDescriptor()
                                                                     : nitEntry.logicalChannelDescriptor(s);
            if (d.isNull()) continue;
            LogicalChannelDescriptor lcn(d, s == DynamicNITServiceInfo::ANY_SPECIFIER ? 0 : s);
            for (unsigned i = 0; i < lcn.numberOfServices(); ++i) {
                numberListed(lcn.serviceID(i), static_cast<int>(lcn.logicalChannelNumber(i)), lcn.visible(i));
            }
            break;
        }
        HDSimulcastLogicalChannelDescriptor hd(nitEntry.hdSimulcastLogicalChannelDescriptor(m_country));
        for (unsigned i = 0; i < hd.numberOfServices(); ++i) {
            entry.updateServiceHDSimulcastLCN(hd.serviceID(i), static_cast<int>(hd.logicalChannelNumber(i)), hd.visibleServiceFlag(i) != 0);
        }
    }
    // An entry without services is not kept: no SDT service could be matched to it, so it would
    // have nothing to report.
    if (keep) m_tsEntries.push_back(entry);
}

void ServiceFinder::updateClientsFromSDT(const SDT& sdt) {
    if (!m_nitPresent || m_tsEntries.empty()) return;
    for (TSEntry& entry : m_tsEntries) {
        // The loop goes on after a match, because the NIT may carry the same stream on two
        // channels; each is then an entry of its own and is reported separately.
        if (entry.transportStreamId() != sdt.transportStreamId() || entry.originalNetworkId() != sdt.originalNetworkId()) continue;
        // Read before the parse, so that an SDT repeated for a finished entry does not count it
        // twice. With three entries the count reaches 3 only when each has been finished once, and
        // then findComplete goes out.
        const bool wasComplete = entry.allServicesComplete();
        // The parse reports under m_currentAddress, so the services go out with the address of
        // their own entry and not that of the tuned multiplex.
        m_currentAddress = entry.address();
        parseForServiceDetails(sdt, entry);
        if (!wasComplete && entry.allServicesComplete()) ++m_completedEntries;
        if (m_completedEntries == m_tsEntries.size()) {
            // Every entry has been reported: the update from the NIT is done.
            m_updateFromNITCompleted = true;
            if (!m_findCompleteSent) {
                m_findCompleteSent = true;
                broadcastFindComplete();
            }
            m_currentAddress = m_savedNITAddress;
        }
    }
}

void ServiceFinder::parseForServiceDetails(const SDT& sdt, TSEntry& entry) {
    if (!m_nitPresent || m_currentNIT.isNull()) return;
    const NetworkType type = currentNetworkType();
    CountedPointerOfSolvaneServices services(new ArrayOfService);
    for (SDTSubtableConstIterator it = sdt.begin(); it != sdt.end(); ++it) {
        ServiceInfoEntry info;
        // Services that the NIT does not list for this stream are passed over. info is a copy, so
        // changes that must last go through entry by service id.
        if (!entry.getService(it.id(), info)) continue;
        entry.markServiceComplete(it.id());
        const DescriptorList loop = it.descriptors();
        // The two values differ in the bit of value 2, which is set only for a visible service.
        unsigned flags = info.visible ? 7u : 5u;
        if (info.hdSimulcastLogicalChannelNumber > 0) {
            flags |= Service::HD_SIMULCAST_LCN_PRESENT;
            if (info.hdSimulcastVisible) flags |= Service::HD_SIMULCAST_LCN_SERVICE_VISIBLE;
        }
        ServiceType serviceType = info.serviceType;
        // A type from the NIT comes first and the SDT only fills a gap. It is stored in the entry
        // unmapped; mapType() below then brings types from both sources into the same form.
        if (serviceType == 0) {
            serviceType = static_cast<ServiceType>(ServiceAccessor::type(loop));
            entry.updateServiceType(it.id(), serviceType);
        }
        serviceType = Service::mapType(static_cast<unsigned char>(serviceType));
        if (it.hasScrambledComponents() != 0 || !loop.descriptor(CA_IDENTIFIER_TAG).isNull()) flags |= Service::SCRAMBLED_COMPONENTS;
        if (it.EITPresentFollowingStatus() != 0) flags |= Service::EIT_PRESENT_FOLLOWING;
        services->push_back(Service(ServiceAccessor::name(loop), ServiceAccessor::provider(loop), it.id(), Service::NO_HANDLE,
                                    info.logicalChannelNumber, info.hdSimulcastLogicalChannelNumber, Service::NO_HANDLE,
                                    static_cast<int>(sdt.originalNetworkId()), static_cast<int>(sdt.transportStreamId()),
                                    static_cast<int>(m_currentNIT->networkId()), Service::NO_PLP, 0, CountryAvailabilityAccessor::firstCountry(loop), serviceType,
                                    type, static_cast<int>(flags)));
    }
    // Empty when the SDT and the entry have no service in common; the observers still get an
    // answer.
    if (services->empty()) {
        broadcastFoundNoServices(m_currentAddress);
    } else {
        broadcastFoundServices(m_currentAddress, services, currentNetworkName());
    }
}

// ---- Service records: a service list file ----

void ServiceFinder::parseForServiceDetails(const CountedPointerOfVectorOfServiceListFileData& list) {
    // The file replaces the whole list, so the primary list is emptied before the first record. A
    // null list empties it too, and only findComplete follows.
    m_primary.clear();
    if (list.isNull()) {
        broadcastFindComplete();
        return;
    }
    for (const ServiceListFileData& e : *list) {
        Service service;
        // An analogue record keeps the default Service, and only its protection flag is taken from
        // the file.
        if (e.networkType != NETWORK_ANALOGUE) {
            service = Service(e.serviceName, e.domainName, static_cast<unsigned>(e.serviceId), Service::NO_HANDLE, e.logicalChannelNumber,
                              e.logicalChannelNumber, Service::NO_HANDLE, e.originalNetworkId, e.transportStreamId, 0, Service::NO_PLP,
                              0, m_country, static_cast<ServiceType>(e.serviceType), static_cast<NetworkType>(e.networkType), 7);
        }
        service.setXMLProtectedFlag(e.locked);

        TransportStreamAddress address;
        const unsigned type = static_cast<unsigned>(e.networkType);
        // IP and cable are compared as whole values, satellite and terrestrial by their bits. The
        // satellite test comes first, so a type with bits of both is handled as satellite.
        if (type == NETWORK_IP) {
            address = TransportStreamAddress(e.ipAddress, e.port);
        } else if ((type & NETWORK_SATELLITE) != 0) {
            // The satellite index: the file's satellite text as a decimal number.
            int satellite = 0;
            // Reading stops at the first character that is not a digit, or once the value has
            // reached 100, which keeps it from overflowing. The text 3 gives 3 and so LNB 243; 12,
            // or a text that starts with no digit, gives 240.
            for (unsigned i = 0; i < e.satellite.length() && satellite < 100; ++i) {
                char c = e.satellite[i];
                if (c < '0' || c > '9') break;
                satellite = satellite * 10 + (c - '0');
            }
            const int lnb = satellite >= 1 && satellite <= 4 ? 240 + satellite : 240;
            address = TransportStreamAddress(static_cast<unsigned>(e.frequency), e.polarisationHorizontal, static_cast<unsigned>(e.symbolRate),
                                             lnb, static_cast<CodeRate>(0), static_cast<ModulationType>(10), static_cast<ZAZ_Network>(34));
        } else if ((type & NETWORK_TERRESTRIAL) != 0) {
            int channel = -1;
            RadioFrequencyPlans(FREQUENCY_SEARCH_PLAN, true).getFrequencySearchChannelIndex(e.frequency, channel);
            address = TransportStreamAddress(channel, static_cast<ZAZ_Network>(NETWORK_TERRESTRIAL));
            address.setFrequency(static_cast<unsigned>(e.frequency));
        } else if (type == NETWORK_DVB_C) {
            address = TransportStreamAddress(static_cast<unsigned>(e.frequency), static_cast<unsigned>(e.symbolRate), 0,
                                             static_cast<ModulationType>(e.modulation));
        } else {
            // A type that no branch handles has no address to be reported under, so its record is
            // skipped and the rest go on.
            continue;
        }
        // Each record gets a list of its own, because a report carries one address for all its
        // services and neighbouring records may differ in theirs.
        CountedPointerOfSolvaneServices one(new ArrayOfService);
        one->push_back(service);
        broadcastFoundServices(address, one, UString(e.domainName.charArray(), e.domainName.length()));
    }
    broadcastFindComplete();
}

// ---- Reports ----

void ServiceFinder::broadcastFoundServices(const TransportStreamAddress& address, const CountedPointerOfSolvaneServices& services,
                                           const UString& networkName) {
    m_observers.foundServices(address, services, networkName);
}

void ServiceFinder::broadcastFoundNoServices(const TransportStreamAddress& address) { m_observers.foundNoServices(address); }

void ServiceFinder::broadcastFindComplete() { m_observers.findComplete(true); }
