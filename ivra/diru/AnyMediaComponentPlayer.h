// AnyMediaComponentPlayer: plays single components of a stream that is not a broadcast service
// (the transport-stream player controller's interaction-channel streams) on the decoders the MHEG
// client holds. The source is the porting layer's device source of the stream (8 for the memory
// transport-stream player).
#ifndef IVRA_ANYMEDIACOMPONENTPLAYER_H
#define IVRA_ANYMEDIACOMPONENTPLAYER_H

#include "porting/media/zaz_device_source.h"
#include "slx/tables/ServiceComponent.h"

class AnyMediaComponentPlayer {
public:
    virtual ~AnyMediaComponentPlayer() {}

    virtual bool playVideoComponent(ZAZ_DeviceSource source, const ServiceComponent& component) = 0;
    virtual bool playAudioComponent(ZAZ_DeviceSource source, const ServiceComponent& component) = 0;
    virtual bool playSubtitleComponent(ZAZ_DeviceSource source, const ServiceComponent& component) = 0;
    virtual bool stopVideoComponent() = 0;
    virtual bool stopAudioComponent() = 0;
    virtual bool stopSubtitleComponent() = 0;
    // The clock recovery of the stream: its PCR PID on that source.
    virtual bool setPcr(ZAZ_DeviceSource source, unsigned pid) = 0;
};

#endif
