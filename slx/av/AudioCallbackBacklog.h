// AudioCallbackBacklog: the call-back backlog of the audio interface, with its two kinds (audio
// status, clip complete).
#ifndef SLX_AV_AUDIOCALLBACKBACKLOG_H
#define SLX_AV_AUDIOCALLBACKBACKLOG_H

#include "slx/av/CallbackBacklog.h"

class AudioCallbackBacklog : public CallbackBacklog {
public:
    enum { KINDS = 2 };

    explicit AudioCallbackBacklog(AnyCallbackMonitor& monitor) : CallbackBacklog(monitor, KINDS) {}
};

#endif
