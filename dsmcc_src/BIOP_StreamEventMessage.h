// BIOP_StreamEventMessage: a stream event object read from a module: the event names of its object
// info, the program-use and event-use taps of its body, and the event ids, given to the names in
// order. A name is its bytes less one trailing zero; a name of length 0 is dropped with its id.
// Each entry keeps the version of the last event that arrived for it (255: none yet).
#ifndef DSMCC_SRC_BIOP_STREAMEVENTMESSAGE_H
#define DSMCC_SRC_BIOP_STREAMEVENTMESSAGE_H

#include "dsmcc_src/BIOP_Message_Header.h"
#include "dsmcc_src/StreamEvent.h"

#include <string>
#include <vector>

class DSMCC_Visitor;

class BIOP_StreamEventMessage : public Generic_Packet {
public:
    struct BiopStreamEventEntry {
        std::string name;
        unsigned eventId;
        unsigned lastVersion;
    };

    explicit BIOP_StreamEventMessage(AnyBiopHeaderContextParser* parser = nullptr) : m_header(parser) {}

    // Parses the message at bytes (length bytes there); every name, tap and id must lie within the
    // object info, the body and the bytes.
    virtual bool LoadsFromStream(const unsigned char* bytes, unsigned length);
    bool IsProgramUse() const { return m_programUse; }
    unsigned GetProgramUseAssocTag() const { return m_programUseTag; }
    bool IsEventUse() const { return m_eventUse; }
    unsigned GetEventUseAssocTag() const { return m_eventUseTag; }
    bool Accept(DSMCC_Visitor& visitor);

    // The name of the event with that id; null when none.
    const char* eventName(unsigned eventId) const;
    // Clears events and appends one per entry, in order.
    void getEvents(dsmcc::VectorOfStreamEvent& events) const;
    // The names joined by ",".
    void getEvents(std::string& names) const;
    // Stores the version in the entry with that id; false when no entry has it.
    bool streamEventArrived(unsigned eventId, unsigned version);
    // Sets the last version of the entries of that name (of all for null) back to 255.
    void resetVersions(const char* name);

    const std::vector<BiopStreamEventEntry>& entries() const { return m_entries; }
    const BIOP_Message_Header& header() const { return m_header; }

private:
    BIOP_Message_Header m_header;
    bool m_programUse = false;
    unsigned m_programUseTag = 0;
    bool m_eventUse = false;
    unsigned m_eventUseTag = 0;
    std::vector<BiopStreamEventEntry> m_entries;
};

#endif
