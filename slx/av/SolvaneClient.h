// SolvaneClient: the middleware's own video client (client 2 of the video arbitration), through
// which the service runner and the control task drive the video of a decoder set. It finds the
// set's video interface through the video accessor and, when video primers exist, lets a primer
// that already decodes the started stream take over the display. It has no lock of its own: the
// video interface serialises.
#ifndef SLX_AV_SOLVANECLIENT_H
#define SLX_AV_SOLVANECLIENT_H

#include "slx/av/AnySolvaneClient.h"

#include <atomic>

class AnyVideoAccessor;
class AnyVideoIF;

class SolvaneClient : public AnySolvaneClient {
public:
    // primers: null when the receiver has none.
    SolvaneClient(AnyVideoAccessor& videos, VideoPrimerManager* primers);

    void attachVideoObserver(DecoderSet decoders, AnyVideoIFEventsObserver& observer) override;
    void detachVideoObserver(DecoderSet decoders, AnyVideoIFEventsObserver& observer) override;
    bool setTransportStreamSource(DecoderSet decoders, ZAZ_DeviceSource source) override;
    bool startDVBVideo(DecoderSet decoders, unsigned pid, unsigned streamType) override;
    bool stopVideo(DecoderSet decoders) override;
    bool showVideo(DecoderSet decoders) override;
    bool hideVideo(DecoderSet decoders) override;
    void resetAFD(DecoderSet decoders) override;
    unsigned getVideoPid(DecoderSet decoders) const override;
    unsigned getVideoStreamType(DecoderSet decoders) const override;
    bool isVideoShown(DecoderSet decoders) const override;
    bool loadIframe(DecoderSet decoders, const unsigned char* data, unsigned size, int streamType) override;
    bool showIframe(DecoderSet decoders) override;
    bool hideIframe(DecoderSet decoders) override;
    bool startNonDVBVideo(DecoderSet decoders) override;
    bool videoToBack(DecoderSet decoders) override;
    bool videoToFront(DecoderSet decoders) override;
    ZAZ_DeviceSource getTransportStreamSource(DecoderSet decoders) const override;
    VideoPrimerManager* getVideoPrimerManager() const override;

private:
    AnyVideoIF* video(DecoderSet decoders) const;

    AnyVideoAccessor& m_videos;
    VideoPrimerManager* m_primers;
    std::atomic<bool> m_shown;
};

#endif
