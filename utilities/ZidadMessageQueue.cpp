#include "utilities/ZidadMessageQueue.h"

bool ZidadMessageQueue::initialise(int capacity) {
    if (capacity < 0) return false;
    m_handle = ZIDAD_MessageQueueCreate(static_cast<unsigned>(capacity));
    return m_handle != nullptr;
}

void ZidadMessageQueue::terminate() {
    if (m_handle != nullptr) {
        ZIDAD_MessageQueueDestroy(m_handle);
        m_handle = nullptr;
    }
}

bool ZidadMessageQueue::send(const ZIDAD_Message& message) { return sendTimeout(message, -1); }

bool ZidadMessageQueue::sendTimeout(const ZIDAD_Message& message, int timeoutMs) {
    return ZIDAD_MessageSend(m_handle, &message, timeoutMs) != 0;
}

bool ZidadMessageQueue::receive(ZIDAD_Message& message) { return receiveTimeout(message, -1); }

bool ZidadMessageQueue::receiveTimeout(ZIDAD_Message& message, int timeoutMs) {
    return ZIDAD_MessageGet(m_handle, &message, timeoutMs) != 0;
}

unsigned ZidadMessageQueue::getLast(ZIDAD_Message& message) {
    return ZIDAD_MessageGetLast(m_handle, &message);
}

unsigned ZidadMessageQueue::getNewest(ZIDAD_Message& message) { return ZIDAD_MessagePeekNewest(m_handle, &message); }
