// VideoClientArbitrator: each client hides the picture for itself and it shows only when no
// client hides it; only the UI application's freeze counts, and while it holds one the other
// clients cannot freeze or unfreeze. Called under the video interface's mutex.
#ifndef SLX_AV_VIDEOCLIENTARBITRATOR_H
#define SLX_AV_VIDEOCLIENTARBITRATOR_H

#include "slx/av/AnyVideoClientArbitrator.h"

class VideoClientArbitrator : public AnyVideoClientArbitrator {
public:
    VideoClientArbitrator();

    bool requestShowVideo(ClientID client) override;
    bool requestHideVideo(ClientID client) override;
    bool requestFreezeVideo(ClientID client, bool freeze) override;

private:
    bool* hiddenFlag(ClientID client);

    bool m_hiddenByMheg;
    bool m_hiddenByMiddleware;
    bool m_hiddenByUi;
    bool m_frozenByUi;
};

#endif
