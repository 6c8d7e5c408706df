/*
 * Returns a change slot to its free state and keeps the message text as an owned copy.
 */
#include "slx/scan/NetworkChange.h"

void NetworkChange::clear() {
    m_changeType = messageOnly;
    m_scanTime = DateTime();
    m_engineeringStartTime = DateTime();
    m_cellId = 0;
    m_messageId = 0;
    m_networkId = 0;
    m_changeId = -1;
    m_version = 0;
    m_invariantPresent = false;
    m_invariantTSID = 0;
    m_invariantONID = 0;
    m_message.clear();
    m_languagePriority = NO_LANGUAGE_PRIORITY;
}

// Non-null bytes of length 0 still count as a message, because the terminator alone makes the
// vector non-empty.
void NetworkChange::setMessage(const unsigned char* bytes, unsigned length) {
    m_message.clear();
    if (bytes == nullptr) return;
    m_message.assign(bytes, bytes + length);
    m_message.push_back(0);
}
