/*
 * Keeps the tables that lead from programme CRIDs to broadcasts and from series CRIDs to
 * programmes, and answers CRID lookups from them. A schedule section enters at eitIntake, which
 * finds the service's authority; findOrMakeProgramme then files the broadcast and linkSeries ties
 * the programme to its series. Events with neither an authority nor a cached record wait in
 * pendingLocators for sdtIntake. A resolution phase must be open when resolve is called and holds
 * the data lock until it is closed. House-keeping drops expired entries and asks for a new
 * resolution when a booked entry has news.
 */
#include "freeview_playback/LocationDataSourceEITImpl.h"

#include "booking_system/AnyBookingSystem.h"
#include "slx/acquisition/AnyTimeKeeper.h"
#include "slx/acquisition/CridAuthority.h"
#include "slx/descriptors/DefaultAuthorityDescriptor.h"
#include "slx/descriptors/PrivateDataDescriptor.h"
#include "slx/guide/AnyEITCache.h"
#include "slx/guide/CridEventHelper.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/RawEITSection.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

// Length of crid_prefix without its terminator: "crid" is 4, ":" is 1 and "//" is 2, so 7. Both
// must change together, since the parsers skip this many characters to reach the authority.
const unsigned CRID_PREFIX_LENGTH = 7;

TvaDvbLocator locatorOf(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, const EITEventTimeRange& range) {
    return TvaDvbLocator(static_cast<int>(onid), static_cast<int>(tsid), static_cast<int>(sid), static_cast<int>(eventId), -1,
                         DateTime(range.cStartTime()), range.duration());
}

// The event's descriptor loop holds a private data specifier descriptor of the value.
bool hasPrivateDataSpecifier(const EITEventDescriptorList& descriptors, unsigned value) {
    // The loop has no count: n walks the descriptors with this tag and a null one ends the walk,
    // so an event without any gives false on the first pass.
    for (unsigned n = 0;; ++n) {
        Descriptor d = descriptors.descriptor(PrivateDataSpecifierDescriptor::TAG, n);
        if (d.isNull()) return false;
        if (PrivateDataSpecifierDescriptor(d).value() == value) return true;
    }
}

}  // namespace

LocationDataSourceEIT::Impl::Impl(EITHub* hub, AnyEITCache* cache, AnySDTBATHub* sdt, const AnyTimeKeeper* keeper)
    : eitHub(hub),
      eitCache(cache),
      sdtHub(sdt),
      timeKeeper(keeper),
      programmeTable(PROGRAMME_BUCKETS),
      seriesTable(SERIES_BUCKETS),
      defaultAuthorities(SERVICE_BUCKETS),
      inResolutionPhase(false),
      abortRequested(false) {
    dataLock.initialise();
    pendingLock.initialise();
    authorities.initialise(AuthorityTable::INITIAL_CAPACITY);
}

// Packs both ids into one map key with the network in the upper half: network 2 and service 5 give
// 2 * 65536 + 5 = 131077. The mask keeps the service id out of the network's half.
int LocationDataSourceEIT::Impl::serviceKey(unsigned onid, unsigned sid) { return static_cast<int>(onid << 16 | (sid & 0xFFFFu)); }

// Gives the table's entry for the name and makes it on first use. A candidate is built first
// because the lookup needs its hash; when the name is already known the candidate is simply freed.
// Null means that the table did not take the new entry, so callers have to check.
AuthorityEntry* LocationDataSourceEIT::Impl::getAuthority(const char* name, unsigned length) {
    std::unique_ptr<AuthorityEntry> entry(new AuthorityEntry(name, length));
    AuthorityEntry* found = authorities.lookup(entry->hash(), name, length);
    if (found != nullptr) return found;
    // Taken before the move, because entry may no longer hold the pointer afterwards.
    AuthorityEntry* made = entry.get();
    return authorities.insert(std::move(entry)) ? made : nullptr;
}

AuthorityEntry* LocationDataSourceEIT::Impl::getAuthority(const char* name) {
    return getAuthority(name, static_cast<unsigned>(std::strlen(name)));
}

AuthorityEntry* LocationDataSourceEIT::Impl::authorityInCrid(const char* text, const char** path) {
    if (std::strncmp(text, crid_prefix, CRID_PREFIX_LENGTH) != 0) return nullptr;
    const char* slash = std::strchr(text + CRID_PREFIX_LENGTH, '/');
    if (slash == nullptr) return nullptr;
    AuthorityEntry* entry = getAuthority(text + CRID_PREFIX_LENGTH, static_cast<unsigned>(slash - text - CRID_PREFIX_LENGTH));
    if (entry != nullptr) *path = slash;
    return entry;
}

// Returns with the data lock held, and the caller unlocks it by hand, so a return added between
// the two would leave the tables locked. The abort request has to come before the wait: after it
// the phase would already be over.
void LocationDataSourceEIT::Impl::lockForIntake() {
    // A phase holds the tables for as long as the booking system works: ask it to give way first.
    if (inResolutionPhase.load()) abortRequested.store(true);
    dataLock.lock();
}

// ---- EIT intake ----

void LocationDataSourceEIT::Impl::eitIntake(const RawEITSection& section) {
    unsigned onid = section.originalNetworkId(), tsid = section.transportStreamId(), sid = section.serviceId();
    int key = serviceKey(onid, sid);
    // An authority found once is remembered for the service, so the helper below is asked only for
    // services that have none yet.
    auto known = defaultAuthorities.find(key);
    if (known != defaultAuthorities.end()) {
        processSection(section, known->second);
        return;
    }
    UString authority;
    if (CridEventHelper::getAuthority(authority, onid, sid)) {
        defaultAuthorities[key] = authority;
        processSection(section, authority);
        return;
    }
    // No authority yet: events the cache holds are taken with the receiver's own authority, the
    // rest wait for an SDT of their transport stream.
    ZidadMutexLock pending(pendingLock);
    for (EITSectionConstIterator it = section.begin(); it != section.end(); ++it) {
        if (!it.isValid()) continue;
        TvaDvbLocator locator = locatorOf(onid, tsid, sid, it.id(), it.timeRange());
        EITEventRecord record;
        if (eitCache != nullptr && eitCache->queryScheduleForId(onid, tsid, sid, it.id(), record)) {
            processRecord(record, authority, onid, tsid, sid);
        } else {
            // Just the locator is kept; sdtIntake asks the cache for the event again by these ids
            // once the authority is known.
            pendingLocators.push_back(locator);
        }
    }
}

// Files the events of one section under a single hold of the data lock. The authority entry is
// fetched after locking, because fetching it may add to the authority table.
void LocationDataSourceEIT::Impl::processSection(const RawEITSection& section, const UString& authorityName) {
    unsigned onid = section.originalNetworkId(), tsid = section.transportStreamId(), sid = section.serviceId();
    lockForIntake();
    AuthorityEntry* authority = getAuthority(authorityName.charArray(), authorityName.byteLength());
    for (EITSectionConstIterator it = section.begin(); it != section.end(); ++it) {
        if (!it.isValid()) continue;
        EITEventDescriptorList descriptors = it.descriptors();
        // Content identifiers count only in a descriptor loop that also holds the UK private data
        // specifier; other events are passed over even if they carry CRIDs.
        if (!hasPrivateDataSpecifier(descriptors, UK_PRIVATE_DATA_SPECIFIER)) continue;
        ArrayOfContentIdentifier ids;
        descriptors.contentIdentifiers(ids);
        // An event without any content identifier is left out, while one that has some but no
        // programme CRID goes on and gets a name made from its locator.
        if (ids.empty()) continue;
        processContentIdentifiers(locatorOf(onid, tsid, sid, it.id(), it.timeRange()), ids, authority);
    }
    dataLock.unlock();
}

// Files a single event from the cache and holds the data lock for that event alone. Both callers
// already hold the pending lock here, which keeps to the lock order.
void LocationDataSourceEIT::Impl::processRecord(const EITEventRecord& record, const UString& authorityName, unsigned onid, unsigned tsid,
                                                unsigned sid) {
    lockForIntake();
    AuthorityEntry* authority = getAuthority(authorityName.charArray(), authorityName.byteLength());
    ArrayOfContentIdentifier ids;
    record.descriptors().contentIdentifiers(ids);
    if (!ids.empty()) processContentIdentifiers(locatorOf(onid, tsid, sid, record.eventId(), record.timeRange()), ids, authority);
    dataLock.unlock();
}

// Turns one event into table entries: it picks or makes the programme CRID, cuts off the part
// after '#', files the broadcast and then links the programme to the series CRIDs in the list. The
// first programme CRID wins and later ones are ignored. The data lock must be held; authority may
// be null.
void LocationDataSourceEIT::Impl::processContentIdentifiers(const TvaDvbLocator& locator, const ArrayOfContentIdentifier& ids,
                                                            AuthorityEntry* authority) {
    UString crid;
    bool found = false;
    for (const ContentIdentifier& id : ids) {
        if (id.type == PROGRAMME_CRID) {
            crid = id.crid;
            found = true;
            break;
        }
    }
    if (!found) {
        // A broadcast without a programme CRID is named after its locator.
        if (authority == nullptr || authority->name().empty()) {
            // This prefix is the one resolve looks for, so a CRID made here can be resolved from
            // its own text.
            crid = UString(ownProgrammePrefix().c_str());
        } else {
            crid = UString(crid_prefix);
            crid.append(authority->name());
            crid.append("/");
        }
        crid.append(locator.asURL());
    }
    DateTime expiry(locator.endTime().cTime32() + EXPIRY_MARGIN);
    UString imi;
    const char* text = crid.charArray();
    const char* hash = std::strchr(text, '#');
    if (hash != nullptr) {
        imi = UString(hash + 1);
        crid = UString(text, static_cast<unsigned>(hash - text));
    }
    ProgrammeEntry* programme = nullptr;
    bool made = false;
    findOrMakeProgramme(crid, imi, locator, expiry, authority, programme, made);
    // Still null when neither the CRID nor the service gave an authority; the event is then
    // dropped together with its series links.
    if (programme == nullptr) return;
    for (const ContentIdentifier& id : ids) {
        if (id.type == SERIES_CRID) linkSeries(authority, *programme, made, id.crid);
    }
}

// Files the broadcast under its programme, handing back the entry and whether it was new. An event
// already stored nearby has only its times refreshed, and one stored further away is taken out and
// filed again. Any other becomes a location of its own or a further part of locations close to it
// with the same imi.
void LocationDataSourceEIT::Impl::findOrMakeProgramme(const UString& crid, const UString& imi, const TvaDvbLocator& locator,
                                                      const DateTime& expiry, AuthorityEntry* authority, ProgrammeEntry*& programme,
                                                      bool& made) {
    const char* path = crid.charArray();
    AuthorityEntry* own = authorityInCrid(crid.charArray(), &path);
    // An authority named in the CRID itself goes before the service's default.
    if (own != nullptr) authority = own;
    if (authority == nullptr) return;
    unsigned pathLength = static_cast<unsigned>(std::strlen(path));
    // The path's hash is seeded with the authority's hash. findEntry computes it in the same way,
    // and a change to one alone would make its lookups miss.
    int hash = cridHash(path, authority->hash());
    programme = programmeTable.find(hash, *authority, path, pathLength);
    made = programme == nullptr;
    if (made) programme = programmeTable.add(std::unique_ptr<ProgrammeEntry>(new ProgrammeEntry(*authority, path, pathLength, expiry)));
    std::vector<unsigned> matches;
    TvaDvbLocator* known = nullptr;
    // A repeat with unchanged times leaves here with the flag untouched, so the steady repetition
    // of the schedule does not set off a resolution each time.
    if (searchLocations(*programme, imi, locator, matches, known)) {
        // The same event with new times (a schedule change): the next resolution moves its booking.
        if (takeNewTimes(*programme, imi, *known, locator, expiry)) programme->resolutionRequested = false;
        return;
    }
    if (forgetMovedBroadcast(*programme, imi, locator)) {
        programme->extendExpiry(expiry);
        // The indexes found before may be wrong now that locators or whole locations have been
        // erased, so the search starts afresh.
        matches.clear();
        searchLocations(*programme, imi, locator, matches, known);
    }
    // The entry has a new broadcast, so house-keeping may ask for its resolution again.
    programme->resolutionRequested = false;
    std::vector<ProgrammeLocation>& locations = programme->locations;
    // Each new broadcast with an empty imi also comes this way, since searchLocations reports no
    // matches for it.
    if (matches.empty()) {
        ProgrammeLocation location;
        location.imi = imi;
        location.locators.reserve(2);
        location.locators.push_back(locator);
        locations.push_back(location);
    } else if (matches.size() == 1) {
        ProgrammeLocation& location = locations[matches[0]];
        location.locators.push_back(locator);
        // The window test in searchLocations reads the front as the earliest part and the back as
        // the latest, so the order must be restored after each insertion.
        location.sortLocators();
    } else if (matches.size() == 2) {
        // The new part bridges two locations: they become one.
        ProgrammeLocation& first = locations[matches[0]];
        const ProgrammeLocation& second = locations[matches[1]];
        first.locators.push_back(locator);
        first.locators.insert(first.locators.end(), second.locators.begin(), second.locators.end());
        first.sortLocators();
        // Erased last, because second refers to this element. The indexes in matches rise, so the
        // location that is kept lies before the erased one and does not move.
        locations.erase(locations.begin() + matches[1]);
    }
}

// Compares the broadcast with the locations that share its imi and lie within SPLIT_WINDOW of it.
// True means that an equal locator is stored; known then points at it until the locators next
// change, and matches may be half filled and is not to be used. On false, matches holds the
// indexes, in rising order, of locations the broadcast could be a further part of.
bool LocationDataSourceEIT::Impl::searchLocations(ProgrammeEntry& entry, const UString& imi, const TvaDvbLocator& locator,
                                                  std::vector<unsigned>& matches, TvaDvbLocator*& known) {
    // Signed arithmetic: a window reaching before 1970 must not wrap.
    long long windowStart = static_cast<long long>(locator.startTime().cTime32()) - SPLIT_WINDOW;
    long long windowEnd = static_cast<long long>(locator.endTime().cTime32()) + SPLIT_WINDOW;
    for (unsigned i = 0; i < entry.locations.size(); ++i) {
        ProgrammeLocation& location = entry.locations[i];
        if (location.imi.compare(imi) != 0 || location.locators.empty()) continue;
        // For a broadcast from 10000 to 11800 and a window of W seconds, a location counts if it
        // starts before 11800 + W and ends after 10000 - W. One that just touches either limit is
        // out.
        if (static_cast<long long>(location.locators.front().startTime().cTime32()) >= windowEnd) continue;
        if (static_cast<long long>(location.locators.back().endTime().cTime32()) <= windowStart) continue;
        for (TvaDvbLocator& stored : location.locators) {
            if (stored == locator) {
                known = &stored;
                return true;
            }
        }
        // Without an imi nothing says that two broadcasts are parts of one showing, so they stay
        // separate locations however close they are.
        if (!imi.empty()) matches.push_back(i);
    }
    return false;
}

// Replaces the stored locator when the start or the duration differs, and tells whether it did.
// Locators that compare equal can still have different times, which is why these are tested apart.
bool LocationDataSourceEIT::Impl::takeNewTimes(ProgrammeEntry& entry, const UString& imi, TvaDvbLocator& known, const TvaDvbLocator& locator,
                                               const DateTime& expiry) {
    if (known.startTime() == locator.startTime() && known.duration() == locator.duration()) return false;
    known = locator;
    // known does not tell which location holds it, so the ones with this imi are sorted again: a
    // new start can change the order of the parts.
    for (ProgrammeLocation& location : entry.locations) {
        if (location.imi.compare(imi) == 0) location.sortLocators();
    }
    entry.extendExpiry(expiry);
    return true;
}

// Takes out stored copies of the event that the window search did not reach, so that a broadcast
// moved by more than the window is not listed at both its old and its new time. Returns whether
// anything was removed, in which case earlier location indexes are void.
bool LocationDataSourceEIT::Impl::forgetMovedBroadcast(ProgrammeEntry& entry, const UString& imi, const TvaDvbLocator& locator) {
    // Only a broadcast named by its event id can be recognised at another time.
    if (locator.eventId() == 0) return false;
    bool forgotten = false;
    // Both loops run from the end, so an erase shifts only elements that were already visited. A
    // location left without locators is erased too.
    for (size_t i = entry.locations.size(); i-- > 0;) {
        ProgrammeLocation& location = entry.locations[i];
        if (location.imi.compare(imi) != 0) continue;
        std::vector<TvaDvbLocator>& locators = location.locators;
        for (size_t l = locators.size(); l-- > 0;) {
            if (locators[l].eventId() == 0 || !(locators[l] == locator)) continue;
            locators.erase(locators.begin() + static_cast<long>(l));
            forgotten = true;
        }
        if (locators.empty()) entry.locations.erase(entry.locations.begin() + static_cast<long>(i));
    }
    return forgotten;
}

// Ties the programme to a series and makes the series entry when it is first seen. As for
// programmes, an authority in the CRID goes before the default, and with neither the link is
// dropped. madeNow says that the programme entry was created for this same event.
void LocationDataSourceEIT::Impl::linkSeries(AuthorityEntry* authority, const ProgrammeEntry& programme, bool madeNow,
                                             const UString& seriesCrid) {
    const char* path = seriesCrid.charArray();
    AuthorityEntry* own = authorityInCrid(seriesCrid.charArray(), &path);
    if (own != nullptr) authority = own;
    if (authority == nullptr) return;
    unsigned pathLength = static_cast<unsigned>(std::strlen(path));
    int hash = cridHash(path, authority->hash());
    SeriesEntry* series = seriesTable.find(hash, *authority, path, pathLength);
    if (series == nullptr) series = seriesTable.add(std::unique_ptr<SeriesEntry>(new SeriesEntry(*authority, path, pathLength)));
    // Cleared on each link, also for a programme the series may already know, so a booked series
    // can be put forward for resolution again.
    series->resolutionRequested = false;
    if (madeNow) {
        series->addMade(programme);
    } else {
        series->add(programme);
    }
}

// ---- SDT intake ----

void LocationDataSourceEIT::Impl::sdtIntake(const SDT& sdt) {
    // Held for the whole walk; processRecord takes the data lock beneath it, in the agreed order.
    ZidadMutexLock pending(pendingLock);
    int lastServiceId = -1;
    UString authority;
    bool haveAuthority = false;
    // Runs from the end because handled locators are erased on the way, which leaves the lower
    // indexes valid.
    for (size_t i = pendingLocators.size(); i-- > 0;) {
        TvaDvbLocator locator = pendingLocators[i];
        if (locator.transportStreamId() != static_cast<int>(sdt.transportStreamId()) ||
            locator.originalNetworkId() != static_cast<int>(sdt.originalNetworkId()))
            continue;
        // The SDT is searched again only when the service changes, since the events of one section
        // were queued side by side. The starting value -1 equals no service id, so the first
        // locator always triggers a search.
        if (locator.serviceId() != lastServiceId) {
            lastServiceId = locator.serviceId();
            haveAuthority = false;
            SDTSubtableConstIterator service = sdt.find(static_cast<unsigned>(locator.serviceId()));
            if (service != sdt.end()) {
                Descriptor d = service.descriptor(DefaultAuthorityDescriptor::TAG);
                if (!d.isNull() && d.length() > 2) {
                    authority = DefaultAuthorityDescriptor(d).value();
                    haveAuthority = true;
                }
            }
        }
        if (haveAuthority && eitCache != nullptr) {
            EITEventRecord record;
            if (eitCache->queryScheduleForId(static_cast<unsigned>(locator.originalNetworkId()), static_cast<unsigned>(locator.transportStreamId()),
                                             static_cast<unsigned>(locator.serviceId()), static_cast<unsigned>(locator.eventId()), record)) {
                processRecord(record, authority, static_cast<unsigned>(locator.originalNetworkId()),
                              static_cast<unsigned>(locator.transportStreamId()), static_cast<unsigned>(locator.serviceId()));
            }
        }
        // The locator goes whether or not an authority and a cached record were found: it gets one
        // try, with the first SDT of its transport stream.
        pendingLocators.erase(pendingLocators.begin() + static_cast<long>(i));
    }
}

// ---- Resolution ----

bool LocationDataSourceEIT::Impl::startPhase() {
    // The lock comes first, so the flags are set by the thread that now holds the tables, and an
    // abort request left from an earlier phase is cleared. The lock is still held on return;
    // endPhase gives it back.
    dataLock.lock();
    inResolutionPhase.store(true);
    abortRequested.store(false);
    return true;
}

bool LocationDataSourceEIT::Impl::endPhase() {
    // Without a phase there is no lock to give back.
    if (!inResolutionPhase.load()) return true;
    // Cleared before the unlock, so that intake does not ask a finished phase to abort. The result
    // arrays go as well: what resolve handed out is valid only up to this point.
    inResolutionPhase.store(false);
    resultArrays.clear();
    dataLock.unlock();
    return true;
}

// The array belongs to this object and the caller gets a plain pointer. It stays good while more
// results are added, because the container holds smart pointers and not the arrays themselves.
ArrayOfUString* LocationDataSourceEIT::Impl::newResult() {
    resultArrays.emplace_back(new ArrayOfUString());
    return resultArrays.back().get();
}

bool LocationDataSourceEIT::Impl::splitCrid(const char* crid, const char*& authority, unsigned& authorityLength, const char*& path,
                                            unsigned& pathLength, const char** imi) {
    if (std::strlen(crid) < CRID_PREFIX_LENGTH) return false;
    authority = crid + CRID_PREFIX_LENGTH;
    const char* slash = std::strchr(authority, '/');
    if (slash == nullptr) return false;
    authorityLength = static_cast<unsigned>(slash - authority);
    path = slash;
    const char* hash = std::strchr(slash, '#');
    pathLength = static_cast<unsigned>(hash != nullptr ? hash - slash : std::strlen(slash));
    if (imi != nullptr) *imi = hash != nullptr ? hash + 1 : "";
    return true;
}

// The common lookup for both tables. Unlike getAuthority it does not add an unknown authority, so
// asking for a foreign CRID leaves the tables unchanged.
template <class Entry>
Entry* LocationDataSourceEIT::Impl::findEntry(const CridBucketTable<Entry>& table, const char* crid) const {
    const char *authorityName, *path;
    unsigned authorityLength, pathLength;
    if (!splitCrid(crid, authorityName, authorityLength, path, pathLength, nullptr)) return nullptr;
    // cridHash is given no length, so the path is copied without its '#' part first: for "/X1#7"
    // the entry is stored under the hash of "/X1".
    std::string pathText(path, pathLength);
    AuthorityEntry* authority = authorities.lookup(cridHash(std::string(authorityName, authorityLength).c_str(), 0), authorityName, authorityLength);
    if (authority == nullptr) return nullptr;
    return table.find(cridHash(pathText.c_str(), authority->hash()), *authority, path, pathLength);
}

ProgrammeEntry* LocationDataSourceEIT::Impl::findProgramme(const char* crid) { return findEntry(programmeTable, crid); }

SeriesEntry* LocationDataSourceEIT::Impl::findSeries(const char* crid) { return findEntry(seriesTable, crid); }

bool LocationDataSourceEIT::Impl::resolve(const char* crid, AnyLocationDataSource::ResolutionType& type, LocationStatus& status,
                                          bool& located, LocationAcquire& acquire, ArrayOfUString** results) {
    // Refused outside a phase, because it is the phase that holds the data lock guarding the
    // tables. *results is left untouched in this case, but is null after the later failures.
    if (crid == nullptr || results == nullptr || !inResolutionPhase.load()) return false;
    std::string own = ownProgrammePrefix();
    if (std::strncmp(crid, own.c_str(), own.size()) == 0) {
        // The receiver's own CRIDs carry their locator.
        ArrayOfUString* out = newResult();
        // The rest of the text is the URL that was appended when the CRID was made. The tables are
        // not asked, so this works even after the programme has expired from them.
        out->push_back(UString(crid + own.size()));
        type = AnyLocationDataSource::RESOLUTION_PROGRAMME;
        status = 0;
        located = true;
        acquire = 1;
        *results = out;
        return true;
    }
    *results = nullptr;
    const char *authorityName, *path, *imi;
    unsigned authorityLength, pathLength;
    if (!splitCrid(crid, authorityName, authorityLength, path, pathLength, &imi)) return false;
    // Series are tried first, so a CRID present in both tables resolves as a group.
    if (const SeriesEntry* series = findSeries(crid)) {
        ArrayOfUString* out = newResult();
        for (const ProgrammeRef& ref : series->programmes()) {
            // Members missing from the programme table are left out; a series left with none still
            // returns true, with an empty list.
            if (programmeTable.find(ref.hash, *ref.authority, ref.path.charArray(), ref.path.byteLength()) == nullptr) continue;
            UString child(crid_prefix);
            child.append(ref.authority->name());
            child.append(ref.path);
            out->push_back(child);
        }
        type = AnyLocationDataSource::RESOLUTION_GROUP;
        status = 0;
        located = true;
        acquire = 0;
        *results = out;
        return true;
    }
    if (const ProgrammeEntry* programme = findProgramme(crid)) {
        ArrayOfUString* out = newResult();
        for (const ProgrammeLocation& location : programme->locations) {
            // A CRID ending in "#7" gets only the locations with the imi "7"; one without an imi
            // gets them all.
            if (*imi != '\0' && location.imi.compare(imi) != 0) continue;
            if (location.locators.empty()) continue;
            // A location without an imi holds a single locator, since no further part is ever
            // joined to it, so the front one is the whole location.
            if (location.imi.empty()) {
                out->push_back(location.locators.front().asURL());
                continue;
            }
            // A location with an imi becomes one text that lists its parts in order: with the imi
            // "7" and two parts it reads "#7,", the first URL, "," and the second URL.
            UString text("#");
            text.append(location.imi);
            for (const TvaDvbLocator& locator : location.locators) {
                text.append(",");
                text.append(locator.asURL());
            }
            out->push_back(text);
        }
        type = AnyLocationDataSource::RESOLUTION_PROGRAMME;
        status = 0;
        located = true;
        acquire = 1;
        *results = out;
        return true;
    }
    return false;
}

// ---- House-keeping ----

void LocationDataSourceEIT::Impl::houseKeeping(AnyBookingSystem* bookingSystem) {
    // Taken directly and not through lockForIntake: house-keeping waits for a running phase and
    // does not ask it to abort. The lock is still held during the calls to the booking system
    // below.
    ZidadMutexLock lock(dataLock);
    DateTime now = timeKeeper != nullptr ? timeKeeper->getUTC(false) : DateTime();
    // Expired entries are collected first and removed after the walk, so the table does not change
    // while forEach goes over it.
    std::vector<const ProgrammeEntry*> gone;
    programmeTable.forEach([&](const ProgrammeEntry& p) {
        if (p.expired(now)) gone.push_back(&p);
    });
    for (const ProgrammeEntry* p : gone) programmeTable.remove(p);
    std::vector<const SeriesEntry*> emptied;
    // Has to follow the removal of programmes: a series drops a reference when its lookup fails,
    // so in the other order it would keep those to programmes that have just expired until the
    // next pass.
    seriesTable.forEach([&](SeriesEntry& series) {
        series.removeIf([&](const ProgrammeRef& ref) {
            return programmeTable.find(ref.hash, *ref.authority, ref.path.charArray(), ref.path.byteLength()) == nullptr;
        });
        if (series.expired()) emptied.push_back(&series);
    });
    for (const SeriesEntry* s : emptied) seriesTable.remove(s);

    // With a resolution already scheduled no entry is marked, so its news is still there to be
    // seen on a later pass.
    if (bookingSystem == nullptr || bookingSystem->isLocationResolutionScheduled()) return;
    ArrayOfBookingInfo infos;
    bookingSystem->getVisibleBookingInfo(infos, true);
    for (const BookingInfo& info : infos) {
        // A repeating booking is looked up as a series, any other as a programme. The casts give
        // both results the common base type that the conditional needs.
        CridEntry* entry = info.repeating ? static_cast<CridEntry*>(findSeries(info.crid.charArray()))
                                          : static_cast<CridEntry*>(findProgramme(info.crid.charArray()));
        // The flag stays set until intake brings news for the entry, which keeps house-keeping
        // from asking for the same resolution on every pass.
        if (entry == nullptr || entry->hash() <= 0 || entry->resolutionRequested) continue;
        // One request per pass is enough, since the call names no CRID. Only the entry that caused
        // it is marked; other entries with news are left for later passes.
        bookingSystem->scheduleLocationResolution();
        entry->resolutionRequested = true;
        return;
    }
}

// ---- Diagnostics ----

std::string LocationDataSourceEIT::Impl::describe() {
    ZidadMutexLock lock(dataLock);
    std::vector<std::string> lines;
    programmeTable.forEach([&](const ProgrammeEntry& p) {
        std::ostringstream line;
        line << "P " << p.hash() << ' ' << p.authority().name().charArray() << ' ' << p.path().charArray() << ' ' << p.expiry().cTime32();
        for (const ProgrammeLocation& location : p.locations) {
            // The locations go into the same string as their programme, so the sort below cannot
            // separate them. A "-" stands for an empty imi.
            line << "\n  L " << (location.imi.empty() ? "-" : location.imi.charArray());
            for (const TvaDvbLocator& locator : location.locators) line << ' ' << locator.asURL().charArray();
        }
        lines.push_back(line.str());
    });
    seriesTable.forEach([&](const SeriesEntry& s) {
        std::ostringstream line;
        line << "S " << s.hash() << ' ' << s.authority().name().charArray() << ' ' << s.path().charArray() << ':';
        for (const ProgrammeRef& ref : s.programmes()) line << ' ' << ref.hash;
        lines.push_back(line.str());
    });
    // Whole lines are compared as text, which makes the output independent of bucket order. Hashes
    // are therefore ordered by their digits: "P 10" comes before "P 9".
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

unsigned LocationDataSourceEIT::Impl::pendingCount() {
    ZidadMutexLock lock(pendingLock);
    return static_cast<unsigned>(pendingLocators.size());
}

unsigned LocationDataSourceEIT::Impl::authorityCapacity() {
    // Waits while a resolution phase is open, as describe does; pendingCount needs only the
    // pending lock.
    ZidadMutexLock lock(dataLock);
    return authorities.capacity();
}
