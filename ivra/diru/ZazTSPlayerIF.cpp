#include "ivra/diru/ZazTSPlayerIF.h"

#include "ivra/diru/AnyTSPlayerListener.h"

ZazTSPlayerIF::~ZazTSPlayerIF() { close(); }

bool ZazTSPlayerIF::initialise() { return ZAZ_TSPlayerInit(); }

bool ZazTSPlayerIF::open() {
    if (m_handle != nullptr) return false;
    m_handle = ZAZ_TSPlayerOpen();
    return m_handle != nullptr;
}

void ZazTSPlayerIF::close() {
    if (m_handle == nullptr) return;
    ZAZ_TSPlayerClose(m_handle);
    m_handle = nullptr;
}

bool ZazTSPlayerIF::start(AnyTSPlayerListener& listener) {
    if (m_handle == nullptr) return false;
    m_listener = &listener;
    return ZAZ_TSPlayerStart(m_handle, requestCallback, statusCallback, this);
}

bool ZazTSPlayerIF::requestComplete(void* request, unsigned size, bool endOfData) {
    return ZAZ_TSPlayerRequestComplete(m_handle, request, size, endOfData);
}

bool ZazTSPlayerIF::flush() { return ZAZ_TSPlayerFlush(m_handle); }

bool ZazTSPlayerIF::stop() { return ZAZ_TSPlayerStop(m_handle); }

bool ZazTSPlayerIF::pause(bool pause) { return ZAZ_TSPlayerPause(m_handle, pause); }

bool ZazTSPlayerIF::getPosition(uint64_t& position) { return ZAZ_TSPlayerGetPosition(m_handle, &position); }

// The player waits for every request it makes to be completed and never asks again by itself: a
// request the listener could not take on is completed at once with no data, so that the player's
// next turn asks for it again instead of waiting for an answer that never comes.
void ZazTSPlayerIF::requestCallback(void* request, uint8_t* buffer, uint32_t size, void* adapter) {
    ZazTSPlayerIF* self = static_cast<ZazTSPlayerIF*>(adapter);
    if (self == nullptr) return;
    if (self->m_listener != nullptr && self->m_listener->tsPlayerRequest(request, buffer, size)) return;
    ZAZ_TSPlayerRequestComplete(self->m_handle, request, 0, false);
}

void ZazTSPlayerIF::statusCallback(int event, void* adapter) {
    ZazTSPlayerIF* self = static_cast<ZazTSPlayerIF*>(adapter);
    if (self != nullptr && self->m_listener != nullptr) self->m_listener->tsPlayerStatus(event);
}
