// dsmcc::StreamEventSet: the event filters of a dispatcher: name and id pairs in insertion order,
// no two sharing a name or an id.
#ifndef SLX_DSMCC_STREAMEVENTSET_H
#define SLX_DSMCC_STREAMEVENTSET_H

#include "dsmcc_src/StreamEvent.h"

#include <string>
#include <vector>

namespace dsmcc {

class StreamEventSet {
public:
    // The entry afterwards equal to the event: the existing one, or a copy appended when no entry
    // shares its name or id; null when one shares either but not both.
    const StreamEvent* add(const StreamEvent& event) {
        if (const StreamEvent* similar = findSimilar(event)) return *similar == event ? similar : nullptr;
        m_events.push_back(event);
        return &m_events.back();
    }
    bool remove(const std::string& name) {
        for (auto it = m_events.begin(); it != m_events.end(); ++it) {
            if (it->name() == name) {
                m_events.erase(it);
                return true;
            }
        }
        return false;
    }
    const StreamEvent* find(const std::string& name) const {
        for (const StreamEvent& e : m_events)
            if (e.name() == name) return &e;
        return nullptr;
    }
    const StreamEvent* find(unsigned id) const {
        for (const StreamEvent& e : m_events)
            if (e.eventId() == id) return &e;
        return nullptr;
    }
    const StreamEvent* findSimilar(const StreamEvent& event) const {
        for (const StreamEvent& e : m_events)
            if (e.eventId() == event.eventId() || e.name() == event.name()) return &e;
        return nullptr;
    }
    void clear() { m_events.clear(); }
    unsigned size() const { return unsigned(m_events.size()); }

private:
    std::vector<StreamEvent> m_events;
};

}  // namespace dsmcc

#endif
