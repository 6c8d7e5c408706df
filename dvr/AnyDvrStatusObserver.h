// AnyDvrStatusObserver: told by the DVR controller when a recording or a playback starts or
// stops and when the DVR becomes available. Each call answers whether the observer agrees; a
// refusal of a recording start makes the start report 11 (the recording keeps running).
#ifndef DVR_ANYDVRSTATUSOBSERVER_H
#define DVR_ANYDVRSTATUSOBSERVER_H

#include "slx/tables/ServiceComponent.h"

class AnyDvrStatusObserver {
public:
    virtual bool recordingStarted(unsigned tuner, int serviceHandle, const ArrayOfServiceComponent& components, int recordingId,
                                  bool timeshift) = 0;
    virtual bool recordingStopped(int recordingId) = 0;
    virtual bool playbackStarted(int recordingId, bool timeshift) = 0;
    virtual bool playbackStopped(int recordingId) = 0;
    virtual bool dvrAvailable(bool available) = 0;
    virtual ~AnyDvrStatusObserver() {}
};

#endif
