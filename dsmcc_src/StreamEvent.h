// dsmcc::StreamEvent: one event a stream event object names: its name and event id.
#ifndef DSMCC_SRC_STREAMEVENT_H
#define DSMCC_SRC_STREAMEVENT_H

#include <string>
#include <vector>

namespace dsmcc {

class StreamEvent {
public:
    StreamEvent(const std::string& name, unsigned eventId) : m_name(name), m_eventId(eventId) {}
    const std::string& name() const { return m_name; }
    unsigned eventId() const { return m_eventId; }

private:
    std::string m_name;
    unsigned m_eventId;
};

typedef std::vector<StreamEvent> VectorOfStreamEvent;

}  // namespace dsmcc

#endif
