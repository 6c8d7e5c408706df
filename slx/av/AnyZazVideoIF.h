// AnyZazVideoIF: one porting-layer video decoder as an object, with the decoded stream's format
// parameters cached (read again by updateVideoFormatParamsFromStream).
#ifndef SLX_AV_ANYZAZVIDEOIF_H
#define SLX_AV_ANYZAZVIDEOIF_H

#include "porting/media/zaz_device_source.h"
#include "porting/media/zaz_scart.h"
#include "porting/media/zaz_video.h"
#include "slx/av/VideoDisplayTypes.h"
#include "slx/av/VideoTypes.h"

class AnyZazVideoStatusListener;

// The format getters are const and have no way to report a failure, so a caller that needs current
// values runs updateVideoFormatParamsFromStream first and then reads them. Requests such as
// startVideo answer with a bool instead.
class AnyZazVideoIF {
public:
    // The listener is given here and not at startVideo, so it has to be ready for events on the
    // porting layer's threads before open is called.
    virtual bool open(AnyZazVideoStatusListener& listener) = 0;
    virtual void close() = 0;
    virtual unsigned getDeviceNumber() const = 0;
    virtual unsigned getDecodeWidth() const = 0;
    virtual unsigned getDecodeHeight() const = 0;
    virtual ZAZ_VideoAspectRatio getVideoAspectRatio() const = 0;
    // Neither this ratio nor the encoding mode is among the values whose change makes
    // updateVideoFormatParamsFromStream answer true.
    virtual float getVideoExactAspectRatio() const = 0;
    virtual ZAZ_VideoAFD getAfd() const = 0;
    virtual ZAZ_VideoEncodingMode getVideoEncodingMode() const = 0;
    virtual bool getFullScreenOutputResolution(unsigned* width, unsigned* height) const = 0;
    // True when aspect ratio, AFD, width or height changed.
    virtual bool updateVideoFormatParamsFromStream() = 0;
    virtual bool setTransportStreamSource(ZAZ_DeviceSource source) = 0;
    virtual ZAZ_DeviceSource getTransportStreamSource() const = 0;
    // isoStreamType: the stream type of the PMT.
    virtual bool startVideo(unsigned pid, unsigned isoStreamType) = 0;
    virtual bool bringToFront() = 0;
    virtual bool sendToBack() = 0;
    virtual bool stopVideo() = 0;
    virtual void resetAFD() = 0;
    // The type here is the porting layer's own ZAZ_VideoStreamType, whereas startVideo and
    // isVideoStreamTypeSupported take the stream type number of the PMT; the two are not
    // interchangeable.
    virtual bool loadIframe(const unsigned char* data, long size, ZAZ_VideoStreamType type) = 0;
    virtual bool showIframe() = 0;
    virtual bool hideIframe() = 0;
    virtual bool setVideoEncodingMode(ZAZ_VideoEncodingMode mode) = 0;
    virtual bool encodingCapability(unsigned* capability) = 0;
    virtual bool setScartAspectRatio(unsigned output, ZAZ_ScartAspectRatio ratio) = 0;
    virtual bool setWSSAspectRatioCode(ZAZ_WSS_AspectRatioCode code) = 0;
    virtual bool setWSSSubtitles(ZAZ_WSS_Subtitles subtitles) = 0;
    virtual bool updatePosition(const ZAZ_DisplayWindow* input, const ZAZ_DisplayWindow* output) = 0;
    virtual bool showVideo() = 0;
    virtual bool hideVideo() = 0;
    virtual bool isVideoStreamTypeSupported(unsigned isoStreamType) = 0;
    virtual bool setNonLinearScaling(bool on) = 0;
    virtual bool isVideoDecodingPresent() = 0;
    virtual bool isVideoProgressive() = 0;
    virtual bool setVideoDisplayFormat(VideoDisplayFormat format) = 0;
    // Virtual, so that an implementation can be deleted through a pointer to this interface.
    virtual ~AnyZazVideoIF() {}
};

#endif
