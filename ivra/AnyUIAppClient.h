// AnyUIAppClient: the UI application's resource client (UIAppClient) as the control API's video
// and output operations use it: the video of a decoder set, its window, freezing and encoding,
// the television's aspect ratio, scaling and conversion, the HDCP revocation list and the size of
// the UI's OSD plane. Null while the receiver has no UI application client.
#ifndef IVRA_ANYUIAPPCLIENT_H
#define IVRA_ANYUIAPPCLIENT_H

#include "ivra/IVRARect.h"
#include "porting/media/zaz_video.h"
#include "slx/av/AudioTypes.h"
#include "slx/av/VideoDecoderConversionAndSignalling.h"
#include "slx/av/VideoDisplayTypes.h"
#include "slx/av/VideoTypes.h"
#include "slx/core/DecoderSet.h"

#include <cstdint>

class AnyVideoIFEventsObserver;
class AnyVideoInterface;

class AnyUIAppClient {
public:
    // The video resource; the client is then the caller's video interface.
    virtual bool requestVideo() = 0;
    virtual bool releaseVideo() = 0;
    virtual AnyVideoInterface* videoInterface() = 0;
    // The decoder events of a decoder set's video interface; false without one.
    virtual bool attachVideoObserver(DecoderSet set, AnyVideoIFEventsObserver& observer) = 0;
    virtual bool dettachVideoObserver(DecoderSet set, AnyVideoIFEventsObserver& observer) = 0;

    virtual bool selectVideoPid(DecoderSet set, int pid, ZAZ_VideoStreamType type) = 0;
    virtual bool deselectVideoPid(DecoderSet set) = 0;
    virtual bool setVideoPosition(DecoderSet set, const IVRARect& input, const IVRARect& output) = 0;
    virtual bool getVideoPosition(DecoderSet set, IVRARect& input, IVRARect& output) = 0;
    virtual bool setNativeResolution(DecoderSet set, unsigned width, unsigned height) = 0;
    virtual unsigned getDecodeWidth(DecoderSet set) = 0;
    virtual unsigned getDecodeHeight(DecoderSet set) = 0;
    virtual bool isVideoDecodingPresent(DecoderSet set) = 0;
    virtual bool isVideoProgressive() = 0;
    // Mode 0 freezes, 1 plays on.
    virtual bool freezeVideo(DecoderSet set, ZAZ_FreezeMode mode) = 0;
    virtual bool setVideoEncodingMode(DecoderSet set, ZAZ_VideoEncodingMode mode) = 0;
    virtual bool encodingCapability(DecoderSet set, unsigned* capability) = 0;
    virtual bool videoEncodingMode(DecoderSet set, ZAZ_VideoEncodingMode& mode) = 0;

    // 0 for a 4:3 television, 1 for 16:9.
    virtual TVAspectRatio getTVAspectRatio() = 0;
    virtual bool setTVAspectRatio(TVAspectRatio ratio) = 0;
    virtual bool getVideoAspectRatio(ZAZ_VideoAspectRatio& ratio) = 0;
    virtual bool getVideoExactAspectRatio(float& ratio) = 0;
    virtual bool setVideoScalingEnabled(DecoderSet set, bool enabled) = 0;
    virtual bool setAFDEnabled(DecoderSet set, bool enabled) = 0;
    virtual bool setVideoDisplayFormat(DecoderSet set, VideoDisplayFormat format) = 0;
    virtual bool getVideoConversionScheme(DecoderSet set, VideoConversion& scheme) = 0;
    virtual bool setVideoConversionScheme(DecoderSet set, const VideoConversion& scheme) = 0;
    virtual bool performDisplayScaling(DecoderSet set, bool inDecoder) = 0;
    virtual bool setDisplayScalingMode(DecoderSet set, DisplayScalingConversionMode mode) = 0;
    virtual bool setVideoDecoderConversionAndSignalling(DecoderSet set, const VideoDecoderConversionAndSignalling& value) = 0;
    // Hands the HDCP system renewability message to the porting layer; its code.
    virtual int setHDMI_HDCP_SRM(const uint8_t* srm, int length) = 0;

    // The UI OSD plane's size.
    virtual int getOSDWidth() = 0;
    virtual int getOSDHeight() = 0;
    virtual ~AnyUIAppClient() {}
};

#endif
