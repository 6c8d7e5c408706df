#include "dsmcc_src/BIOP_StreamEventMessage.h"

#include "dsmcc_src/DSMCC_Visitor.h"
#include "slx/core/BitReader.h"

namespace {
const unsigned BIOP_PROGRAM_USE = 0x0019;
const unsigned STR_EVENT_USE = 0x000C;
const unsigned STR_STATUS_AND_EVENT_USE = 0x000D;
}  // namespace

bool BIOP_StreamEventMessage::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    m_entries.clear();
    m_programUse = m_eventUse = false;
    m_programUseTag = m_eventUseTag = 0;
    if (!m_header.LoadsFromStream(bytes, length)) return false;
    BitReader message(bytes, m_header.GetMessageLength());

    // The names, from the object info: description, duration, audio, video and data first.
    message.seek(m_header.GetObjectInfoLengthOffset() + 2);
    BitReader info = message.getReaderWithLength(m_header.GetObjectInfoLength());
    info.skip(info.getUInt8());
    info.skip(8 + 3);
    unsigned names = info.getUInt16();
    if (message.error() || info.error()) return false;
    struct Named {
        std::string name;
        unsigned position;
    };
    std::vector<Named> named;
    for (unsigned i = 0; i < names; ++i) {
        unsigned nameLength = info.getUInt8();
        if (info.error() || !info.canRead(nameLength)) return false;
        if (nameLength > 0) {
            const char* text = reinterpret_cast<const char*>(info.current());
            named.push_back({std::string(text, nameLength - 1), i});
        }
        info.skip(nameLength);
    }

    message.seek(m_header.GetPayloadStart());
    BitReader body = message.getReaderWithLength(message.getUInt32());
    unsigned taps = body.getUInt8();
    for (unsigned i = 0; i < taps; ++i) {
        body.getUInt16();
        unsigned use = body.getUInt16();
        unsigned tag = body.getUInt16();
        body.getUInt8();  // selector_length
        if (use == BIOP_PROGRAM_USE) {
            m_programUse = true;
            m_programUseTag = tag;
        } else if (use == STR_EVENT_USE || use == STR_STATUS_AND_EVENT_USE) {
            m_eventUse = true;
            m_eventUseTag = tag;
        }
    }
    unsigned ids = body.getUInt8();
    if (message.error() || body.error() || !body.canRead(2 * ids)) return false;
    std::vector<unsigned> eventIds;
    for (unsigned i = 0; i < ids; ++i) eventIds.push_back(body.getUInt16());
    for (const Named& n : named) {
        if (n.position < eventIds.size()) m_entries.push_back({n.name, eventIds[n.position], 255});
    }
    setLoaded(true);
    return true;
}

bool BIOP_StreamEventMessage::Accept(DSMCC_Visitor& visitor) { return visitor.Visit(*this); }

const char* BIOP_StreamEventMessage::eventName(unsigned eventId) const {
    for (const BiopStreamEventEntry& e : m_entries) {
        if (e.eventId == eventId) return e.name.c_str();
    }
    return nullptr;
}

void BIOP_StreamEventMessage::getEvents(dsmcc::VectorOfStreamEvent& events) const {
    events.clear();
    for (const BiopStreamEventEntry& e : m_entries) events.push_back(dsmcc::StreamEvent(e.name, e.eventId));
}

void BIOP_StreamEventMessage::getEvents(std::string& names) const {
    names.clear();
    for (const BiopStreamEventEntry& e : m_entries) {
        if (!names.empty()) names += ',';
        names += e.name;
    }
}

bool BIOP_StreamEventMessage::streamEventArrived(unsigned eventId, unsigned version) {
    for (BiopStreamEventEntry& e : m_entries) {
        if (e.eventId == eventId) {
            e.lastVersion = version;
            return true;
        }
    }
    return false;
}

void BIOP_StreamEventMessage::resetVersions(const char* name) {
    for (BiopStreamEventEntry& e : m_entries) {
        if (name == nullptr || e.name == name) e.lastVersion = 255;
    }
}
