// ZazVideoIF: one video decoder of the media porting layer as an object. Every call runs under
// the object's mutex; the stream's aspect ratio, AFD and size are cached and read again by
// updateVideoFormatParamsFromStream. Stream types are given as the PMT's (ISO 13818-1) and mapped
// to the porting layer's (1 MPEG-1, 3 H.264, 2 every other).
#ifndef SLX_AV_ZAZVIDEOIF_H
#define SLX_AV_ZAZVIDEOIF_H

#include "slx/av/AnyZazVideoIF.h"
#include "utilities/ZidadMutex.h"

class ZazVideoIF : public AnyZazVideoIF {
public:
    ZazVideoIF();
    ~ZazVideoIF() override;

    // ZAZ_VideoInit of the device with the encoding mode; false unless it answers 1.
    bool initialise(unsigned device, ZAZ_VideoEncodingMode mode);

    // Only when not open; true when a handle comes back.
    bool open(AnyZazVideoStatusListener& listener) override;
    void close() override;
    unsigned getDeviceNumber() const override;
    unsigned getDecodeWidth() const override;
    unsigned getDecodeHeight() const override;
    ZAZ_VideoAspectRatio getVideoAspectRatio() const override;
    float getVideoExactAspectRatio() const override;
    ZAZ_VideoAFD getAfd() const override;
    ZAZ_VideoEncodingMode getVideoEncodingMode() const override;
    bool getFullScreenOutputResolution(unsigned* width, unsigned* height) const override;
    bool updateVideoFormatParamsFromStream() override;
    // Calls the porting layer only for a new source (or the first).
    bool setTransportStreamSource(ZAZ_DeviceSource source) override;
    ZAZ_DeviceSource getTransportStreamSource() const override;
    bool startVideo(unsigned pid, unsigned isoStreamType) override;
    bool bringToFront() override;
    bool sendToBack() override;
    bool stopVideo() override;
    void resetAFD() override;
    bool loadIframe(const unsigned char* data, long size, ZAZ_VideoStreamType type) override;
    bool showIframe() override;
    bool hideIframe() override;
    // Calls the porting layer only for a new mode; a refused mode answers false and the stored
    // mode stays.
    bool setVideoEncodingMode(ZAZ_VideoEncodingMode mode) override;
    bool encodingCapability(unsigned* capability) override;
    bool setScartAspectRatio(unsigned output, ZAZ_ScartAspectRatio ratio) override;
    bool setWSSAspectRatioCode(ZAZ_WSS_AspectRatioCode code) override;
    bool setWSSSubtitles(ZAZ_WSS_Subtitles subtitles) override;
    bool updatePosition(const ZAZ_DisplayWindow* input, const ZAZ_DisplayWindow* output) override;
    bool showVideo() override;
    bool hideVideo() override;
    bool isVideoStreamTypeSupported(unsigned isoStreamType) override;
    bool setNonLinearScaling(bool on) override;
    bool isVideoDecodingPresent() override;
    bool isVideoProgressive() override;
    bool setVideoDisplayFormat(VideoDisplayFormat format) override;

    ZAZ_VideoHandle getDeviceHandle() const { return m_handle; }

    // The porting layer's status call-back: passes the status to the listener given to open.
    static void statusCallback(void* listener, ZAZ_VideoStatus status, uint32_t, uint32_t);

private:
    ZazVideoIF(const ZazVideoIF&) = delete;
    ZazVideoIF& operator=(const ZazVideoIF&) = delete;

    mutable ZidadMutex m_mutex;
    unsigned m_device;
    ZAZ_VideoHandle m_handle;
    unsigned m_width;
    unsigned m_height;
    ZAZ_VideoAspectRatio m_aspectRatio;
    float m_exactAspectRatio;
    ZAZ_VideoAFD m_afd;
    ZAZ_VideoEncodingMode m_encodingMode;
    ZAZ_DeviceSource m_source;
};

#endif
