// CachedTableEntry: what the SDT and NIT hubs keep of one table: the multiplex it was acquired
// on, a counted reference to it, whether the hub is validating it (a client asked for the next
// confirmation) and whether it was acquired since the hub last restarted (fresh). A table that is
// not fresh stays available to getters until a newer complete one replaces it.
#ifndef SLX_CACHEDTABLEENTRY_H
#define SLX_CACHEDTABLEENTRY_H

#include "slx/core/TransportStreamAddress.h"

template <class Pointer>
class CachedTableEntry {
public:
    CachedTableEntry() : m_validating(false), m_fresh(false) {}

    // Takes the address and a reference to the table, and marks the entry fresh.
    void set(const TransportStreamAddress& address, const Pointer& table) {
        m_address = address;
        m_table = table;
        m_fresh = true;
    }
    void expire() { m_fresh = false; }

    const TransportStreamAddress& address() const { return m_address; }
    const Pointer& table() const { return m_table; }
    bool isFresh() const { return m_fresh; }
    bool isValidating() const { return m_validating; }
    void setValidating(bool validating) { m_validating = validating; }

protected:
    // Ages the table's sections, only while fresh.
    void maintain(unsigned maxAge, unsigned now) {
        if (m_fresh && !m_table.isNull()) m_table->maintainTimestamps(maxAge, now);
    }
    // Fresh and every section arrived within maxAge.
    bool current(unsigned maxAge, unsigned now) const { return m_fresh && !m_table.isNull() && m_table->isCurrent(maxAge, now); }

private:
    TransportStreamAddress m_address;
    Pointer m_table;
    bool m_validating;
    bool m_fresh;
};

#endif
