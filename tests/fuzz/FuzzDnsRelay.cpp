#include "tests/fuzz/FuzzTargets.h"

#include "dnsrelay/DnsRelay.h"

#include <arpa/inet.h>
#include <cstring>

// Input: a query as a client sends it (its length in the first two bytes), then a datagram
// arriving on the query's socket; the byte after the length chooses where that datagram comes
// from and which id the query went out under. The query's question and the reply check are the
// relay's own; then the rest of the input, four bytes at a time, records and frees queries of a
// few clients in one table at moving times (the per-client bound, expiry, repeats).
unsigned fuzzDnsRelay(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    size_t queryLength = static_cast<size_t>(data[0]) << 8 | data[1];
    uint8_t choice = data[2];
    const uint8_t* query = data + 3;
    size_t left = size - 3;
    if (queryLength > left) queryLength = left;
    const uint8_t* reply = query + queryLength;
    size_t replyLength = left - queryLength;

    static QueryTable table;
    table.clear();
    const uint32_t server = htonl(0x7F000002);
    unsigned h = 0;
    DnsQuestion question;
    if (DnsRelay::isQuery(query, queryLength, &question)) {
        h = question.length;
        QueryTable::Entry* entry = nullptr;
        uint16_t clientId;
        memcpy(&clientId, query, sizeof clientId);
        if (table.record(clientId, htonl(0x7F000001), htons(40000), 0, &entry) == QueryTable::Recorded::New) {
            entry->question = question;
            // The relay's id: the reply's own (a correct guess) or another.
            entry->relayId = replyLength >= 2 && (choice & 1) != 0 ? static_cast<uint16_t>(reply[0] | reply[1] << 8)
                                                                     : static_cast<uint16_t>(choice * 257u);
            entry->serverAddress = server;
            sockaddr_in sender = {};
            sender.sin_family = AF_INET;
            sender.sin_addr.s_addr = (choice & 2) != 0 ? server : htonl(0x7F000003);
            sender.sin_port = htons((choice & 4) != 0 ? 53 : 5353);
            if (DnsRelay::isReplyTo(*entry, sender, reply, replyLength)) {
                // Taken only from the server's port 53, under the query's id, with its question.
                DnsQuestion replied;
                if ((choice & 6) != 6 || !replied.read(reply, replyLength) || !(replied == question)) __builtin_trap();
                h = h * 31u + 1u;
            }
        }
    }
    int64_t now = 0;
    for (size_t at = 3; at + 4 <= size; at += 4) {
        uint16_t clientId = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
        uint16_t port = static_cast<uint16_t>(data[at + 2] & 7);
        now += data[at + 3] & 7;
        QueryTable::Entry* entry = nullptr;
        QueryTable::Recorded recorded = table.record(clientId, htonl(0x7F000001), port, now, &entry);
        h = h * 31u + static_cast<unsigned>(recorded);
        if (recorded == QueryTable::Recorded::New && (data[at + 3] & 0x80) != 0) QueryTable::release(entry);
        if ((data[at + 3] & 0x40) != 0) table.expire(now);
    }
    // No client ever holds more than its share.
    for (uint16_t port = 0; port < 8; ++port) {
        int held = 0;
        for (int i = 0; i < QueryTable::kEntries; ++i) {
            const QueryTable::Entry& entry = table.entries()[i];
            held += entry.used && entry.clientPort == port ? 1 : 0;
        }
        if (held > QueryTable::kPerClient) __builtin_trap();
    }
    return h;
}
