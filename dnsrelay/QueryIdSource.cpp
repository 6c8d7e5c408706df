#include "dnsrelay/QueryIdSource.h"

#include <ctime>
#include <sys/random.h>
#include <unistd.h>

QueryIdSource::QueryIdSource() : m_pool(), m_next(kPool), m_fallback(0) {}

uint16_t QueryIdSource::next() {
    if (m_next >= kPool) refill();
    return m_pool[m_next++];
}

void QueryIdSource::refill() {
    m_next = 0;
    ssize_t got = getrandom(m_pool, sizeof m_pool, GRND_NONBLOCK);
    if (got == static_cast<ssize_t>(sizeof m_pool)) return;
    // Early in boot the kernel's pool may not be ready yet: a generator seeded from the clock and
    // the process id keeps the ids varying until it is.
    if (m_fallback == 0) {
        timespec now = {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        m_fallback = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
                     (static_cast<uint64_t>(getpid()) << 40) ^ 0x9E3779B97F4A7C15ull;
    }
    for (uint16_t& id : m_pool) {
        // xorshift64*
        m_fallback ^= m_fallback >> 12;
        m_fallback ^= m_fallback << 25;
        m_fallback ^= m_fallback >> 27;
        id = static_cast<uint16_t>((m_fallback * 0x2545F4914F6CDD1Dull) >> 48);
    }
}
