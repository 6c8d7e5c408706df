// The relay's table of outstanding queries: 256 entries in one fixed array, nothing allocated.
//
// An entry remembers who asked (the client's query id, address and port), the question asked,
// which name server the query went to, the socket it went out on (a port of its own) and the
// query id the relay gave it there, and when it was made or last used. The relay's own id keeps
// two clients that happen to use the same id apart: each forwarded query has an id no other entry
// holds. A client holds at most kPerClient entries: a further query of it takes the place of its
// oldest, so that one client's flood cannot fill the table for the others.
#ifndef DNSRELAY_QUERYTABLE_H
#define DNSRELAY_QUERYTABLE_H

#include "dnsrelay/DnsQuestion.h"
#include "dnsrelay/QueryIdSource.h"

#include <cstdint>

class QueryTable {
public:
    static constexpr int kEntries = 256;
    static constexpr int kPerClient = 32;
    // An entry expires once its time differs from the clock by more than this, either way.
    static constexpr int64_t kLifetimeSeconds = 15;

    struct Entry {
        uint16_t clientId;       // the first two bytes of the query, as received
        uint16_t relayId;        // the first two bytes of the query as forwarded
        uint32_t clientAddress;  // network byte order, as received
        uint32_t serverAddress;  // network byte order: where the query went
        uint16_t clientPort;     // network byte order, as received
        uint8_t used;
        int socket;              // the entry's own socket to the server; -1 when none
        int64_t time;            // seconds since 1970 when made or last used
        DnsQuestion question;
    };

    enum class Recorded { New, Repeated, Full };

    QueryTable();
    // Closes the entries' sockets.
    ~QueryTable();

    // Frees every entry.
    void clear();

    // Frees every used entry whose time differs from now by more than the lifetime. Each look-up
    // below also treats such an entry as free, so that the clock each query or reply is taken at
    // counts.
    void expire(int64_t now);

    // Records a query: a used entry with the same client id, address and port only has its time
    // set (Repeated); else a free entry is filled (New, *entry set; its question, relay id, socket
    // and server are the caller's to fill) - the client's oldest when it holds kPerClient
    // already; with none free the query finds the table Full.
    Recorded record(uint16_t clientId, uint32_t clientAddress, uint16_t clientPort, int64_t now, Entry** entry);

    // Gives a new entry a relay id from the source that no other used entry holds.
    void assignRelayId(Entry* entry, QueryIdSource& ids);

    // Frees an entry, closing its socket.
    static void release(Entry* entry);

    // The entries, for the relay's wait on their sockets.
    Entry* entries() { return m_entries; }

private:
    // Frees the entry when it has expired; true when it is free.
    static bool freeWhenExpired(Entry* entry, int64_t now);

    Entry m_entries[kEntries];
};

#endif
