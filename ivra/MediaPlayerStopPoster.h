// MediaPlayerStopPoster: the control task's queue as one media player interface it handed out
// reaches it: every message posted is marked with that hand-out, so that the task acts on it only
// while the same interface is still in use (a later one may live at the same address).
#ifndef IVRA_MEDIAPLAYERSTOPPOSTER_H
#define IVRA_MEDIAPLAYERSTOPPOSTER_H

#include "ivra/MediaPlayerEndOfStreamMessage.h"
#include "slx/acquisition/AnyControlTaskPoster.h"

class MediaPlayerStopPoster : public AnyControlTaskPoster {
public:
    MediaPlayerStopPoster(AnyControlTaskPoster& task, unsigned handOut) : m_task(task), m_handOut(handOut) {}
    bool postMessage(AnyMessage* message) override {
        if (message == nullptr) return false;
        if (message->type() == MediaPlayerEndOfStreamMessage::TYPE) static_cast<MediaPlayerEndOfStreamMessage*>(message)->setHandOut(m_handOut);
        return m_task.postMessage(message);
    }

private:
    AnyControlTaskPoster& m_task;
    unsigned m_handOut;
};

#endif
