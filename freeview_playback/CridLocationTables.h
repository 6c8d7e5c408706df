// The CRID location tables of the location data source: the programmes (by programme CRID) with
// the broadcasts where they are shown, grouped by instance metadata identifier (IMI), and the
// series (by series CRID) with the programmes seen with them. Nothing here is persistent and
// nothing locks: the data source guards the tables with its data lock.
//
// An entry is keyed by cridHash(path, authority hash). The hash picks the bucket of a table of a
// fixed number of buckets; within the bucket an entry is the one of the same authority entry
// and the same path once case-folded, so two CRIDs whose hashes collide stay two entries. The
// texts kept are those first received.
#ifndef FREEVIEW_PLAYBACK_CRIDLOCATIONTABLES_H
#define FREEVIEW_PLAYBACK_CRIDLOCATIONTABLES_H

#include "booking_system/TvaDvbLocator.h"
#include "freeview_playback/AuthorityTable.h"
#include "freeview_playback/CridHash.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

// The broadcasts of one programme that belong together: one IMI (empty when the CRID had none,
// compared exactly) and its locators in start order; more than one is a programme split into
// parts.
struct ProgrammeLocation {
    UString imi;
    std::vector<TvaDvbLocator> locators;

    // Orders the locators by start time, earliest first (equal starts keep their order).
    void sortLocators();
};

// What a programme and a series entry share: the hash, the authority (never removed, so the
// pointer stays good) and the path from its "/", without "#" and IMI.
class CridEntry {
public:
    CridEntry(const AuthorityEntry& authority, const char* path, unsigned pathLength);
    int hash() const { return m_hash; }
    int authorityHash() const { return m_authority->hash(); }
    const AuthorityEntry& authority() const { return *m_authority; }
    const UString& path() const { return m_path; }
    // The same authority entry and the same path once case-folded.
    bool names(const AuthorityEntry& authority, const char* path, unsigned pathLength) const;

    // Set by house-keeping when it asked for a resolution on this entry's account; cleared
    // whenever the entry learns something new.
    bool resolutionRequested = false;

private:
    int m_hash;
    const AuthorityEntry* m_authority;
    UString m_path;
};

class ProgrammeEntry : public CridEntry {
public:
    enum : unsigned { RESERVED_LOCATIONS = 4 };
    ProgrammeEntry(const AuthorityEntry& authority, const char* path, unsigned pathLength, const DateTime& expiry);
    const DateTime& expiry() const { return m_expiry; }
    bool expired(const DateTime& now) const { return m_expiry < now; }
    // A broadcast that moved later keeps its programme until two hours after its new end.
    void extendExpiry(const DateTime& expiry) {
        if (m_expiry < expiry) m_expiry = expiry;
    }

    std::vector<ProgrammeLocation> locations;

private:
    DateTime m_expiry;
};

// A series' reference to one of its programmes: enough to find the programme entry again (or
// learn that it has gone).
struct ProgrammeRef {
    int hash;
    const AuthorityEntry* authority;
    UString path;
};

class SeriesEntry : public CridEntry {
public:
    SeriesEntry(const AuthorityEntry& authority, const char* path, unsigned pathLength);
    // The series has no programme left.
    bool expired() const { return m_programmes.empty(); }
    bool holds(const ProgrammeEntry& programme) const;
    // Adds the programme unless the series holds it; true when added.
    bool add(const ProgrammeEntry& programme);
    // Adds a programme entry just made: no series held it before, so only a second link from the
    // same event (its series named twice) can find it, as the series' last programme.
    void addMade(const ProgrammeEntry& programme);
    // Removes the programmes for which gone(ref) is true; the others keep their order.
    template <class Gone>
    void removeIf(Gone gone) {
        auto end = std::remove_if(m_programmes.begin(), m_programmes.end(), gone);
        if (end == m_programmes.end()) return;
        m_programmes.erase(end, m_programmes.end());
        reindex();
    }
    // Each at most once, in the order first seen.
    const std::vector<ProgrammeRef>& programmes() const { return m_programmes; }

private:
    bool sameProgramme(const ProgrammeRef& ref, const ProgrammeEntry& programme) const;
    void append(const ProgrammeEntry& programme);
    void reindex();

    std::vector<ProgrammeRef> m_programmes;
    // The positions in m_programmes by hash: every repeat of an event asks whether its series
    // holds its programme, and a long series would otherwise be read whole each time.
    std::unordered_multimap<int, unsigned> m_byHash;
};

// A fixed number of buckets of entries; a key's bucket is |key| mod the bucket count. A bucket
// keeps each entry's hash beside it, so that a search reads the entries of its own hash only.
template <class Entry>
class CridBucketTable {
public:
    explicit CridBucketTable(unsigned buckets) : m_buckets(buckets) {}

    Entry* find(int hash, const AuthorityEntry& authority, const char* path, unsigned pathLength) const {
        for (const Slot& slot : bucket(hash)) {
            if (slot.hash == hash && slot.entry->names(authority, path, pathLength)) return slot.entry.get();
        }
        return nullptr;
    }
    Entry* add(std::unique_ptr<Entry> entry) {
        Entry* added = entry.get();
        const int hash = added->hash();
        m_buckets[crids::bucketOf(hash, bucketCount())].push_back(Slot{hash, std::move(entry)});
        ++m_size;
        return added;
    }
    // Removes that entry (not merely the first of its hash).
    void remove(const Entry* entry) {
        std::vector<Slot>& b = m_buckets[crids::bucketOf(entry->hash(), bucketCount())];
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (it->entry.get() == entry) {
                b.erase(it);
                --m_size;
                return;
            }
        }
    }
    template <class F>
    void forEach(F f) const {
        for (const auto& b : m_buckets) {
            for (const Slot& slot : b) f(static_cast<const Entry&>(*slot.entry));
        }
    }
    template <class F>
    void forEach(F f) {
        for (auto& b : m_buckets) {
            for (Slot& slot : b) f(*slot.entry);
        }
    }
    unsigned bucketCount() const { return static_cast<unsigned>(m_buckets.size()); }
    unsigned size() const { return m_size; }

private:
    struct Slot {
        int hash;
        std::unique_ptr<Entry> entry;
    };

    const std::vector<Slot>& bucket(int hash) const { return m_buckets[crids::bucketOf(hash, bucketCount())]; }

    std::vector<std::vector<Slot>> m_buckets;
    unsigned m_size = 0;
};

#endif
