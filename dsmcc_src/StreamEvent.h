// dsmcc::StreamEvent: one event a stream event object names: its name and event id. Valid when
// the name is not empty and the id lies in 1 to 0x3FFF (the ids a stream event section can carry
// in its table id extension); equal when name and id are.
#ifndef DSMCC_SRC_STREAMEVENT_H
#define DSMCC_SRC_STREAMEVENT_H

#include <string>
#include <vector>

namespace dsmcc {

class StreamEvent {
public:
    StreamEvent() : m_eventId(0) {}
    StreamEvent(const std::string& name, unsigned eventId) : m_name(name), m_eventId(eventId) {}
    const std::string& name() const { return m_name; }
    unsigned eventId() const { return m_eventId; }
    bool isValid() const { return !m_name.empty() && m_eventId > 0 && m_eventId < 0x4000; }
    bool operator==(const StreamEvent& other) const { return m_eventId == other.m_eventId && m_name == other.m_name; }
    bool operator!=(const StreamEvent& other) const { return !(*this == other); }

private:
    std::string m_name;
    unsigned m_eventId;
};

typedef std::vector<StreamEvent> VectorOfStreamEvent;

}  // namespace dsmcc

#endif
