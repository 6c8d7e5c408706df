// AnyServiceInfoUpdateListener: told the components a decoder path now runs: video PID and
// stream type, PCR PID, and the audio, subtitle and teletext streams. The control task listens to
// every supervisor's publisher.
#ifndef SLX_ANYSERVICEINFOUPDATELISTENER_H
#define SLX_ANYSERVICEINFOUPDATELISTENER_H

#include "slx/core/DecoderSet.h"

class MultiLanguageComponent;

class AnyServiceInfoUpdateListener {
public:
    virtual void serviceInfoUpdate(int source, DecoderSet decoderSet, unsigned videoPid, unsigned videoStreamType,
                                   unsigned pcrPid, const MultiLanguageComponent& audio, const MultiLanguageComponent& subtitles,
                                   const MultiLanguageComponent& teletext) = 0;
    virtual ~AnyServiceInfoUpdateListener() {}
};

#endif
