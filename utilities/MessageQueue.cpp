#include "utilities/MessageQueue.h"

namespace {
// Word 0 of every queued entry; word 1 is the message.
const uintptr_t kMessageEntry = 1;
}

MessageQueue::~MessageQueue() {
    flush();
    ZIDAD_MessageQueueDestroy(m_handle);
    m_handle = nullptr;
}

bool MessageQueue::initialise(int capacity) {
    if (capacity < 0) return false;
    m_handle = ZIDAD_MessageQueueCreate(static_cast<unsigned>(capacity));
    return m_handle != nullptr;
}

bool MessageQueue::send(AnyMessage* m, bool blocking) {
    if (m == nullptr || m_handle == nullptr) return false;
    ZIDAD_Message entry = {{kMessageEntry, reinterpret_cast<uintptr_t>(m), 0}};
    return ZIDAD_MessageSend(m_handle, &entry, blocking ? -1 : 0) != 0;
}

AnyMessage* MessageQueue::receive(int timeoutMs) {
    ZIDAD_Message entry = {{0, 0, 0}};
    if (!ZIDAD_MessageGet(m_handle, &entry, timeoutMs)) return nullptr;
    return reinterpret_cast<AnyMessage*>(entry.word[1]);
}

unsigned MessageQueue::getLast(AnyMessage*& m) {
    ZIDAD_Message entry = {{0, 0, 0}};
    unsigned queued = ZIDAD_MessageGetLast(m_handle, &entry);
    m = queued != 0 ? reinterpret_cast<AnyMessage*>(entry.word[1]) : nullptr;
    return queued;
}

void MessageQueue::flush() {
    while (AnyMessage* m = receive(0)) delete m;
}
