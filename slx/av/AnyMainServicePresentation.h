// AnyMainServicePresentation: what the audio and video resource managers need of the main
// service supervisor to put the broadcast back when a decoder comes back from a resource client.
// The control task gives it (its main supervisor, its active and current service, its immediate
// component selector).
#ifndef SLX_AV_ANYMAINSERVICEPRESENTATION_H
#define SLX_AV_ANYMAINSERVICEPRESENTATION_H

#include "slx/core/DecoderSet.h"

class AnyMainServicePresentation {
public:
    // The decoder set of the main supervisor's active service; false without a main supervisor
    // or without an active service.
    virtual bool activeDecoderSet(DecoderSet& set) const = 0;
    // The service id of the supervisor's current service; false without one.
    virtual bool currentServiceId(unsigned& serviceId) const = 0;
    virtual bool selectAudioComponent(unsigned serviceId, int componentTag) = 0;
    virtual bool selectVideoComponent(unsigned serviceId, int componentTag) = 0;
    virtual bool hideVideoForDeselectedService() const = 0;
    virtual ~AnyMainServicePresentation() {}
};

#endif
