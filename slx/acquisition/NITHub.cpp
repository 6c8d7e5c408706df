/*
 * Collects NIT sections on one thread, assembles them per network in a table cache and offers
 * complete tables to registered clients and to callers' queries. A section travels from the filter
 * pool through the queue to threadMain, handleSection and nitCallback, which inserts it and calls
 * the clients. Lock events change filter, cache and address directly under the state lock, while
 * client offers, PID moves and custom containers wait their turn in the queue. Queries copy
 * entries under the lock and read descriptors from the copies. initialise sets up the locks and
 * the queue, so it must succeed before the other operations are used.
 */
#include "slx/acquisition/NITHub.h"

#include "slx/acquisition/CustomNITContainer.h"
#include "slx/acquisition/HubMessaging.h"
#include "slx/acquisition/NITClient.h"
#include "slx/acquisition/PidUpdateMessage.h"
#include "slx/acquisition/SectionMessage.h"
#include "slx/descriptors/DefaultAuthorityDescriptor.h"
#include "slx/descriptors/MultilingualNetworkNameDescriptor.h"
#include "slx/descriptors/NetworkNameDescriptor.h"
#include "slx/descriptors/TargetRegionDescriptor.h"
#include "slx/descriptors/TargetRegionNameDescriptor.h"
#include "slx/tables/RawSection.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"

namespace {

QuoltTracer s_tracer("slx/nithub", false);

// The table id and the length field of an MPEG section fill its first three bytes; with fewer
// bytes left the length of a section cannot be read.
enum : unsigned { SECTION_HEADER = 3 };

// Asks the hub's thread to offer the published NITs to one client. It carries a plain reference,
// so the client may have deregistered by the time the message is taken; offerNITs checks for that
// before it calls.
class UpdateNITHubClientMessage : public AnyMessage {
public:
    // threadMain casts a message by this number alone, so it must differ from the number of every
    // other message type the hub's queue can carry.
    static constexpr int MessageType = 0x800;
    explicit UpdateNITHubClientMessage(NITClient& client) : m_client(client) {}
    int type() const override { return MessageType; }
    NITClient& client() const { return m_client; }

private:
    NITClient& m_client;
};

// Carries a custom container to the hub's thread. The message owns neither the container nor the
// user data, and deleting it leaves both alone; a null completion is allowed and is simply not
// called.
class ReceiveCustomNITMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x801;
    ReceiveCustomNITMessage(CustomNITContainer& container, NITHub::CustomNITCompletion completion, void* userData)
        : m_container(container), m_completion(completion), m_userData(userData) {}
    int type() const override { return MessageType; }
    CustomNITContainer& container() const { return m_container; }
    NITHub::CustomNITCompletion completion() const { return m_completion; }
    void* userData() const { return m_userData; }

private:
    CustomNITContainer& m_container;
    NITHub::CustomNITCompletion m_completion;
    void* m_userData;
};

TargetRegion regionOf(const TargetRegionDescriptor& d, unsigned i) {
    return TargetRegion(d.regionDepth(i), d.countryCode(i), static_cast<unsigned char>(d.primaryRegionCode(i)),
                        static_cast<unsigned char>(d.secondaryRegionCode(i)), static_cast<unsigned short>(d.tertiaryRegionCode(i)));
}

}  // namespace

// A NIT is kept per network id; an actual and an other NIT of one network share the entry, and
// an actual section restarts an assembly that holds an other NIT.
struct NITHub::NITPolicy {
    // An entry that has no table yet matches no section, and the null test must come first because
    // the network id is read through the table.
    static bool sameKey(const NITEntry& e, const RawSection& s) { return !e.nit().isNull() && e.nit()->networkId() == NIT::networkId(s); }
    // Decides whether a section continues the table being assembled. With version 5 and last
    // section 2 in assembly, a section of version 6, or one announcing last section 3, gives false
    // and the assembly starts again. The table is read without a null test, so the entry must
    // already have been started.
    static bool keep(const NITEntry& e, const RawSection& s) {
        return e.isFresh() && e.nit()->version() == s.version() && e.nit()->lastSectionNo() == s.lastSectionNo() &&
               !(s.tid() == NIT::ACTUAL_TABLE_ID && e.nit()->address().tid() == NIT::OTHER_TABLE_ID);
    }
    // Begins an empty table for the section's network. The entry's counted pointer takes the new
    // table over, and replacing the previous one leaves it alive for whoever still holds a
    // reference.
    static void start(NITEntry& e, const TransportStreamAddress& address, const RawSection& s) {
        e.setNIT(address, CountedPointerOfNIT(new (quolt::neverFail) NIT(s.pid(), NIT::networkId(s), s.tid() == NIT::ACTUAL_TABLE_ID)));
    }
    static Subtable* table(const NITEntry& e) { return e.nit().get(); }
    // Versions are compared for difference, not order, because the five-bit version number wraps:
    // 0 follows 31. An expired published table gives way even to the same version, so after a
    // restart the clients are told again of a NIT that did not change.
    static bool replaces(const NITEntry& published, const NITEntry& assembled) {
        return !published.isFresh() || published.nit()->version() != assembled.nit()->version();
    }
    static void expire(NITEntry& e) { e.expire(); }
    static void setValidating(NITEntry& e, bool validating) { e.setValidating(validating); }
};

// The cache is held by pointer because its policy type is only declared in the header and
// completed here. The address starts out invalid, so the first lock always restarts acquisition.
NITHub::NITHub(AnyFilterBank& bank)
    : m_pid(STANDARD_PID),
      m_nits(new (quolt::neverFail) NITables()),
      m_pool(bank, m_queue, "NITHub", SECTION_BUFFER_SIZE, SECTION_BUFFERS),
      m_filterActive(false),
      m_customNIT(false),
      m_announcements(m_queue, STANDARD_PID, PID_LINKAGE_TYPE),
      m_threadStarted(false) {
}

// The thread has to be gone before the cache is deleted, since it uses the cache without any
// further check. The terminate request is therefore repeated until the queue takes it, and only
// then is the exit awaited.
NITHub::~NITHub() {
    if (m_threadStarted) {
        while (!hubmessaging::postOrDrop(m_queue, new (quolt::neverFail) TerminateMessage())) ZIDAD_Sleep(TERMINATE_RETRY_MS);
        waitForThreadExit();
    }
    m_queue.flush();
    delete m_nits;
}

// Locks, queue and pool come before the thread because its loop uses them from the first turn. The
// first failure ends the set-up, and as m_threadStarted then stays false the destructor waits for
// no thread.
bool NITHub::initialise() {
    if (!m_mutex.initialise() || !m_languageMutex.initialise()) return false;
    if (!m_queue.initialise(QUEUE_SIZE)) return false;
    if (!m_pool.initialise("NITHub")) return false;
    m_threadStarted = run("NITHub", THREAD_PRIORITY, THREAD_STACK);
    return m_threadStarted;
}

// --- clients and getters ----------------------------------------------------------------------

void NITHub::registerForUpdates(NITClient& client) {
    {
        // This scope ends before the message is posted. Posting waits while the queue is full, and
        // the hub's thread needs the same lock to work the queue off, so posting with the lock
        // held could block both for ever.
        ZidadMutexLock lock(m_mutex);
        if (!m_clients.add(&client)) return;
    }
    hubmessaging::postUntilAccepted(m_queue, new (quolt::neverFail) UpdateNITHubClientMessage(client), POST_RETRY_MS);
}

// Call-backs run with this lock held, so once this returns no call-back to the client is running
// and none will follow.
void NITHub::deregisterFromUpdates(NITClient& client) {
    ZidadMutexLock lock(m_mutex);
    m_clients.remove(&client);
}

// The caller must hold the state lock, and may use the pointer only as long as it does: it points
// into the cache, which the hub's thread changes.
const NITEntry* NITHub::findNIT(unsigned networkId) const {
    for (const NITEntry& e : m_nits->published()) {
        if (e.nit()->networkId() == networkId) return &e;
    }
    return nullptr;
}

// Hands out a copy of the entry, so the caller can read the table after the lock is released. The
// entry may have expired; the caller asks it for its freshness. When the network is unknown the
// argument is left untouched.
bool NITHub::getNIT(unsigned networkId, NITEntry& entry) const {
    ZidadMutexLock lock(m_mutex);
    const NITEntry* e = findNIT(networkId);
    if (e == nullptr) return false;
    entry = *e;
    return true;
}

void NITHub::getNITs(ArrayOfNITEntry& entries) const {
    entries.clear();
    ZidadMutexLock lock(m_mutex);
    for (const NITEntry& e : m_nits->published()) entries.push_back(e);
}

bool NITHub::isCacheUpdateComplete(unsigned now) {
    ZidadMutexLock lock(m_mutex);
    return m_cacheTimestamp.isOlderThan(UPDATE_MS, now);
}

// Clients are not told that the tables are gone; they hear of the networks again when complete
// NITs are next inserted.
void NITHub::clearCache() {
    ZidadMutexLock lock(m_mutex);
    m_nits->clear();
}

// Only marks the entries; no filter is touched. nitCallback clears the mark when it reports the
// confirmation, so one request leads to one valid call for an entry.
void NITHub::forceCacheValidation(unsigned networkId) {
    ZidadMutexLock lock(m_mutex);
    for (NITEntry& e : m_nits->published()) {
        if (e.nit()->networkId() == networkId) e.setValidating(true);
    }
}

void NITHub::receiveNITSections(CustomNITContainer& container, CustomNITCompletion completion, void* userData) {
    hubmessaging::postUntilAccepted(m_queue, new (quolt::neverFail) ReceiveCustomNITMessage(container, completion, userData),
                                    POST_RETRY_MS);
}

void NITHub::revertToBroadcastNITables() {
    clearCache();
    m_customNIT = false;
}

// --- queries ----------------------------------------------------------------------------------

void NITHub::setNetworkNameLanguages(const ArrayOfLanguageCode& languages) {
    // Held over both the copy and the normalising, so that a query on another thread cannot
    // compare against codes that are not normalised yet.
    ZidadMutexLock lock(m_languageMutex);
    m_languages = languages;
    // Items are matched by their normalised (bibliographic) codes: "deu" finds "ger".
    for (LanguageCode& language : m_languages) language.normalise();
}

bool NITHub::networkName(UString& name, unsigned networkId) const {
    NITEntry entry;
    if (!getNIT(networkId, entry)) return false;
    Descriptor d = entry.nit()->networkNameDescriptor();
    if (d.isNull()) return false;
    name = NetworkNameDescriptor(d).networkName();
    return true;
}

// The order of the user's list decides: the second language is tried only when the NIT has no name
// in the first. The language lock is held while getNIT takes the state lock, so code that needs
// both must take them in this order.
bool NITHub::multilingualNetworkName(UString& name, unsigned networkId) const {
    ZidadMutexLock lock(m_languageMutex);
    for (const LanguageCode& language : m_languages) {
        if (findMultilingualNetworkName(networkId, language, name)) return true;
    }
    return false;
}

// Only the codes of the descriptor are normalised here, so the language must come in normalised
// form: with "deu" passed in, an item that normalises to "ger" would be compared with the raw
// "deu".
bool NITHub::findMultilingualNetworkName(unsigned networkId, const LanguageCode& language, UString& name) const {
    NITEntry entry;
    if (!getNIT(networkId, entry)) return false;
    Descriptor d = entry.nit()->multilingualNetworkNameDescriptor();
    if (d.isNull()) return false;
    MultilingualNetworkNameDescriptor names(d);
    for (unsigned i = 0; i < names.numberOfItems(); ++i) {
        LanguageCode code(names.languageCode(i).charArray());
        code.normalise();
        if (code.match(language)) {
            name = names.networkName(i);
            return true;
        }
    }
    return false;
}

// The transport stream's default authority in the network's NITs, else the network's own.
bool NITHub::queryDefaultAuthority(const DIRU_DVBService& service, UString& authority) const {
    // Both passes below run over this one snapshot, so a table replaced meanwhile cannot mix an
    // old answer with a new one, and the state lock is not held while descriptors are searched.
    ArrayOfNITEntry entries;
    getNITs(entries);
    const unsigned networkId = static_cast<unsigned>(service.networkId);
    Descriptor found;
    for (const NITEntry& e : entries) {
        if (e.nit()->networkId() != networkId) continue;
        found = e.nit()->defaultAuthorityDescriptor(static_cast<unsigned>(service.transportStreamId));
        if (!found.isNull()) break;
    }
    if (found.isNull()) {
        for (const NITEntry& e : entries) {
            if (e.nit()->networkId() != networkId) continue;
            found = e.nit()->defaultAuthorityDescriptor();
            if (!found.isNull()) break;
        }
    }
    if (found.isNull()) return false;
    authority = DefaultAuthorityDescriptor(found).value();
    return true;
}

// The regions of the service's transport stream entry, each once; without any, the network's
// regions as listed.
bool NITHub::queryTargetRegions(const DIRU_DVBService& service, ArrayOfTargetRegion& regions) const {
    // Cleared before the look-up, so an unknown network returns false with an empty list. True
    // says only that the network has a NIT; the list may still be empty.
    regions.clear();
    NITEntry entry;
    if (!getNIT(static_cast<unsigned>(service.networkId), entry)) return false;
    const NIT& nit = *entry.nit();
    for (NITSubtableConstIterator it = nit.begin(); it != nit.end(); ++it) {
        if (it.transportStreamId() != static_cast<unsigned>(service.transportStreamId)) continue;
        // A loop may contain several target region descriptors; they are asked for by index until
        // a null one marks the end.
        for (unsigned n = 0;; ++n) {
            Descriptor d = it.targetRegionDescriptor(n);
            if (d.isNull()) break;
            TargetRegionDescriptor targets(d);
            for (unsigned i = 0; i < targets.numRegions(); ++i) {
                TargetRegion region = regionOf(targets, i);
                bool known = false;
                // A linear search suffices for these short lists and keeps the order in which the
                // regions were first listed.
                for (const TargetRegion& r : regions) known = known || r == region;
                if (!known) regions.push_back(region);
            }
        }
        // The first entry of the transport stream settles it; a later entry with the same id is
        // not looked at.
        break;
    }
    // Reached with an empty list both when the transport stream is not in the NIT and when its
    // entry names no region.
    if (regions.empty()) {
        for (unsigned n = 0;; ++n) {
            Descriptor d = nit.targetRegionDescriptor(n);
            if (d.isNull()) break;
            TargetRegionDescriptor targets(d);
            for (unsigned i = 0; i < targets.numRegions(); ++i) regions.push_back(regionOf(targets, i));
        }
    }
    return true;
}

// Searches the NITs of all networks, and a region may get several names, for instance one per
// language. The same name carried in two NITs is listed twice.
void NITHub::queryRegionNames(const TargetRegion& region, ArrayOfRegionName& names) const {
    names.clear();
    ArrayOfNITEntry entries;
    getNITs(entries);
    const unsigned depth = region.regionDepth();
    for (const NITEntry& e : entries) {
        for (unsigned n = 0;; ++n) {
            Descriptor d = e.nit()->targetRegionNameDescriptor(n);
            if (d.isNull()) break;
            TargetRegionNameDescriptor regionNames(d);
            if (regionNames.countryCode() != region.countryCode()) continue;
            for (unsigned i = 0; i < regionNames.numRegions(); ++i) {
                // Codes are compared only down to the region's depth. At depth 2 the primary and
                // secondary codes must agree and the tertiary code is ignored; at depth 3 all
                // three count. Depth 0 stands for no region and matches nothing.
                bool match = regionNames.regionDepth(i) == depth && depth != 0 &&
                             regionNames.primaryRegionCode(i) == region.primaryRegionCode() &&
                             (depth < 2 || regionNames.secondaryRegionCode(i) == region.secondaryRegionCode()) &&
                             (depth < 3 || regionNames.tertiaryRegionCode(i) == region.tertiaryRegionCode());
                if (!match) continue;
                names.push_back(RegionName(depth, regionNames.countryCode(), static_cast<unsigned char>(regionNames.primaryRegionCode(i)),
                                           static_cast<unsigned char>(regionNames.secondaryRegionCode(i)),
                                           static_cast<unsigned short>(regionNames.tertiaryRegionCode(i)), regionNames.languageCode(),
                                           regionNames.regionName(i)));
            }
        }
    }
}

// --- PID locator and tuner --------------------------------------------------------------------

bool NITHub::hasLinkageType(freesat::LinkageType type) const { return m_announcements.hasLinkageType(type); }

void NITHub::pidUpdated(unsigned pid, freesat::LinkageType type) { m_announcements.pidUpdated(pid, type); }

void NITHub::setFreeSatelliteModeEnabled(bool enabled) { m_announcements.setModeEnabled(enabled); }

// An analogue channel carries no sections, so filtering stops at once and the pool stays suspended
// until the next lock. For a digital tune nothing changes until its outcome is known.
void NITHub::tuneStarted(const TransportStreamAddress& address, AnyTuner&) {
    if (address.getNetworkType() != NETWORK_ANALOGUE) return;
    cancelFilter();
    m_pool.suspend();
}

void NITHub::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8&, AnyTuner&) {
    ZidadMutexLock lock(m_mutex);
    // Resumed before anything else, because a suspended pool would refuse the filter that
    // restartFilter asks for below.
    m_pool.resume();
    if (m_currentAddress.isValid() && m_currentAddress == address) return;
    // A PID announced on the previous multiplex need not hold on this one, so acquisition starts
    // from the standard PID and moves only when a new announcement arrives.
    m_pid = STANDARD_PID;
    restartFilter();
    m_nits->expire();
    m_currentAddress = address;
    m_cacheTimestamp.setToNow();
}

// Resetting the address makes the next lock count as a new multiplex even if it is the same one,
// so it restarts the filter and expires the cache. Until then the published NITs stay readable as
// they are.
void NITHub::lostLock(const TransportStreamAddress&, AnyTuner&) {
    ZidadMutexLock lock(m_mutex);
    cancelFilter();
    m_pool.suspend();
    m_currentAddress = TransportStreamAddress();
}

// --- the hub thread ---------------------------------------------------------------------------

void NITHub::cancelFilter() {
    m_pool.cancelFilter(-1, -1, -1);
    m_filterActive = false;
}

// The flag is set whether or not the pool took the request: a suspended pool refuses it, and the
// silence restart asks again.
void NITHub::restartFilter() {
    cancelFilter();
    m_pool.setupFilter(static_cast<int>(m_pid.load()), -1, -1, -1);
    m_filterActive = true;
}

// The caller holds the state lock. Nothing is reported while sections of the table are still to
// come, and an update takes precedence over a pending confirmation.
void NITHub::nitCallback(const RawSection& section) {
    bool updated = false;
    NITEntry* entry = m_nits->insertSection(m_currentAddress, section, updated);
    if (entry == nullptr || !entry->nit()->isComplete()) return;
    // A reference of its own keeps the table alive through the call-backs, whatever happens to the
    // entry.
    CountedPointerOfNIT nit = entry->nit();
    if (updated) {
        m_clients.forEach([&](NITClient& client) { client.update(nit, true); });
    } else if (entry->isValidating()) {
        entry->setValidating(false);
        m_clients.forEach([&](NITClient& client) { client.valid(nit); });
    }
}

void NITHub::handleSection(unsigned pid, const unsigned char* data) {
    // In custom mode broadcast sections are dropped here although the filter keeps running, so
    // leaving that mode needs no new filter.
    if (m_customNIT || !m_filterActive) return;
    RawSection section(pid, data);
    if (!NIT::validNITSection(section, m_pid.load())) return;
    ZidadMutexLock lock(m_mutex);
    nitCallback(section);
}

void NITHub::offerNITs(NITClient* client) {
    ZidadMutexLock lock(m_mutex);
    for (const NITEntry& e : m_nits->published()) {
        // The client may have deregistered, and even been destroyed, while its request waited in
        // the queue. Its pointer is therefore looked up among the registered clients before each
        // call through it.
        if (!m_clients.holds(client)) return;
        client->update(e.nit(), e.isFresh());
    }
}

// Publishes the container's NITs in place of the broadcast ones. A section that does not lie
// whole within the container ends the walk; the sections before it stay.
void NITHub::handleCustomNIT(CustomNITContainer& container, CustomNITCompletion completion, void* userData) {
    ArrayOfNITEntry entries;
    if (container.useCustomNIT()) {
        // Set before the cache is emptied. Broadcast sections are handled on this same thread, so
        // none can slip in between the clearing and the custom NITs.
        m_customNIT = true;
        ZidadMutexLock lock(m_mutex);
        m_nits->clear();
        const unsigned char* bytes = container.getNITSections();
        const unsigned length = bytes != nullptr ? container.getLengthOfNITSections() : 0;
        unsigned offset = 0;
        // With sections of 60 and 40 bytes in a length of 100 the walk visits offsets 0 and 60 and
        // stops at 100. One or two bytes left at the end are ignored, as they cannot hold a
        // header.
        while (offset + SECTION_HEADER <= length) {
            RawSection section(STANDARD_PID, bytes + offset, length - offset);
            if (!section.isWhole()) {
                trace_output(&s_tracer, 2, 1, 0, trace_string("custom NIT cut short at byte %u of %u\n", offset, length));
                break;
            }
            // A whole section that is not a valid NIT section is stepped over and does not end the
            // walk. Valid ones take the same path as broadcast sections, so clients get the usual
            // update calls.
            if (NIT::validNITSection(section, m_pid.load())) nitCallback(section);
            offset += section.length();
        }
        for (const NITEntry& e : m_nits->published()) entries.push_back(e);
    }
    // Called after the state lock has been released and with copies, so the completion may use the
    // hub's getters. When the container declines custom NITs the list is empty and broadcast
    // reception goes on.
    if (completion != nullptr) completion(entries, userData);
}

void NITHub::maintainTimestamps() {
    unsigned now = ZIDAD_Time();
    ZidadMutexLock lock(m_mutex);
    for (NITEntry& e : m_nits->published()) e.maintainTimestamps(now);
    m_cacheTimestamp.maintain(STAMP_CLEAR_MS, now);
}

void NITHub::threadMain() {
    Timestamp lastSection = Timestamp::now();
    for (;;) {
        AnyMessage* message = hubmessaging::receiveWatchingSilence(m_queue, RECEIVE_WAIT_MS, lastSection, SILENCE_MS, [this] { restartFilter(); });
        // Also done on turns that bring no message, so the timestamps are kept up while nothing is
        // received.
        maintainTimestamps();
        if (message == nullptr) continue;
        bool terminate = false;
        switch (message->type()) {
            case SectionMessage::MessageType: {
                SectionMessage* section = static_cast<SectionMessage*>(message);
                // A section queued before the filters were last cancelled belongs to the old
                // multiplex (or the old PID) and would enter the new one's cache.
                if (m_pool.isCurrent(*section)) handleSection(section->pid(), section->data());
                hubmessaging::release(*section);
                break;
            }
            case PidUpdateMessage::MessageType: {
                unsigned pid = static_cast<PidUpdateMessage*>(message)->pid();
                ZidadMutexLock lock(m_mutex);
                // An announcement that repeats the PID in use is ignored; otherwise each
                // repetition would expire the cache and restart the acquisition period.
                if (pid != m_pid.load()) {
                    m_pid = pid;
                    restartFilter();
                    m_nits->expire();
                    m_cacheTimestamp.setToNow();
                }
                break;
            }
            case UpdateNITHubClientMessage::MessageType:
                offerNITs(&static_cast<UpdateNITHubClientMessage*>(message)->client());
                break;
            case ReceiveCustomNITMessage::MessageType: {
                ReceiveCustomNITMessage* custom = static_cast<ReceiveCustomNITMessage*>(message);
                handleCustomNIT(custom->container(), custom->completion(), custom->userData());
                break;
            }
            case TerminateMessage::MessageType:
                terminate = true;
                break;
            default:
                break;
        }
        delete message;
        if (terminate) break;
    }
    // Filters go first, so that no new sections are queued behind the drain.
    cancelFilter();
    hubmessaging::drain(m_queue);
}
