#include "utilities/ZidadPointerQueue.h"

bool ZidadPointerQueue::send(void* p) { return sendTimeout(p, -1); }

bool ZidadPointerQueue::sendTimeout(void* p, int timeoutMs) {
    ZIDAD_Message message = {{0, reinterpret_cast<uintptr_t>(p), 0}};
    return m_queue.sendTimeout(message, timeoutMs);
}

void* ZidadPointerQueue::receive() { return receiveTimeout(-1); }

bool ZidadPointerQueue::receive(void*& out) { return receiveTimeout(out, -1); }

bool ZidadPointerQueue::receiveTimeout(void*& out, int timeoutMs) {
    ZIDAD_Message message = {{0, 0, 0}};
    if (!m_queue.receiveTimeout(message, timeoutMs)) {
        out = nullptr;
        return false;
    }
    out = reinterpret_cast<void*>(message.word[1]);
    return true;
}

void* ZidadPointerQueue::receiveTimeout(int timeoutMs) {
    void* out = nullptr;
    receiveTimeout(out, timeoutMs);
    return out;
}
