#include "mheg/engine/MediaPlayerCallback.h"

#include "mheg/engine/Group.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/engine/Stream.h"

void MediaPlayerCallback::status(Status status) {
    ZIDAD_Message message = {{MSG_AV_MEDIAPLAYER_STATUS, reinterpret_cast<uintptr_t>(this), uintptr_t(unsigned(status))}};
    // A report the engine cannot take any more is dropped. The stopped report is the player's
    // last word on this callback: refused because the engine's queue has gone (with every report
    // of this callback still in it), nobody would free the callback, so it goes here. Refused by a
    // full queue, earlier reports may still be waiting for the engine: the callback is kept.
    if (!PassMsgToAsyncEventQueue(&message) && status == Stopped && !isAsyncQueueOpen()) delete this;
}

void MediaPlayerCallback::counterTrigger(int triggerId) { sendToEngineEventQueue(m_streamRef, MHEG_EVENT_COUNTER_TRIGGER, triggerId); }

void MediaPlayerCallback::handleStatusMessage(MediaPlayerCallback* callback, int status) {
    if (callback == nullptr) return;
    Stream* stream = Stream::retrieve(callback->m_streamRef);
    if (stream != nullptr) stream->handleStreamStatusCallback(callback, status);
    if (status == Stopped) delete callback;
}
