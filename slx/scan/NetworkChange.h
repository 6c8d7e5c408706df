// NetworkChange: one change announced in a NIT's network change notify descriptor, as the network
// change manager keeps it in one of its slots; change id -1 marks a free slot.
#ifndef SLX_SCAN_NETWORKCHANGE_H
#define SLX_SCAN_NETWORKCHANGE_H

#include "slx/scan/NetworkChangeType.h"
#include "utilities/DateTime.h"

#include <vector>

class NetworkChange {
public:
    enum : unsigned { NO_LANGUAGE_PRIORITY = 255 };
    NetworkChange() { clear(); }

    void clear();

    NetworkChangeType changeType() const { return m_changeType; }
    void setChangeType(NetworkChangeType type) { m_changeType = type; }
    // The end of the change: its start plus its duration.
    DateTime scanTime() const { return m_scanTime; }
    void setScanTime(DateTime t) { m_scanTime = t; }
    // The start of the change.
    DateTime engineeringStartTime() const { return m_engineeringStartTime; }
    void setEngineeringStartTime(DateTime t) { m_engineeringStartTime = t; }
    int cellId() const { return m_cellId; }
    int messageId() const { return m_messageId; }
    void setMessageId(int id) { m_messageId = id; }
    int networkId() const { return m_networkId; }
    void setNetworkId(int networkId, int cellId) {
        m_networkId = networkId;
        m_cellId = cellId;
    }
    int changeId() const { return m_changeId; }
    void setChangeId(int id) { m_changeId = id; }
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }
    bool invariantPresent() const { return m_invariantPresent; }
    int invariantTSID() const { return m_invariantTSID; }
    int invariantONID() const { return m_invariantONID; }
    void setInvariant(bool present, int tsid, int onid) {
        m_invariantPresent = present;
        m_invariantTSID = tsid;
        m_invariantONID = onid;
    }
    // The message text as broadcast (DVB text), without the terminating zero; none: empty.
    const unsigned char* message() const { return m_message.empty() ? nullptr : m_message.data(); }
    unsigned messageLength() const { return m_message.empty() ? 0u : static_cast<unsigned>(m_message.size() - 1); }
    // Replaces the copy; no bytes: none.
    void setMessage(const unsigned char* bytes, unsigned length);
    bool hasMessage() const { return !m_message.empty(); }
    unsigned languagePriority() const { return m_languagePriority; }
    void setLanguagePriority(unsigned priority) { m_languagePriority = priority; }

private:
    NetworkChangeType m_changeType;
    DateTime m_scanTime;
    DateTime m_engineeringStartTime;
    int m_cellId;
    int m_messageId;
    int m_networkId;
    int m_changeId;
    int m_version;
    bool m_invariantPresent;
    int m_invariantTSID;
    int m_invariantONID;
    // Owned copy, zero-terminated.
    std::vector<unsigned char> m_message;
    unsigned m_languagePriority;
};

#endif
