// AnyServiceRunnerOwner: what a service runner asks of the supervisor that owns it: to record the
// video decode status it foresees, to start or stop subtitles on the presented decoder set (asked
// under the supervisor's component lock, carried out once the supervisor has released it), and to
// activate a service anew (the return from a CA replacement).
#ifndef SLX_ANYSERVICERUNNEROWNER_H
#define SLX_ANYSERVICERUNNEROWNER_H

#include "slx/acquisition/DecodeStatusMessage.h"
#include "slx/core/DecoderSet.h"

class AudioIF;
class ServiceSelectionParameters;
class SystemTimeClockIF;

class AnyServiceRunnerOwner {
public:
    virtual void setVideoDecodeStatus(DecodeStatus status) = 0;
    virtual void requestSubtitleStart() const = 0;
    virtual void requestSubtitleStop() const = 0;
    virtual bool activate(const ServiceSelectionParameters& parameters, AudioIF* audio, SystemTimeClockIF* clock,
                          DecoderSet decoderSet) = 0;
    virtual ~AnyServiceRunnerOwner() {}
};

#endif
