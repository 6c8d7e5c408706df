// StreamTypeDeterminer: fills in the MPEG stream type of an audio or video component whose PMT
// entry left it open (0 or 6), from the service type and the component's codec flags. The service
// runner builds it with the service's type and audio type 0; the MHEG stream player with service
// type 22, audio type 0 for video and 1 for audio (which then takes HE-AAC as the default codec).
#ifndef SLX_AV_STREAMTYPEDETERMINER_H
#define SLX_AV_STREAMTYPEDETERMINER_H

#include "slx/tables/ServiceComponent.h"

typedef unsigned ServiceType;  // the DVB service_type value

class StreamTypeDeterminer {
public:
    typedef int AudioType;  // 0 or 1

    StreamTypeDeterminer(ServiceType serviceType, AudioType audioType) : m_serviceType(serviceType), m_audioType(audioType) {}

    // Acts only on stream types 0 and 6 of audio and video components.
    void updateServiceComponent(ServiceComponent& component) const;
    void updateAudioComponent(ServiceComponent& component) const;
    void updateVideoComponent(ServiceComponent& component) const;

private:
    ServiceType m_serviceType;
    AudioType m_audioType;
};

#endif
