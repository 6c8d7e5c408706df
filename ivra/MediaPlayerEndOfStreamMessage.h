// MediaPlayerEndOfStreamMessage: posted by the media player interface (on a porting-layer thread)
// for an end of stream that should stop playback; the control task stops the player on its own
// thread when the player named is still the one it handed out.
#ifndef IVRA_MEDIAPLAYERENDOFSTREAMMESSAGE_H
#define IVRA_MEDIAPLAYERENDOFSTREAMMESSAGE_H

#include "utilities/AnyMessage.h"

class AnyMediaPlayerInterface;

class MediaPlayerEndOfStreamMessage : public AnyMessage {
public:
    enum { TYPE = 0x801 };
    explicit MediaPlayerEndOfStreamMessage(AnyMediaPlayerInterface* player) : m_player(player) {}
    int type() const override { return TYPE; }
    // Only compared, never called, until the task has checked it is still its player.
    AnyMediaPlayerInterface* player() const { return m_player; }
    // Which of the task's hand-outs the player was (set by the task's poster of that player).
    unsigned handOut() const { return m_handOut; }
    void setHandOut(unsigned handOut) { m_handOut = handOut; }

private:
    AnyMediaPlayerInterface* m_player;
    unsigned m_handOut = 0;
};

#endif
