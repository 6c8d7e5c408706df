// StreamEventData: a DSM-CC stream event on its way from the link that received it back to that
// link: the event's name, the link's group name and object number (owned copies, engine
// allocator), and the event data the StreamEvent carries, an octet string holding the name.
#ifndef MHEG_ENGINE_STREAMEVENTDATA_H
#define MHEG_ENGINE_STREAMEVENTDATA_H

#include "mheg/engine/EventData.h"

class StreamEventData {
public:
    StreamEventData() = default;
    ~StreamEventData() { clear(); }
    // False, the record left empty, for a missing name or group name or a failed allocation.
    bool initialise(const char* name, const char* groupName, int objectNumber);
    const char* name() const { return m_name; }
    const char* groupName() const { return m_groupName; }
    int objectNumber() const { return m_objectNumber; }
    const EngineEventData& eventData() const { return m_data; }

private:
    StreamEventData(const StreamEventData&) = delete;
    StreamEventData& operator=(const StreamEventData&) = delete;
    void clear();

    char* m_name = nullptr;
    char* m_groupName = nullptr;
    int m_objectNumber = 0;
    EngineEventData m_data;
};

#endif
