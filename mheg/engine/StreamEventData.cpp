/*
 * Holds private copies of an event's name and a link's group name, and presents the name's bytes
 * as octet string event data.
 */
#include "mheg/engine/StreamEventData.h"

#include "mheg/engine/MhegAlloc.h"

#include <cstring>

void StreamEventData::clear() {
    // m_data is reset as well, because its bytes point into m_name and would dangle.
    delete[] m_name;
    delete[] m_groupName;
    m_name = m_groupName = nullptr;
    m_objectNumber = 0;
    m_data = EngineEventData();
}

bool StreamEventData::initialise(const char* name, const char* groupName, int objectNumber) {
    clear();
    if (name == nullptr || groupName == nullptr) return false;
    m_name = mhegCopyString(name);
    m_groupName = mhegCopyString(groupName);
    // One failed copy discards the other.
    if (m_name == nullptr || m_groupName == nullptr) {
        clear();
        return false;
    }
    m_objectNumber = objectNumber;
    m_data.type = EngineEventData::OCTET_STRING;
    m_data.length = unsigned(std::strlen(m_name));
    // The name's own bytes: the record owns them once.
    m_data.bytes = reinterpret_cast<unsigned char*>(m_name);
    return true;
}
