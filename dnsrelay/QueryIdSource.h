// The query ids the relay gives the queries it forwards: random, from the kernel's generator, so
// that a sender who is not the name server cannot guess the id of a query in flight.
#ifndef DNSRELAY_QUERYIDSOURCE_H
#define DNSRELAY_QUERYIDSOURCE_H

#include <cstddef>
#include <cstdint>

class QueryIdSource {
public:
    QueryIdSource();

    // The next id (two bytes as they go on the wire).
    uint16_t next();

private:
    void refill();

    static constexpr size_t kPool = 64;
    uint16_t m_pool[kPool];
    size_t m_next;
    uint64_t m_fallback;  // state of the stand-in generator while the kernel's gives nothing
};

#endif
