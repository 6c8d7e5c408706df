/*
 * Sections arrive as messages and are checked, handed to one of two table caches and, once a table
 * is complete, announced to the registered clients. The two policy structs tell the shared cache
 * template how SDTs and BATs differ: what identifies a table, when a section continues it and when
 * a finished one replaces the published one. Tuner call-backs and the thread's own messages
 * restart filter and caches under the same lock that the getters take. Service queries work on a
 * counted reference to a table, so they parse descriptors without holding that lock. The language
 * list has a lock of its own, taken before the hub's lock where both are needed.
 */
#include "slx/acquisition/SDTHub.h"

#include "slx/acquisition/BATClient.h"
#include "slx/acquisition/HubMessaging.h"
#include "slx/acquisition/PidUpdateMessage.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/acquisition/SectionMessage.h"
#include "slx/core/SIText.h"
#include "slx/descriptors/BouquetNameDescriptor.h"
#include "slx/descriptors/DefaultAuthorityDescriptor.h"
#include "slx/descriptors/MultilingualServiceNameDescriptor.h"
#include "slx/descriptors/ServiceRelocatedDescriptor.h"
#include "slx/descriptors/TargetRegionDescriptor.h"
#include "slx/tables/RawSection.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"

namespace {

QuoltTracer s_tracer("slx/sdthub", false);

// The last two values are not descriptor tags: they are extension tags, looked up inside
// descriptors that carry EXTENSION_TAG, so they go to extendedDescriptor() together with it.
enum : unsigned {
    DEFAULT_AUTHORITY_TAG = 0x73,
    MULTILINGUAL_SERVICE_NAME_TAG = 0x5D,
    EXTENSION_TAG = 0x7F,
    TARGET_REGION_EXTENSION = 0x09,
    SERVICE_RELOCATED_EXTENSION = 0x0B
};

// The hub's private messages: a client to offer the cache to, and a refresh.
template <int Type, class Client>
class ClientOfferMessage : public AnyMessage {
public:
    static constexpr int MessageType = Type;
    explicit ClientOfferMessage(Client& client) : m_client(client) {}
    int type() const override { return Type; }
    Client& client() const { return m_client; }

private:
    // Not owned, and it may outlive its registration while the message waits in the queue. The
    // hub's thread therefore compares its address with the client slots before it calls it.
    Client& m_client;
};

// These numbers share one switch in threadMain() with the section, PID and terminate messages, so
// each must differ from all of those.
typedef ClientOfferMessage<0x800, SDTClient> UpdateSDTClientMessage;
typedef ClientOfferMessage<0x801, BATClient> UpdateBATClientMessage;

class SDTRefreshMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x802;
    int type() const override { return MessageType; }
};

// ANY_ID is 0x1FFFF, above the 16-bit range of DVB identifiers, so the wildcard cannot collide
// with a real id.
bool matches(unsigned wanted, unsigned value) { return wanted == SDTHub::ANY_ID || wanted == value; }

}  // namespace

// An SDT is kept per transport stream id and original network id; an actual and an other SDT of
// one transport stream share the entry.
struct SDTHub::SDTPolicy {
    // The null test comes first because the key is read from the table itself; an entry without a
    // table matches no section.
    static bool sameKey(const SDTEntry& e, const RawSection& s) {
        return !e.sdt().isNull() && e.sdt()->transportStreamId() == SDT::transportStreamId(s) &&
               e.sdt()->originalNetworkId() == SDT::originalNetworkId(s);
    }
    // The entry must already hold a table, as sameKey() establishes. With version 5 and last
    // section 1 held, a section of version 5 with last section 1 belongs to it, while version 6,
    // or version 5 with last section 2, does not. An expired entry never matches, so after a
    // restart even an unchanged version is collected anew.
    static bool keep(const SDTEntry& e, const RawSection& s) {
        return e.isFresh() && e.sdt()->version() == s.version() && e.sdt()->lastSectionNo() == s.lastSectionNo();
    }
    // The new table has the section's identifiers but not yet its contents. The table id decides
    // whether it is an actual or an other SDT, which in turn sets the maximum age that SDTEntry
    // applies.
    static void start(SDTEntry& e, const TransportStreamAddress& address, const RawSection& s) {
        SDT* sdt = new (quolt::neverFail)
            SDT(s.pid(), SDT::transportStreamId(s), SDT::originalNetworkId(s), s.tid() == SDT::ACTUAL_TABLE_ID);
        e.setSDT(address, CountedPointerOfSDT(sdt));
    }
    static Subtable* table(const SDTEntry& e) { return e.sdt().get(); }
    // A published SDT that is no longer fresh gives way even to the same version. After a restart,
    // version 5 thus replaces the expired version 5 and is announced once more; the next
    // repetition of version 5 finds a fresh entry and replaces nothing.
    static bool replaces(const SDTEntry& published, const SDTEntry& assembled) {
        return !published.isFresh() || published.sdt()->version() != assembled.sdt()->version();
    }
    static void expire(SDTEntry& e) { e.expire(); }
    static void setValidating(SDTEntry& e, bool validating) { e.setValidating(validating); }
};

// A BAT is kept per bouquet id; the BAT cache is emptied at every restart, so it needs no fresh
// flag.
struct SDTHub::BATPolicy {
    static bool sameKey(const BATEntry& e, const RawSection& s) { return !e.bat.isNull() && e.bat->bouquetId() == BAT::bouquetId(s); }
    // As for an SDT but without the fresh test; the entry must hold a table here too.
    static bool keep(const BATEntry& e, const RawSection& s) {
        return e.bat->version() == s.version() && e.bat->lastSectionNo() == s.lastSectionNo();
    }
    static void start(BATEntry& e, const TransportStreamAddress& address, const RawSection& s) {
        e.address = address;
        e.bat = CountedPointerOfBAT(new (quolt::neverFail) BAT(s.pid(), BAT::bouquetId(s)));
    }
    static Subtable* table(const BATEntry& e) { return e.bat.get(); }
    // The version alone decides, because no BAT from before a restart is left to compare with.
    static bool replaces(const BATEntry& published, const BATEntry& assembled) {
        return published.bat->version() != assembled.bat->version();
    }
    // Nothing to mark: restartCaches() clears the BAT cache instead of expiring it.
    static void expire(BATEntry&) {}
    static void setValidating(BATEntry& e, bool validating) { e.validating = validating; }
};

// Members are built in the order of their declaration, not of this list. The queue must stay
// declared before the pool and the announcements, which are both given a reference to it here.
SDTHub::SDTHub(AnyFilterBank& bank, const AnySDTUsageRules* usageRules)
    : m_pid(STANDARD_PID),
      m_sdts(new (quolt::neverFail) SDTables()),
      m_bats(new (quolt::neverFail) BATables()),
      m_pool(bank, m_queue, "SDTHub", SECTION_BUFFER_SIZE, SECTION_BUFFERS),
      m_announcements(m_queue, STANDARD_PID, PID_LINKAGE_TYPE),
      m_backgroundUpdate(false),
      m_usageRules(usageRules),
      m_threadStarted(false) {
    for (ClientSlot& slot : m_clients) slot = ClientSlot{FREE, nullptr};
}

SDTHub::~SDTHub() {
    // Without a running thread nobody would take the message, and the wait for its exit would not
    // end.
    if (m_threadStarted) {
        while (!hubmessaging::postOrDrop(m_queue, new (quolt::neverFail) TerminateMessage())) ZIDAD_Sleep(TERMINATE_RETRY_MS);
        waitForThreadExit();
    }
    // The caches are deleted only after the thread has ended, since it uses them until its last
    // message.
    m_queue.flush();
    delete m_sdts;
    delete m_bats;
}

// The thread starts last because it uses the locks, the queue and the pool from its first turn.
// The result is kept for the destructor, which stops only a thread that was started.
bool SDTHub::initialise() {
    if (!m_mutex.initialise() || !m_languageMutex.initialise()) return false;
    if (!m_queue.initialise(QUEUE_SIZE)) return false;
    if (!m_pool.initialise("SDTHub")) return false;
    m_threadStarted = run("SDTHub", THREAD_PRIORITY, THREAD_STACK);
    return m_threadStarted;
}

// --- clients ----------------------------------------------------------------------------------

bool SDTHub::holdsSlot(ClientKind kind, const void* client) const {
    // The caller holds the hub's lock. The kind is compared as well as the address, since it tells
    // which interface the untyped pointer must be cast back to.
    for (const ClientSlot& slot : m_clients) {
        if (slot.kind == kind && slot.client == client) return true;
    }
    return false;
}

bool SDTHub::addClient(ClientKind kind, void* client) {
    ZidadMutexLock lock(m_mutex);
    // A client that is already registered keeps its one slot, so it is not called twice for one
    // table.
    if (holdsSlot(kind, client)) return true;
    for (ClientSlot& slot : m_clients) {
        if (slot.kind == FREE) {
            slot = ClientSlot{kind, client};
            return true;
        }
    }
    // All 12 slots are taken: the client is not registered, and the callers then post no offer for
    // it.
    return false;
}

void SDTHub::removeClient(ClientKind kind, void* client) {
    // Call-backs run with this lock held, so taking it waits for one in progress. Once this
    // returns the client gets no further calls, even if an offer for it is still queued.
    ZidadMutexLock lock(m_mutex);
    for (ClientSlot& slot : m_clients) {
        if (slot.kind == kind && slot.client == client) {
            slot = ClientSlot{FREE, nullptr};
            return;
        }
    }
}

void SDTHub::registerForUpdates(SDTClient& client) {
    // The slot is taken before the offer is posted, because the hub's thread ignores an offer
    // whose client holds no slot. Registering again is allowed and has the published SDTs offered
    // once more.
    if (!addClient(SDT_CLIENT, &client)) return;
    // Posted after addClient() has released the lock. Waiting here for room in the queue with the
    // lock held could block for good, since the hub's thread needs that lock to work the queue
    // off.
    hubmessaging::postUntilAccepted(m_queue, new (quolt::neverFail) UpdateSDTClientMessage(client), POST_RETRY_MS);
}

void SDTHub::deregisterFromUpdates(SDTClient& client) { removeClient(SDT_CLIENT, &client); }

void SDTHub::registerForUpdates(BATClient& client) {
    if (!addClient(BAT_CLIENT, &client)) return;
    hubmessaging::postUntilAccepted(m_queue, new (quolt::neverFail) UpdateBATClientMessage(client), POST_RETRY_MS);
}

void SDTHub::deregisterFromUpdates(BATClient& client) { removeClient(BAT_CLIENT, &client); }

// --- getters ----------------------------------------------------------------------------------

const SDTEntry* SDTHub::findSDT(unsigned transportStreamId, unsigned originalNetworkId) const {
    // Published entries are taken to hold a table. The pointer returned leads into the cache, so
    // callers copy what they need before they release the lock.
    for (const SDTEntry& e : m_sdts->published()) {
        if (e.sdt()->transportStreamId() == transportStreamId && e.sdt()->originalNetworkId() == originalNetworkId) return &e;
    }
    return nullptr;
}

CountedPointerOfSDT SDTHub::getSDT(unsigned transportStreamId, unsigned originalNetworkId) const {
    ZidadMutexLock lock(m_mutex);
    const SDTEntry* e = findSDT(transportStreamId, originalNetworkId);
    // The counted reference is copied under the lock, which keeps the table alive for the caller
    // when a newer one replaces it. An unknown stream gives a null pointer.
    return e != nullptr ? e->sdt() : CountedPointerOfSDT();
}

bool SDTHub::getSDT(unsigned transportStreamId, unsigned originalNetworkId, SDTEntry& entry) const {
    ZidadMutexLock lock(m_mutex);
    const SDTEntry* e = findSDT(transportStreamId, originalNetworkId);
    if (e == nullptr) return false;
    // The entry is copied whole, so the caller also gets its fresh and validating state as of this
    // moment.
    entry = *e;
    return true;
}

void SDTHub::getSDTs(unsigned originalNetworkId, ArrayOfSDTEntry& entries) const {
    entries.clear();
    ZidadMutexLock lock(m_mutex);
    for (const SDTEntry& e : m_sdts->published()) {
        if (matches(originalNetworkId, e.sdt()->originalNetworkId())) entries.push_back(e);
    }
}

bool SDTHub::getBAT(unsigned bouquetId, BATEntry& entry) const {
    ZidadMutexLock lock(m_mutex);
    for (const BATEntry& e : m_bats->published()) {
        if (e.bat->bouquetId() == bouquetId) {
            entry = e;
            return true;
        }
    }
    return false;
}

void SDTHub::getBATs(ArrayOfBATEntry& entries) const {
    entries.clear();
    ZidadMutexLock lock(m_mutex);
    for (const BATEntry& e : m_bats->published()) entries.push_back(e);
}

// Only marks the entries; the answer comes from sdtCallback(). With ANY_ID as the network and 1041
// as the stream, stream 1041 is marked in each original network that has it published.
void SDTHub::forceSDTCacheValidation(unsigned originalNetworkId, unsigned transportStreamId) {
    ZidadMutexLock lock(m_mutex);
    for (SDTEntry& e : m_sdts->published()) {
        if (matches(originalNetworkId, e.sdt()->originalNetworkId()) && matches(transportStreamId, e.sdt()->transportStreamId())) {
            e.setValidating(true);
        }
    }
}

void SDTHub::forceBATCacheValidation(unsigned bouquetId) {
    ZidadMutexLock lock(m_mutex);
    for (BATEntry& e : m_bats->published()) {
        if (matches(bouquetId, e.bat->bouquetId())) e.validating = true;
    }
}

bool SDTHub::isSDTCacheUpdateComplete(bool actual, unsigned now) {
    ZidadMutexLock lock(m_mutex);
    // Both ages run from the one stamp set by restartCaches(). Ten seconds after a restart the
    // answer is true for actual and still false for other.
    return m_cacheTimestamp.isOlderThan(actual ? ACTUAL_UPDATE_MS : OTHER_UPDATE_MS, now);
}

bool SDTHub::isBATCacheUpdateComplete(unsigned now) {
    ZidadMutexLock lock(m_mutex);
    return m_cacheTimestamp.isOlderThan(OTHER_UPDATE_MS, now);
}

void SDTHub::sdtRefresh() {
    if (m_backgroundUpdate) return;
    // The restart is left to the hub's thread, so it takes its turn behind the sections already
    // queued.
    hubmessaging::postUntilAccepted(m_queue, new (quolt::neverFail) SDTRefreshMessage(), POST_RETRY_MS);
}

// --- service queries --------------------------------------------------------------------------

void SDTHub::setServiceNameLanguages(const ArrayOfLanguageCode& languages) {
    // Excludes the name queries, which walk the list under this lock, so none of them sees it half
    // replaced or not yet normalised.
    ZidadMutexLock lock(m_languageMutex);
    m_languages = languages;
    // Items are matched by their normalised (bibliographic) codes: "deu" finds "ger".
    for (LanguageCode& language : m_languages) language.normalise();
}

// The language must already be normalised: only the codes from the table are normalised here.
// Provider and name are written only on success and stay in the raw coded form of the descriptor.
bool SDTHub::findMultilingualServiceName(const DIRU_DVBService& service, const LanguageCode& language, quolt::String& provider,
                                         quolt::String& name) const {
    CountedPointerOfSDT sdt = getSDT(static_cast<unsigned>(service.transportStreamId), static_cast<unsigned>(service.originalNetworkId));
    if (sdt.isNull()) return false;
    SDTSubtableConstIterator it = sdt->find(static_cast<unsigned>(service.serviceId));
    if (it == sdt->end()) return false;
    // A service may carry several of these descriptors, so they are read by index until one is
    // missing. If number 0 lists eng and fra and number 1 lists ger, a search for ger succeeds at
    // n = 1; a search for ita ends with false at n = 2.
    for (unsigned n = 0;; ++n) {
        Descriptor d = it.descriptor(MULTILINGUAL_SERVICE_NAME_TAG, n);
        if (d.isNull()) return false;
        MultilingualServiceNameDescriptor names(d);
        for (unsigned i = 0; i < names.numberOfItems(); ++i) {
            LanguageCode code(names.languageCode(i).charArray());
            code.normalise();
            if (code.match(language)) {
                provider = names.provider(i);
                name = names.name(i);
                return true;
            }
        }
    }
}

namespace {

// The raw provider and name of the first language of the list that the service has.
bool firstLanguage(const SDTHub& hub, const ArrayOfLanguageCode& languages, const DIRU_DVBService& service, quolt::String& provider,
                   quolt::String& name) {
    // The user's order wins over the order in the table: with ger before eng in the list, a
    // service that lists eng first still gives its German name. Each turn fetches the SDT again
    // through the hub, which takes the hub's lock briefly.
    for (const LanguageCode& language : languages) {
        if (hub.findMultilingualServiceName(service, language, provider, name)) return true;
    }
    return false;
}

}  // namespace

bool SDTHub::queryMultilingualServiceName(const DIRU_DVBService& service, UString& name) const {
    // Held during the whole search, inside which getSDT() takes the hub's lock. Code that needs
    // both must keep this order, or two threads could block each other.
    ZidadMutexLock lock(m_languageMutex);
    quolt::String rawProvider, rawName;
    if (!firstLanguage(*this, m_languages, service, rawProvider, rawName)) return false;
    SIText::extractLongName(rawName, name);
    return true;
}

bool SDTHub::queryMultilingualShortServiceName(const DIRU_DVBService& service, UString& name) const {
    ZidadMutexLock lock(m_languageMutex);
    quolt::String rawProvider, rawName;
    if (!firstLanguage(*this, m_languages, service, rawProvider, rawName)) return false;
    // Long and short name come from the same raw text; only the extraction differs from
    // queryMultilingualServiceName().
    SIText::extractShortName(rawName, name);
    return true;
}

bool SDTHub::queryMultilingualServiceProvider(const DIRU_DVBService& service, UString& provider) const {
    ZidadMutexLock lock(m_languageMutex);
    quolt::String rawProvider, rawName;
    if (!firstLanguage(*this, m_languages, service, rawProvider, rawName)) return false;
    SIText::extractLongName(rawProvider, provider);
    return true;
}

bool SDTHub::queryDefaultAuthority(const DIRU_DVBService& service, UString& authority) const {
    CountedPointerOfSDT sdt = getSDT(static_cast<unsigned>(service.transportStreamId), static_cast<unsigned>(service.originalNetworkId));
    if (sdt.isNull()) return false;
    SDTSubtableConstIterator it = sdt->find(static_cast<unsigned>(service.serviceId));
    if (it == sdt->end()) return false;
    // Only the service's own SDT entry is consulted; no BAT is searched when the descriptor is
    // absent.
    Descriptor d = it.descriptor(DEFAULT_AUTHORITY_TAG);
    if (d.isNull()) return false;
    authority = DefaultAuthorityDescriptor(d).value();
    return true;
}

bool SDTHub::queryTargetRegions(const DIRU_DVBService& service, ArrayOfTargetRegion& regions) const {
    // Cleared first, so a false result leaves no regions from an earlier query.
    regions.clear();
    CountedPointerOfSDT sdt = getSDT(static_cast<unsigned>(service.transportStreamId), static_cast<unsigned>(service.originalNetworkId));
    if (sdt.isNull()) return false;
    SDTSubtableConstIterator it = sdt->find(static_cast<unsigned>(service.serviceId));
    if (it == sdt->end()) return false;
    for (unsigned n = 0;; ++n) {
        Descriptor d = it.extendedDescriptor(EXTENSION_TAG, TARGET_REGION_EXTENSION, n);
        // The end of the descriptors is not a failure. A cached service without target regions
        // gives true with an empty array; false means that the SDT or the service is not cached.
        if (d.isNull()) break;
        TargetRegionDescriptor targets(d);
        for (unsigned i = 0; i < targets.numRegions(); ++i) {
            // Regions from all the descriptors are appended to one list in table order, without
            // removing duplicates.
            regions.push_back(TargetRegion(targets.regionDepth(i), targets.countryCode(i),
                                           static_cast<unsigned char>(targets.primaryRegionCode(i)),
                                           static_cast<unsigned char>(targets.secondaryRegionCode(i)),
                                           static_cast<unsigned short>(targets.tertiaryRegionCode(i))));
        }
    }
    return true;
}

bool SDTHub::queryServiceRelocated(const DIRU_DVBService& service, unsigned& originalNetworkId, unsigned& transportStreamId,
                                   unsigned& serviceId) const {
    CountedPointerOfSDT sdt = getSDT(static_cast<unsigned>(service.transportStreamId), static_cast<unsigned>(service.originalNetworkId));
    if (sdt.isNull()) return false;
    SDTSubtableConstIterator it = sdt->find(static_cast<unsigned>(service.serviceId));
    if (it == sdt->end()) return false;
    Descriptor d = it.extendedDescriptor(EXTENSION_TAG, SERVICE_RELOCATED_EXTENSION);
    if (d.isNull()) return false;
    ServiceRelocatedDescriptor relocated(d);
    // These are the identifiers the service had before its move, while the service asked about is
    // the one at the new place. The outputs are untouched when the result is false.
    originalNetworkId = relocated.old_originalNetworkId();
    transportStreamId = relocated.old_transportStreamId();
    serviceId = relocated.old_serviceId();
    return true;
}

bool SDTHub::queryBouquetName(unsigned bouquetId, UString& name) const {
    BATEntry entry;
    if (!getBAT(bouquetId, entry)) return false;
    // The copied entry shares the BAT by counted pointer, so the descriptor can be read after
    // getBAT() has released the lock.
    Descriptor d = entry.bat->bouquetNameDescriptor();
    if (d.isNull()) return false;
    name = BouquetNameDescriptor(d).bouquetName();
    return true;
}

const unsigned char* SDTHub::findSDTDescriptors(unsigned serviceId, unsigned transportStreamId, unsigned originalNetworkId,
                                                unsigned& length, CountedPointerOfSDT& holder) const {
    CountedPointerOfSDT sdt = getSDT(transportStreamId, originalNetworkId);
    if (sdt.isNull()) return nullptr;
    SDTSubtableConstIterator it = sdt->find(serviceId);
    if (it == sdt->end()) return nullptr;
    const unsigned char* descriptors = it.getDescriptors(length);
    // Set only on success; on a null result the caller's holder keeps what it had.
    holder = sdt;
    return descriptors;
}

// --- PID locator ------------------------------------------------------------------------------

bool SDTHub::hasLinkageType(freesat::LinkageType type) const { return m_announcements.hasLinkageType(type); }

// The PID in use does not change here; it changes on the hub's thread, when that takes a
// PidUpdateMessage.
void SDTHub::pidUpdated(unsigned pid, freesat::LinkageType type) { m_announcements.pidUpdated(pid, type); }

void SDTHub::setFreeSatelliteModeEnabled(bool enabled) { m_announcements.setModeEnabled(enabled); }

// --- tuner observer ---------------------------------------------------------------------------

void SDTHub::tuneStarted(const TransportStreamAddress& address, AnyTuner&) {
    // Only an analogue tune stops the filtering at its start. For other networks the filter runs
    // on until lockSucceeded() or lostLock() settles what becomes of it.
    if (address.getNetworkType() != NETWORK_ANALOGUE) return;
    m_pool.cancelFilter(-1, -1, -1);
    m_pool.suspend();
}

// A lock on another multiplex (or after a lost lock) restarts acquisition; a lock again on the
// same multiplex keeps the caches and the running filter.
void SDTHub::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8&, AnyTuner&) {
    ZidadMutexLock lock(m_mutex);
    // Comes before the early return and before a new filter is set up, because lostLock() or an
    // analogue tune may have suspended the pool.
    m_pool.resume();
    if (m_currentAddress.isValid() && m_currentAddress == address) return;
    // Filter, caches and address change under one hold of the lock, so a table inserted afterwards
    // is stored under the new multiplex's address.
    restartFilter();
    restartCaches();
    m_currentAddress = address;
}

void SDTHub::lostLock(const TransportStreamAddress&, AnyTuner&) {
    ZidadMutexLock lock(m_mutex);
    m_pool.cancelFilter(-1, -1, -1);
    m_pool.suspend();
    // An invalid address makes the next lock restart everything, even on the same multiplex. The
    // caches are not touched, so queries are still answered from them in the meantime.
    m_currentAddress = TransportStreamAddress();
}

// --- the hub thread ---------------------------------------------------------------------------

void SDTHub::restartFilter() {
    // Cancelling first also makes the sections still queued from the old filter count as outdated,
    // so threadMain() passes them over. The PID is read here, so a new one must be stored before
    // the call.
    m_pool.cancelFilter(-1, -1, -1);
    m_pool.setupFilter(static_cast<int>(m_pid.load()), -1, -1, -1);
}

void SDTHub::restartCaches() {
    m_sdts->expire();
    m_bats->clear();
    m_cacheTimestamp.setToNow();
}

void SDTHub::sdtCallback(const RawSection& section) {
    bool updated = false;
    // For an SDT of two sections, the first leaves the table incomplete and the function returns
    // below. The second completes it, updated comes back true and the clients are told. Later
    // repetitions leave updated false and matter only while a validation is pending.
    SDTEntry* entry = m_sdts->insertSection(m_currentAddress, section, updated);
    if (entry == nullptr || !entry->sdt()->isComplete()) return;
    // A reference of its own keeps the table valid through the calls below.
    CountedPointerOfSDT sdt = entry->sdt();
    if (updated) {
        for (ClientSlot& slot : m_clients) {
            // Fresh is true here because the table has just been received; false can only come
            // from offerSDTs().
            if (slot.kind == SDT_CLIENT) static_cast<SDTClient*>(slot.client)->update(sdt, true);
        }
    } else if (entry->isValidating()) {
        // Cleared before the calls, so one forced validation yields one confirmation and not one
        // for each repeated section.
        entry->setValidating(false);
        for (ClientSlot& slot : m_clients) {
            if (slot.kind == SDT_CLIENT) static_cast<SDTClient*>(slot.client)->valid(sdt);
        }
    }
}

void SDTHub::batCallback(const RawSection& section) {
    bool updated = false;
    // Same course as sdtCallback(), but the BAT clients' update() has no fresh argument.
    BATEntry* entry = m_bats->insertSection(m_currentAddress, section, updated);
    if (entry == nullptr || !entry->bat->isComplete()) return;
    CountedPointerOfBAT bat = entry->bat;
    if (updated) {
        for (ClientSlot& slot : m_clients) {
            if (slot.kind == BAT_CLIENT) static_cast<BATClient*>(slot.client)->update(bat);
        }
    } else if (entry->validating) {
        entry->validating = false;
        for (ClientSlot& slot : m_clients) {
            if (slot.kind == BAT_CLIENT) static_cast<BATClient*>(slot.client)->valid(bat);
        }
    }
}

// The filter passes every section on the PID, so the two tests sort them here; a section that is
// neither a valid SDT nor a valid BAT is dropped. The lock is taken only for the insertion and the
// calls, not for the tests.
void SDTHub::handleSection(unsigned pid, const unsigned char* data) {
    RawSection section(pid, data);
    unsigned current = m_pid.load();
    if (SDT::validSDTSection(section, current)) {
        ZidadMutexLock lock(m_mutex);
        sdtCallback(section);
    } else if (BAT::validBATSection(section, current)) {
        ZidadMutexLock lock(m_mutex);
        batCallback(section);
    }
}

void SDTHub::offerSDTs(SDTClient* client) {
    ZidadMutexLock lock(m_mutex);
    for (const SDTEntry& e : m_sdts->published()) {
        // The client may have deregistered, and even been destroyed, since the offer was posted.
        // Its address is therefore looked up before the first call, and the lock keeps the slot
        // from being removed in between.
        if (!holdsSlot(SDT_CLIENT, client)) return;
        // Passes on the entry's own state, so a client can tell an SDT kept from before a restart
        // from one received since.
        client->update(e.sdt(), e.isFresh());
    }
}

void SDTHub::offerBATs(BATClient* client) {
    ZidadMutexLock lock(m_mutex);
    for (const BATEntry& e : m_bats->published()) {
        if (!holdsSlot(BAT_CLIENT, client)) return;
        client->update(e.bat);
    }
}

void SDTHub::maintainTimestamps() {
    // One reading of the clock serves all entries, so they are measured against the same moment.
    unsigned now = ZIDAD_Time();
    ZidadMutexLock lock(m_mutex);
    for (SDTEntry& e : m_sdts->published()) e.maintainTimestamps(now);
    for (BATEntry& e : m_bats->published()) {
        if (!e.bat.isNull()) e.bat->maintainTimestamps(OTHER_UPDATE_MS, now);
    }
    // STAMP_CLEAR_MS is 11.5 hours, far beyond the 4 s and 20 s that the completeness tests ask
    // about.
    m_cacheTimestamp.maintain(STAMP_CLEAR_MS, now);
}

void SDTHub::threadMain() {
    Timestamp lastSection = Timestamp::now();
    for (;;) {
        // Waits at most 4 s for a message, so the timestamps below are looked after on a quiet
        // queue too. After 20 s without a section it has the filter set up again; the caches stay
        // as they are.
        AnyMessage* message = hubmessaging::receiveWatchingSilence(m_queue, RECEIVE_WAIT_MS, lastSection, SILENCE_MS, [this] { restartFilter(); });
        maintainTimestamps();
        if (message == nullptr) continue;
        bool terminate = false;
        switch (message->type()) {
            case SectionMessage::MessageType: {
                SectionMessage* section = static_cast<SectionMessage*>(message);
                // A section queued before the filters were last cancelled belongs to the old
                // multiplex (or the old PID) and would enter the new one's cache.
                if (m_pool.isCurrent(*section)) handleSection(section->pid(), section->data());
                // Done for outdated sections as well: the pool has only 8 buffers, and one not
                // given back would be lost to later sections.
                hubmessaging::release(*section);
                break;
            }
            case PidUpdateMessage::MessageType: {
                unsigned pid = static_cast<PidUpdateMessage*>(message)->pid();
                // A repeated announcement of the PID in use is ignored; otherwise it would expire
                // the SDTs and empty the BATs for nothing.
                if (pid != m_pid.load()) {
                    ZidadMutexLock lock(m_mutex);
                    // Stored before restartFilter(), which reads it. It is atomic because
                    // currentPid() reads it without the lock.
                    m_pid = pid;
                    restartFilter();
                    restartCaches();
                }
                break;
            }
            case UpdateSDTClientMessage::MessageType:
                offerSDTs(&static_cast<UpdateSDTClientMessage*>(message)->client());
                break;
            case UpdateBATClientMessage::MessageType:
                offerBATs(&static_cast<UpdateBATClientMessage*>(message)->client());
                break;
            case SDTRefreshMessage::MessageType: {
                ZidadMutexLock lock(m_mutex);
                // Only the caches restart. The running filter still suits the PID, so the next
                // sections refill them.
                restartCaches();
                break;
            }
            case TerminateMessage::MessageType:
                // A flag rather than an exit from here, so that the message is still deleted
                // below.
                terminate = true;
                break;
            default:
                break;
        }
        delete message;
        if (terminate) break;
    }
    // The filters go first, so that no more sections are requested while the rest of the queue is
    // emptied.
    m_pool.cancelFilter(-1, -1, -1);
    hubmessaging::drain(m_queue);
}
