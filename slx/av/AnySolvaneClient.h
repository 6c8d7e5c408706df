// AnySolvaneClient: the middleware's video client as service selection uses it: per decoder set,
// start and stop DVB video, show and hide it, load and show a still picture, and attach the
// observers of its decode events. SolvaneClient implements it over the video interfaces.
#ifndef SLX_AV_ANYSOLVANECLIENT_H
#define SLX_AV_ANYSOLVANECLIENT_H

#include "porting/media/zaz_device_source.h"
#include "slx/core/DecoderSet.h"

class AnyVideoIFEventsObserver;
class VideoPrimerManager;

class AnySolvaneClient {
public:
    // One observer per decoder set and object: attaching it twice keeps one registration.
    virtual void attachVideoObserver(DecoderSet decoders, AnyVideoIFEventsObserver& observer) = 0;
    virtual void detachVideoObserver(DecoderSet decoders, AnyVideoIFEventsObserver& observer) = 0;

    virtual bool setTransportStreamSource(DecoderSet decoders, ZAZ_DeviceSource source) = 0;
    // Starting the stream already decoding leaves it decoding.
    virtual bool startDVBVideo(DecoderSet decoders, unsigned pid, unsigned streamType) = 0;
    virtual bool stopVideo(DecoderSet decoders) = 0;
    virtual bool showVideo(DecoderSet decoders) = 0;
    virtual bool hideVideo(DecoderSet decoders) = 0;
    virtual void resetAFD(DecoderSet decoders) = 0;
    // 8192 and 0 while nothing decodes.
    virtual unsigned getVideoPid(DecoderSet decoders) const = 0;
    virtual unsigned getVideoStreamType(DecoderSet decoders) const = 0;
    virtual bool isVideoShown(DecoderSet decoders) const = 0;
    // A still picture: loaded (the data is copied), then shown.
    virtual bool loadIframe(DecoderSet decoders, const unsigned char* data, unsigned size, int streamType) = 0;
    virtual bool showIframe(DecoderSet decoders) = 0;
    virtual bool hideIframe(DecoderSet decoders) = 0;
    // Video from a source other than a broadcast (sources 4 and above).
    virtual bool startNonDVBVideo(DecoderSet decoders) = 0;
    virtual bool videoToBack(DecoderSet decoders) = 0;
    virtual bool videoToFront(DecoderSet decoders) = 0;
    // 50 when the set has no video interface.
    virtual ZAZ_DeviceSource getTransportStreamSource(DecoderSet decoders) const = 0;
    // The primer manager for fast channel change; null when the receiver has no primers.
    virtual VideoPrimerManager* getVideoPrimerManager() const = 0;
    virtual ~AnySolvaneClient() {}
};

#endif
