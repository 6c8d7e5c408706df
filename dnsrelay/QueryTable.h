// The relay's table of outstanding queries: 256 entries in one fixed array, nothing allocated.
//
// An entry remembers who asked (the client's query id, address and port), which name server the
// query went to, the query id the relay gave it there, and when it was made or last used. The
// relay's own id keeps two clients that happen to use the same id apart: each forwarded query has
// an id no other entry holds, and the reply is matched on it alone.
#ifndef DNSRELAY_QUERYTABLE_H
#define DNSRELAY_QUERYTABLE_H

#include "dnsrelay/QueryIdSource.h"

#include <cstdint>

class QueryTable {
public:
    static constexpr int kEntries = 256;
    // An entry expires once its time differs from the clock by more than this, either way.
    static constexpr int64_t kLifetimeSeconds = 15;

    struct Entry {
        uint16_t clientId;       // the first two bytes of the query, as received
        uint16_t relayId;        // the first two bytes of the query as forwarded
        uint32_t clientAddress;  // network byte order, as received
        uint32_t serverAddress;  // network byte order: where the query went
        uint16_t clientPort;     // network byte order, as received
        uint8_t used;
        int64_t time;            // seconds since 1970 when made or last used
    };

    enum class Recorded { New, Repeated, Full };

    QueryTable();

    // Marks every entry free.
    void clear();

    // Frees every used entry whose time differs from now by more than the lifetime. Each look-up
    // below also treats such an entry as free, so that the clock each query or reply is taken at
    // counts.
    void expire(int64_t now);

    // Records a query: a used entry with the same client id, address and port only has its time
    // set (Repeated); else the first free entry is filled (New, *entry set; its relay id and
    // server are the caller's to fill); with none free the query finds the table Full.
    Recorded record(uint16_t clientId, uint32_t clientAddress, uint16_t clientPort, int64_t now, Entry** entry);

    // The used entry holding the relay id, or null.
    Entry* findRelayId(uint16_t relayId, int64_t now);

    // Gives a new entry a relay id from the source that no other used entry holds.
    void assignRelayId(Entry* entry, QueryIdSource& ids);

    // Frees an entry.
    static void release(Entry* entry) { entry->used = 0; }

private:
    // Frees the entry when it has expired; true when it is free.
    static bool freeWhenExpired(Entry* entry, int64_t now);

    Entry m_entries[kEntries];
};

#endif
