// TableCache: the two lists of an SI hub's table cache. The published entries hold, per key
// (transport stream, network, bouquet or service), the newest table that has been complete at
// least once: clients and queries see them. The assembly entries hold, per key seen since the
// last restart, the table into which sections are being inserted. A new version is assembled in
// a new table while the old one stays published, and replaces it once complete; an unchanged
// table only has its sections' arrival times refreshed.
//
// Policy says what differs between the hubs (all static):
//   bool sameKey(const Entry&, const RawSection&)     the entry is the section's table's
//   bool keep(const Entry&, const RawSection&)        the assembly entry's table takes the section
//   void start(Entry&, address, const RawSection&)    a new table for the section, in the entry
//   Subtable* table(const Entry&)                     the entry's table
//   bool replaces(const Entry& published, const Entry& assembled)
//   void expire(Entry&)                               the entry is no longer fresh
//   void setValidating(Entry&, bool)
// The caller holds the hub's lock around every operation.
#ifndef SLX_TABLECACHE_H
#define SLX_TABLECACHE_H

#include "slx/core/TransportStreamAddress.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/Subtable.h"

#include <vector>

template <class Entry, class Policy>
class TableCache {
public:
    std::vector<Entry>& published() { return m_published; }
    const std::vector<Entry>& published() const { return m_published; }
    unsigned assemblyCount() const { return static_cast<unsigned>(m_assembly.size()); }

    // Inserts a section; updated tells whether a table was published or replaced. Returns the
    // published entry of the section's key (null when there is none yet); its validating flag is
    // cleared when a new table was started for the section.
    Entry* insertSection(const TransportStreamAddress& current, const RawSection& section, bool& updated) {
        updated = false;
        Entry* assembling = find(m_assembly, section);
        bool started = false;
        if (assembling == nullptr) {
            m_assembly.push_back(Entry());
            assembling = &m_assembly.back();
            started = true;
        } else if (!Policy::keep(*assembling, section)) {
            started = true;
        }
        if (started) Policy::start(*assembling, current, section);
        Subtable* table = Policy::table(*assembling);
        bool stored = table != nullptr && table->insert(section);
        Entry* published = find(m_published, section);
        if (stored && table->isComplete()) {
            if (published == nullptr) {
                m_published.push_back(*assembling);
                published = &m_published.back();
                updated = true;
            } else if (Policy::replaces(*published, *assembling)) {
                *published = *assembling;
                updated = true;
            }
        }
        if (published != nullptr && started) Policy::setValidating(*published, false);
        return published;
    }

    // Every published entry is no longer fresh; assembly starts afresh.
    void expire() {
        for (Entry& e : m_published) Policy::expire(e);
        m_assembly.clear();
    }
    void clear() {
        m_published.clear();
        m_assembly.clear();
    }

private:
    static Entry* find(std::vector<Entry>& entries, const RawSection& section) {
        for (Entry& e : entries) {
            if (Policy::sameKey(e, section)) return &e;
        }
        return nullptr;
    }

    std::vector<Entry> m_published;
    std::vector<Entry> m_assembly;
};

#endif
