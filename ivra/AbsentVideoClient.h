// AbsentVideoClient: the video client the service supervisors get while the receiver has no video
// path: every start, show and still picture is refused, nothing decodes (PID 8192) and nothing is
// shown, so a selection presents its audio alone and the supervisor reports what really runs.
#ifndef IVRA_ABSENTVIDEOCLIENT_H
#define IVRA_ABSENTVIDEOCLIENT_H

#include "slx/av/AnySolvaneClient.h"

class AbsentVideoClient : public AnySolvaneClient {
public:
    void attachVideoObserver(DecoderSet, AnyVideoIFEventsObserver&) override {}
    void detachVideoObserver(DecoderSet, AnyVideoIFEventsObserver&) override {}
    bool setTransportStreamSource(DecoderSet, ZAZ_DeviceSource) override { return false; }
    bool startDVBVideo(DecoderSet, unsigned, unsigned) override { return false; }
    bool stopVideo(DecoderSet) override { return false; }
    bool showVideo(DecoderSet) override { return false; }
    bool hideVideo(DecoderSet) override { return false; }
    void resetAFD(DecoderSet) override {}
    unsigned getVideoPid(DecoderSet) const override { return 8192; }
    unsigned getVideoStreamType(DecoderSet) const override { return 0; }
    bool isVideoShown(DecoderSet) const override { return false; }
    bool loadIframe(DecoderSet, const unsigned char*, unsigned, int) override { return false; }
    bool showIframe(DecoderSet) override { return false; }
    bool hideIframe(DecoderSet) override { return false; }
    bool startNonDVBVideo(DecoderSet) override { return false; }
    bool videoToBack(DecoderSet) override { return false; }
    bool videoToFront(DecoderSet) override { return false; }
    ZAZ_DeviceSource getTransportStreamSource(DecoderSet) const override { return static_cast<ZAZ_DeviceSource>(50); }
    VideoPrimerManager* getVideoPrimerManager() const override { return nullptr; }
};

#endif
