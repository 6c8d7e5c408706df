// AudioDevice: the token of the audio decoder that the audio resource manager hands to a proxy;
// holding it entitles the client to drive the decoder.
#ifndef SLX_AV_AUDIODEVICE_H
#define SLX_AV_AUDIODEVICE_H

#include "slx/av/AnyDevice.h"

class AudioDevice : public AnyDevice {
public:
    void reset() override {}
};

#endif
