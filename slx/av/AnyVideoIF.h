// AnyVideoIF: the middleware's interface to one video decoder path: what runs (PID and stream
// type, live video or a still picture), the clients' votes on showing and freezing the picture,
// the window and output signalling, and the observers of its events.
#ifndef SLX_AV_ANYVIDEOIF_H
#define SLX_AV_ANYVIDEOIF_H

#include "porting/media/zaz_device_source.h"
#include "porting/media/zaz_video.h"
#include "slx/av/AnyVideoClientArbitrator.h"
#include "slx/av/VideoDisplayTypes.h"
#include "slx/av/VideoTypes.h"
#include "utilities/URect.h"

class AnyDFCObserver;
class AnyExternalVideoEventsObserver;
class AnyVideoIFEventsObserver;
class SolvaneIcsDecryptionData;

class AnyVideoIF {
public:
    typedef AnyVideoClientArbitrator::ClientID ClientID;

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool setTransportStreamSource(ZAZ_DeviceSource source) = 0;
    virtual ZAZ_DeviceSource getTransportStreamSource() = 0;
    // streamType: the PMT's stream type.
    virtual bool startDVBVideo(unsigned pid, unsigned streamType, const SolvaneIcsDecryptionData* decryption) = 0;
    virtual bool startNonDVBVideo() = 0;
    virtual bool stopVideo() = 0;
    virtual bool showVideo(ClientID client) = 0;
    virtual bool hideVideo(ClientID client) = 0;
    virtual bool isVideoShowing() = 0;
    virtual unsigned getVideoPid() = 0;
    virtual unsigned getVideoStreamType() = 0;
    virtual bool resetAFD() = 0;
    virtual bool freezeVideo(ClientID client, bool freeze) = 0;
    virtual bool loadIframe(const unsigned char* data, long size, ZAZ_VideoStreamType type) = 0;
    virtual bool showIframe() = 0;
    virtual bool hideIframe() = 0;
    virtual bool updatePosition() = 0;
    virtual bool bringToFront() = 0;
    virtual bool sendToBack() = 0;
    virtual bool setVideoEncodingMode(ZAZ_VideoEncodingMode mode) = 0;
    virtual bool encodingCapability(unsigned* capability) = 0;
    virtual ZAZ_VideoEncodingMode videoEncodingMode() = 0;
    virtual ZAZ_VideoAFD getAFD() = 0;
    virtual ZAZ_VideoAspectRatio getVideoAspectRatio() = 0;
    virtual float getVideoExactAspectRatio() = 0;
    virtual bool setWSSAspectRatioCode(ZAZ_WSS_AspectRatioCode code) = 0;
    virtual bool setWSSMode(const URect& subtitles) = 0;
    // Writes the DFC; answers the full-screen flag.
    virtual bool getCurrentDfc(DecoderFormatConversion& dfc) = 0;
    virtual ZAZ_VideoTVZoomMode getCurrentTVZoomMode() = 0;
    virtual void attach(AnyVideoIFEventsObserver& observer) = 0;
    virtual void detach(AnyVideoIFEventsObserver& observer) = 0;
    virtual void attach(AnyDFCObserver& observer) = 0;
    virtual void detach(AnyDFCObserver& observer) = 0;
    virtual void attach(AnyExternalVideoEventsObserver& observer) = 0;
    virtual void detach(AnyExternalVideoEventsObserver& observer) = 0;
    virtual bool isVideoProgressive() = 0;
    virtual unsigned getDecodeWidth() = 0;
    virtual unsigned getDecodeHeight() = 0;
    virtual bool isVideoDecodingPresent() = 0;
    // A primer took over decoding of this PID and stream type.
    virtual bool notifyVideoDecodingStarted(unsigned pid, unsigned streamType) = 0;
    virtual bool setVideoDisplayFormat(VideoDisplayFormat format) = 0;
    virtual ~AnyVideoIF() {}
};

#endif
