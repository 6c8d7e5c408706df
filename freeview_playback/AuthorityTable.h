// AuthorityTable: the CRID authorities the location data source has met, an open-addressing
// table of entries probed one slot at a time from hash mod capacity. Full, it grows to
// capacity + capacity / 3 + 1 slots (10, 14, 19, 26, 35 ...). Entries are never removed and stay
// at their address across growth. Two authorities whose hashes collide are two entries: a
// look-up takes the entry with the hash whose name is the same once case-folded.
#ifndef FREEVIEW_PLAYBACK_AUTHORITYTABLE_H
#define FREEVIEW_PLAYBACK_AUTHORITYTABLE_H

#include "utilities/UString.h"

#include <memory>
#include <vector>

class AuthorityEntry {
public:
    // The name without "crid://" and without "/"; its hash is cridHash(name, 0).
    AuthorityEntry(const char* name, unsigned length);
    int hash() const { return m_hash; }
    const UString& name() const { return m_name; }
    // The name equals the bytes once case-folded.
    bool isNamed(const char* name, unsigned length) const;

private:
    int m_hash;
    UString m_name;
};

class AuthorityTable {
public:
    enum : unsigned { INITIAL_CAPACITY = 10 };

    AuthorityTable() = default;
    void initialise(unsigned capacity);

    // The entry with the hash and the (case-folded) name; null when none.
    AuthorityEntry* lookup(int hash, const char* name, unsigned length) const;
    // Stores the entry; false (entry dropped) when one of the same hash and name is present.
    bool insert(std::unique_ptr<AuthorityEntry> entry);

    unsigned capacity() const { return static_cast<unsigned>(m_slots.size()); }
    unsigned size() const { return m_count; }

private:
    void grow();
    void growInsert(std::vector<std::unique_ptr<AuthorityEntry>>& slots, std::unique_ptr<AuthorityEntry> entry);

    std::vector<std::unique_ptr<AuthorityEntry>> m_slots;
    unsigned m_count = 0;
};

#endif
