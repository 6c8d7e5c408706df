// UIAppClient: the one object through which the UI application reaches the display hardware. As
// the UI's resource client (ApplicationClient) it holds the UI's OSD plane and, on request, the
// video decoder; it owns the UI's drawing machinery (palette service, graphics factory, on-screen
// draw context over its own OSD lock, and the renderer "ui"); and it is the control task's and
// the UI framework's door to the video interfaces of both decoder sets and the display settings
// of both outputs. Video position requests are kept and applied once at the next display update.
//
// Calls come from the UI thread or from the control task's callers (the browser's thread among
// them); the video position requests have a lock of their own, taken only while they are copied;
// the display settings serialise themselves; the video wishes reach the video proxy under the
// middleware resource pair (ApplicationClient), and the proxies lock their manager's device mutex.
#ifndef IVRA_UIAPPCLIENT_H
#define IVRA_UIAPPCLIENT_H

#include "hal/AnyBlit.h"
#include "hal/zaze/Colour.h"
#include "ivra/AnyUIAppClient.h"
#include "ivra/AnyUIAppDisplay.h"
#include "ivra/AnyUiClient.h"
#include "ivra/AnyVideoInterface.h"
#include "ivra/ApplicationClient.h"
#include "ivra/IVRAPaletteResource.h"
#include "slx/av/AnyOutputResolutionMonitor.h"

#include <memory>
#include <mutex>

class AnyExternalVideoEventsObserver;
class AnyVideoIF;
class AnyVideoIFEventsObserver;
class ApplicationDisplaySettings;
class ContentProtectorHDCP;
class IVRAPaletteAPI;

namespace hal {
class AnyDrawContext;
class AnyRenderer;
class Factory;
}  // namespace hal

class UIAppClient : public ApplicationClient,
                    public hal::AnyBlit,
                    public AnyVideoInterface,
                    public AnyUiClient,
                    public AnyOutputResolutionMonitorListener,
                    public AnyUIAppDisplay,
                    public AnyUIAppClient {
public:
    UIAppClient(KeypressManager& keys, ResourceArbitrator& arbitrator, ResourceAccess& access, AudioResourceManager& audio,
                OSDResourceManager& osd, VideoResourceManager& video, bool secondDecoder);
    ~UIAppClient() override;

    // Stores the settings and the monitor and makes the drawing objects; false on failure.
    bool initialise(ApplicationDisplaySettings& main, ApplicationDisplaySettings* second, AnyOutputResolutionMonitor& monitor);
    // The protector told when HDCP is switched here directly, so that its next wish is applied.
    void setContentProtectorHDCP(ContentProtectorHDCP* protector) { m_hdcp = protector; }

    // ApplicationClient's requests (also the control task's).
    bool requestVideo() override { return ApplicationClient::requestVideo(); }
    bool releaseVideo() override { return ApplicationClient::releaseVideo(); }
    AnyVideoInterface* videoInterface() override { return this; }

    // hal::AnyBlit: the OSD proxy's direct access.
    bool lockOsd(void** buffer, int* pitch) override;
    bool unlockOsd(const URect& changed) override;

    // AnyVideoInterface: wishes recorded in the video proxy; false before requestVideo.
    bool updateDisplay() override { return updateResources(); }
    bool startDefaultVideo() override;
    bool loadIframe(const unsigned char* data, long length, ZAZ_VideoStreamType type) override;
    bool showIframe() override;
    bool hideIframe() override;

    void fullScreenOutputResolutionChanged() override { setOsdPosition(); }

    // AnyUIAppDisplay.
    bool updateVisibleContent() override;
    void refreshFullScreenOSD() override;
    bool setPalette() override;
    bool setPalette(const IVRAPaletteResource& palette) override;
    IVRAPaletteResource getPalette() override { return m_paletteResource; }
    bool setOsdPosition() override;
    hal::Renderer* renderer() override;
    hal::AnyFactory* factory() override;
    hal::AnyPaletteAPI* paletteAPI() override;
    unsigned osdWidth() const override { return m_screenWidth; }
    unsigned osdHeight() const override { return m_screenHeight; }
    zaze::ColourModel osdColourModel() const override { return m_colourModel; }

    // Video of a decoder set.
    bool showVideo(DecoderSet set);
    bool hideVideo(DecoderSet set);
    bool isVideoShowing(DecoderSet set);
    bool freezeVideo(DecoderSet set, ZAZ_FreezeMode mode) override;
    bool selectVideoPid(DecoderSet set, int pid, ZAZ_VideoStreamType type) override;
    bool deselectVideoPid(DecoderSet set) override;
    unsigned getDecodeWidth(DecoderSet set) override;
    unsigned getDecodeHeight(DecoderSet set) override;
    bool setVideoEncodingMode(DecoderSet set, ZAZ_VideoEncodingMode mode) override;
    bool encodingCapability(DecoderSet set, unsigned* capability) override;
    bool videoEncodingMode(DecoderSet set, ZAZ_VideoEncodingMode& mode) override;
    bool attachVideoObserver(DecoderSet set, AnyVideoIFEventsObserver& observer) override;
    bool dettachVideoObserver(DecoderSet set, AnyVideoIFEventsObserver& observer) override;
    bool attachExternalVideoObserver(DecoderSet set, AnyExternalVideoEventsObserver& observer);
    bool detachExternalVideoObserver(DecoderSet set, AnyExternalVideoEventsObserver& observer);
    bool isVideoDecodingPresent(DecoderSet set) override;
    bool getVideoAspectRatio(ZAZ_VideoAspectRatio& ratio) override;
    bool getVideoExactAspectRatio(float& ratio) override;
    bool isVideoProgressive() override;
    ZAZ_VideoTVZoomMode getCurrentTVZoomMode();
    bool applyOverscan();

    // Display settings.
    bool setVideoPosition(DecoderSet set, const IVRARect& input, const IVRARect& output) override;
    bool setNativeResolution(DecoderSet set, unsigned width, unsigned height) override;
    bool getVideoPosition(DecoderSet set, IVRARect& input, IVRARect& output) override;
    bool setVideoScalingEnabled(DecoderSet set, bool enabled) override;
    bool setAFDEnabled(DecoderSet set, bool enabled) override;
    bool setVideoDecoderConversionAndSignalling(DecoderSet set, const VideoDecoderConversionAndSignalling& value) override;
    bool setVideoDisplayFormat(DecoderSet set, VideoDisplayFormat format) override;
    bool setVideoConversionScheme(DecoderSet set, const VideoConversion& scheme) override;
    bool getVideoConversionScheme(DecoderSet set, VideoConversion& scheme) override;
    bool setDisplayScalingMode(DecoderSet set, DisplayScalingConversionMode mode) override;
    bool performDisplayScaling(DecoderSet set, bool inDecoder) override;
    bool setTVAspectRatio(TVAspectRatio ratio) override;
    bool setTVAspectRatioSetting(TVAspectRatio ratio);
    TVAspectRatio getTVAspectRatio() override;
    bool setTVZoomMode(ZAZ_VideoTVZoomMode mode);
    ZAZ_VideoTVZoomMode getTVZoomMode();
    bool setTVDefaultZoomMode(ZAZ_VideoTVZoomMode mode);
    bool setWindowUpDown(bool up);
    bool setWindowRightLeft(bool right);
    int getMaxWindowShiftSteps();
    void setMaxWindowShiftSteps(int n);
    int getCurrentVerticalShiftSteps();
    int getCurrentHorizontalShiftSteps();
    bool setVerticalShiftSteps(int n);
    bool setHorizontalShiftSteps(int n);
    void resetShiftSteps();

    // HDMI: true when HDCP is now as asked; a switch made here makes the HDCP protector apply its
    // next wish whatever it remembers.
    bool setHDMI_HDCP(bool enable);
    int setHDMI_HDCP_SRM(const uint8_t* srm, int length) override;

    int getOSDWidth() override { return int(m_screenWidth); }
    int getOSDHeight() override { return int(m_screenHeight); }

private:
    struct PositionRequest {
        IVRARect input;
        IVRARect output;
        unsigned nativeWidth;
        unsigned nativeHeight;
        bool pending;
        bool scaling;
    };

    bool allocateSystemResources();
    void deallocateSystemResources();
    bool processVideoPositionRequest();
    bool applyPosition(PositionRequest& request, ApplicationDisplaySettings& settings, AnyVideoIF& video);
    AnyVideoIF* video(DecoderSet set) const;
    ApplicationDisplaySettings* settings(DecoderSet set) const;
    AnyVideoIF* storedVideo(DecoderSet set) const;

    std::unique_ptr<IVRAPaletteAPI> m_paletteAPI;
    std::unique_ptr<hal::AnyRenderer> m_renderer;
    std::unique_ptr<hal::Factory> m_factory;
    std::unique_ptr<hal::AnyDrawContext> m_context;
    zaze::Colour m_palette[256];
    IVRAPaletteResource m_paletteResource;
    AnyVideoIF* m_mainVideo;
    AnyVideoIF* m_secondVideo;
    std::mutex m_positionMutex;  // the requests: set by the control task's callers, applied on the UI thread
    PositionRequest m_position[2];
    unsigned m_screenWidth;
    unsigned m_screenHeight;
    zaze::ColourModel m_colourModel;
    ApplicationDisplaySettings* m_mainSettings;
    ApplicationDisplaySettings* m_secondSettings;
    AnyOutputResolutionMonitor* m_monitor;
    bool m_secondDecoder;
    ContentProtectorHDCP* m_hdcp;
};

#endif
