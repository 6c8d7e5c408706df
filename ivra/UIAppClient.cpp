/*
 * Carries out the UI application's display requests: it builds the drawing objects for the
 * on-screen plane, forwards video commands to the decoder sets, and changes the display settings.
 * A changed setting becomes visible through updatePosition on the video interface. Video position
 * requests take a longer path: they are recorded under a mutex and applied when
 * updateVisibleContent runs. initialise must come first, because the television settings are
 * reached through the pointer it stores.
 */
#include "ivra/UIAppClient.h"

#include "hal/Factory.h"
#include "hal/Renderer.h"
#include "porting/media/zaz_hdmi.h"
#include "slx/av/AnyVideoIF.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/IVRAPaletteAPI.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/VideoProxy.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/selection/ContentProtectorHDCP.h"

#include <new>

namespace {

ZAZ_DisplayWindow window(const IVRARect& rect) {
    return ZAZ_DisplayWindow{rect.topLeft().x, rect.topLeft().y, rect.width(), rect.height()};
}

// The rectangle is built from two corners, so a window at x 10 with width 100 gets left 10 and
// right 110.
IVRARect rect(const ZAZ_DisplayWindow& w) { return IVRARect(w.x, w.y, w.x + w.width, w.y + w.height); }

}  // namespace

// The two video interfaces looked up here are kept for the object's life, whereas video() asks the
// manager at each call. Slot 0 of m_position belongs to the main decoder set and slot 1 to the
// second.
UIAppClient::UIAppClient(KeypressManager& keys, ResourceArbitrator& arbitrator, ResourceAccess& access, AudioResourceManager& audio,
                         OSDResourceManager& osd, VideoResourceManager& video, bool secondDecoder)
    : ApplicationClient(keys, arbitrator, access, audio, osd, video),
      m_mainVideo(video.getVideoAccessor(DECODER_SET_MAIN)),
      m_secondVideo(video.getVideoAccessor(DECODER_SET_SECOND)),
      m_position{{IVRARect(), IVRARect(), 720, 576, false, true}, {IVRARect(), IVRARect(), 720, 576, false, false}},
      m_screenWidth(0),
      m_screenHeight(0),
      m_colourModel(zaze::ColourModel::CLUT8),
      m_mainSettings(nullptr),
      m_secondSettings(nullptr),
      m_monitor(nullptr),
      m_secondDecoder(secondDecoder),
      m_hdcp(nullptr) {}

UIAppClient::~UIAppClient() {
    // Detached before anything is released, so a resolution change is not reported to an object
    // whose drawing resources are gone.
    if (m_monitor != nullptr) m_monitor->detachOutputResolutionMonitorListener(*this);
    deallocateSystemResources();
}

bool UIAppClient::initialise(ApplicationDisplaySettings& main, ApplicationDisplaySettings* second, AnyOutputResolutionMonitor& monitor) {
    m_mainSettings = &main;
    m_secondSettings = second;
    // A repeated initialise leaves the earlier monitor first, so this object listens to one
    // monitor at a time.
    if (m_monitor != nullptr) m_monitor->detachOutputResolutionMonitorListener(*this);
    m_monitor = &monitor;
    // The OSD's place follows the output: after a change of the HDMI resolution the UI's plane is
    // scaled to the new full screen, not left at the old one's size with its lower part cut off.
    monitor.attachOutputResolutionMonitorListener(*this);
    return allocateSystemResources();
}

// Builds in order of dependence: the factory is given the palette object, the draw context comes
// from the factory, and the renderer draws on that context. A step that fails releases everything
// built so far and returns false.
bool UIAppClient::allocateSystemResources() {
    m_paletteAPI.reset(new (std::nothrow) IVRAPaletteAPI);
    if (m_paletteAPI == nullptr || !m_paletteAPI->initialise()) {
        deallocateSystemResources();
        return false;
    }
    // A palette set before these resources existed was kept in m_paletteResource and is loaded
    // now.
    if (m_paletteResource.count > 0) {
        m_paletteAPI->setPalette(reinterpret_cast<const zaze::Colour*>(m_paletteResource.entries),
                                 unsigned(m_paletteResource.count > 256 ? 256 : m_paletteResource.count));
    }
    if (!osdManager().getScreenResolution(&m_screenWidth, &m_screenHeight, &m_colourModel)) {
        deallocateSystemResources();
        return false;
    }
    m_factory.reset(hal::createFactory(hal::ScreenSize(int(m_screenWidth), int(m_screenHeight)), m_colourModel, m_paletteAPI.get()));
    if (m_factory != nullptr) m_context.reset(m_factory->createOnScreenDrawContext(*this, true));
    if (m_context != nullptr) m_renderer.reset(m_factory->createRenderer("ui", *m_context));
    if (m_renderer == nullptr) {
        deallocateSystemResources();
        return false;
    }
    return true;
}

// Releases in the reverse order of building, so that no object outlives one it was made from.
void UIAppClient::deallocateSystemResources() {
    m_renderer.reset();
    m_context.reset();
    m_factory.reset();
    m_paletteAPI.reset();
}

hal::Renderer* UIAppClient::renderer() { return dynamic_cast<hal::Renderer*>(m_renderer.get()); }
hal::AnyFactory* UIAppClient::factory() { return m_factory.get(); }
hal::AnyPaletteAPI* UIAppClient::paletteAPI() { return m_paletteAPI.get(); }

bool UIAppClient::lockOsd(void** buffer, int* pitch) {
    return osdProxy() != nullptr && buffer != nullptr && pitch != nullptr && osdProxy()->osdLock(buffer, pitch);
}

bool UIAppClient::unlockOsd(const URect& changed) {
    if (osdProxy() == nullptr) return false;
    osdProxy()->osdUnlock(changed);
    return true;
}

void UIAppClient::refreshFullScreenOSD() {
    if (m_renderer != nullptr) m_renderer->requestFullScreenRefresh();
}

// Waiting video positions are processed even when there is no OSD proxy or renderer to draw with.
// The result comes from them alone and says nothing about the drawing.
bool UIAppClient::updateVisibleContent() {
    if (osdProxy() != nullptr && m_renderer != nullptr) m_renderer->render(false);
    return processVideoPositionRequest();
}

// Also the control task's (a change of the HDMI resolution): the pair keeps the UI thread's
// update from deleting the proxy under it.
bool UIAppClient::setOsdPosition() {
    SolvaneResourceLock hold(resourceAccess());
    if (osdProxy() == nullptr) return false;
    // The pair joins the UI's own plane size with the output size; without a monitor the output
    // size is passed as 0 by 0.
    unsigned width = 0, height = 0;
    if (m_monitor != nullptr) m_monitor->getFullScreenOutputResolution(&width, &height);
    return osdProxy()->setOSDPosition(DisplayWindowPair(m_screenWidth, m_screenHeight, width, height));
}

bool UIAppClient::setPalette(const IVRAPaletteResource& palette) {
    // Kept even when there is no palette object or proxy yet, so that allocateSystemResources can
    // load it later.
    m_paletteResource = palette;
    // Limited to the 256 slots of the table: a count of -1 becomes 0 and 300 becomes 256. The
    // slots from count upwards are filled with zero colours, so nothing of a longer, earlier
    // palette remains.
    unsigned count = palette.count < 0 ? 0 : palette.count > 256 ? 256 : unsigned(palette.count);
    for (unsigned i = 0; i < 256; ++i) {
        const uint8_t* e = palette.entries[i];
        m_palette[i] = i < count ? zaze::Colour(e[0], e[1], e[2], e[3]) : zaze::Colour(0, 0, 0, 0);
    }
    if (m_paletteAPI != nullptr && count > 0) m_paletteAPI->setPalette(m_palette, count);
    if (osdProxy() != nullptr) osdProxy()->setPalette(m_palette);
    refreshFullScreenOSD();
    return true;
}

bool UIAppClient::setPalette() {
    // Sends the stored table again, for instance to a new proxy. Only a CLUT8 plane draws through
    // a palette, so any other colour model is refused.
    if (m_colourModel != zaze::ColourModel::CLUT8 || osdProxy() == nullptr) return false;
    osdProxy()->setPalette(m_palette);
    return true;
}

// ---- Video ----

AnyVideoIF* UIAppClient::video(DecoderSet set) const { return videoManager().getVideoAccessor(set); }

// Answers from the pointers kept by the constructor, and with null for a value that names neither
// decoder set.
AnyVideoIF* UIAppClient::storedVideo(DecoderSet set) const {
    return set == DECODER_SET_MAIN ? m_mainVideo : set == DECODER_SET_SECOND ? m_secondVideo : nullptr;
}

ApplicationDisplaySettings* UIAppClient::settings(DecoderSet set) const {
    // Any set other than the second gets the main settings. The second settings may be null,
    // because initialise accepts a null pointer for them, so callers test the result.
    return set == DECODER_SET_SECOND ? m_secondSettings : m_mainSettings;
}

bool UIAppClient::startDefaultVideo() { return wishVideo(&VideoProxy::startDefaultVideo); }

bool UIAppClient::loadIframe(const unsigned char* data, long length, ZAZ_VideoStreamType type) {
    return wishIframe(data, length, type);
}

bool UIAppClient::showIframe() { return wishVideo(&VideoProxy::showIframe); }

bool UIAppClient::hideIframe() { return wishVideo(&VideoProxy::hideIframe); }

bool UIAppClient::showVideo(DecoderSet set) {
    AnyVideoIF* v = video(set);
    return v != nullptr && v->showVideo(AnyVideoIF::ClientID::UI_APPLICATION);
}

bool UIAppClient::hideVideo(DecoderSet set) {
    AnyVideoIF* v = video(set);
    return v != nullptr && v->hideVideo(AnyVideoIF::ClientID::UI_APPLICATION);
}

bool UIAppClient::isVideoShowing(DecoderSet set) {
    AnyVideoIF* v = video(set);
    return v != nullptr && v->isVideoShowing();
}

bool UIAppClient::freezeVideo(DecoderSet set, ZAZ_FreezeMode mode) {
    AnyVideoIF* v = video(set);
    return v != nullptr && v->freezeVideo(AnyVideoIF::ClientID::UI_APPLICATION, mode == 0);
}

bool UIAppClient::selectVideoPid(DecoderSet set, int pid, ZAZ_VideoStreamType type) {
    AnyVideoIF* v = video(set);
    return v != nullptr && v->startDVBVideo(unsigned(pid), type, nullptr);
}

bool UIAppClient::deselectVideoPid(DecoderSet set) {
    AnyVideoIF* v = video(set);
    return v != nullptr && v->stopVideo();
}

unsigned UIAppClient::getDecodeWidth(DecoderSet set) {
    AnyVideoIF* v = video(set);
    return v != nullptr ? v->getDecodeWidth() : 0;
}

unsigned UIAppClient::getDecodeHeight(DecoderSet set) {
    AnyVideoIF* v = video(set);
    return v != nullptr ? v->getDecodeHeight() : 0;
}

bool UIAppClient::setVideoEncodingMode(DecoderSet set, ZAZ_VideoEncodingMode mode) {
    AnyVideoIF* v = video(set);
    return v != nullptr && v->setVideoEncodingMode(mode);
}

bool UIAppClient::encodingCapability(DecoderSet set, unsigned* capability) {
    AnyVideoIF* v = video(set);
    if (v == nullptr) return false;
    v->encodingCapability(capability);
    return true;
}

bool UIAppClient::videoEncodingMode(DecoderSet set, ZAZ_VideoEncodingMode& mode) {
    AnyVideoIF* v = video(set);
    if (v == nullptr) return false;
    mode = v->videoEncodingMode();
    return true;
}

bool UIAppClient::attachVideoObserver(DecoderSet set, AnyVideoIFEventsObserver& observer) {
    AnyVideoIF* v = video(set);
    if (v != nullptr) v->attach(observer);
    return v != nullptr;
}

bool UIAppClient::dettachVideoObserver(DecoderSet set, AnyVideoIFEventsObserver& observer) {
    AnyVideoIF* v = video(set);
    if (v != nullptr) v->detach(observer);
    return v != nullptr;
}

bool UIAppClient::attachExternalVideoObserver(DecoderSet set, AnyExternalVideoEventsObserver& observer) {
    AnyVideoIF* v = video(set);
    if (v != nullptr) v->attach(observer);
    return v != nullptr;
}

bool UIAppClient::detachExternalVideoObserver(DecoderSet set, AnyExternalVideoEventsObserver& observer) {
    AnyVideoIF* v = video(set);
    if (v != nullptr) v->detach(observer);
    return v != nullptr;
}

bool UIAppClient::isVideoDecodingPresent(DecoderSet set) {
    AnyVideoIF* v = storedVideo(set);
    return v != nullptr && v->isVideoDecodingPresent();
}

bool UIAppClient::getVideoAspectRatio(ZAZ_VideoAspectRatio& ratio) {
    AnyVideoIF* v = video(DECODER_SET_MAIN);
    if (v == nullptr) return false;
    ratio = v->getVideoAspectRatio();
    return true;
}

bool UIAppClient::getVideoExactAspectRatio(float& ratio) {
    AnyVideoIF* v = video(DECODER_SET_MAIN);
    if (v == nullptr) return false;
    ratio = v->getVideoExactAspectRatio();
    return true;
}

bool UIAppClient::isVideoProgressive() { return m_mainVideo != nullptr && m_mainVideo->isVideoProgressive(); }

ZAZ_VideoTVZoomMode UIAppClient::getCurrentTVZoomMode() { return m_mainVideo != nullptr ? m_mainVideo->getCurrentTVZoomMode() : 1; }

bool UIAppClient::applyOverscan() { return m_mainVideo != nullptr && m_mainVideo->updatePosition(); }

// ---- Display settings ----

bool UIAppClient::setVideoPosition(DecoderSet set, const IVRARect& input, const IVRARect& output) {
    // Without a second decoder, a request for another set is accepted and dropped, so callers need
    // not ask first whether there is one.
    if (set != DECODER_SET_MAIN && !m_secondDecoder) return true;
    std::lock_guard<std::mutex> lock(m_positionMutex);
    PositionRequest& request = m_position[set == DECODER_SET_MAIN ? 0 : 1];
    request.input = input;
    request.output = output;
    // Nothing moves yet: processVideoPositionRequest does the work at the next update. A second
    // request made before then overwrites the first, so only the latest rectangles are applied.
    request.pending = true;
    return true;
}

bool UIAppClient::setNativeResolution(DecoderSet set, unsigned width, unsigned height) {
    if (set != DECODER_SET_MAIN && !m_secondDecoder) return true;
    std::lock_guard<std::mutex> lock(m_positionMutex);
    PositionRequest& request = m_position[set == DECODER_SET_MAIN ? 0 : 1];
    // The request is not marked pending, so a new native size alone moves nothing; it is used with
    // the next position request applied for this set.
    request.nativeWidth = width;
    request.nativeHeight = height;
    return true;
}

bool UIAppClient::getVideoPosition(DecoderSet set, IVRARect& input, IVRARect& output) {
    ApplicationDisplaySettings* s = settings(set);
    if (s == nullptr) return false;
    ZAZ_DisplayWindow in = {}, out = {};
    // Reads what the settings hold, so a position request that is still pending does not show
    // here.
    s->getVideoPosition(in, out);
    input = rect(in);
    output = rect(out);
    return true;
}

bool UIAppClient::setVideoScalingEnabled(DecoderSet set, bool enabled) {
    std::lock_guard<std::mutex> lock(m_positionMutex);
    // This flag, too, waits for the next applied position request. Any set but the second selects
    // the main slot here, while setVideoPosition sends any set but the main one to the second
    // slot.
    m_position[set == DECODER_SET_SECOND ? 1 : 0].scaling = enabled;
    return true;
}

// Stores the whole request in the settings before the single updatePosition, so the picture is
// never placed from half of it. The request is the caller's copy: clearing its flag does not touch
// m_position, whose own flag was cleared under the lock.
bool UIAppClient::applyPosition(PositionRequest& request, ApplicationDisplaySettings& s, AnyVideoIF& v) {
    s.setNativeResolution(request.nativeWidth, request.nativeHeight);
    s.setVideoPosition(window(request.input), window(request.output));
    s.setVideoScalingEnabled(request.scaling);
    request.pending = false;
    return v.updatePosition();
}

// The pending requests are taken under the lock (a request made meanwhile waits for the next
// update) and applied outside it.
bool UIAppClient::processVideoPositionRequest() {
    // A request that cannot be applied yet stays pending.
    const bool ready[2] = {m_mainSettings != nullptr && m_mainVideo != nullptr,
                           m_secondDecoder && m_secondSettings != nullptr && m_secondVideo != nullptr};
    PositionRequest taken[2];
    {
        std::lock_guard<std::mutex> lock(m_positionMutex);
        for (int i = 0; i < 2; ++i) {
            // The copy keeps the flag as it was, while the shared flag is cleared only for a set
            // that is ready. If both sets have requests and only the main one is ready, the main
            // one is applied now and the second keeps its flag and rectangles for a later update.
            taken[i] = m_position[i];
            if (ready[i]) m_position[i].pending = false;
        }
    }
    if (taken[0].pending && ready[0]) applyPosition(taken[0], *m_mainSettings, *m_mainVideo);
    // From here the result concerns the second decoder set alone: false when nothing was applied
    // to it, even if the main picture has just been updated, otherwise whether its video came to
    // the front.
    if (!taken[1].pending || !ready[1]) return false;
    applyPosition(taken[1], *m_secondSettings, *m_secondVideo);
    return m_secondVideo->bringToFront();
}

bool UIAppClient::setAFDEnabled(DecoderSet set, bool enabled) {
    ApplicationDisplaySettings* s = settings(set);
    AnyVideoIF* v = video(set);
    // The settings are asked last, so AFD is not changed when there is no video interface to show
    // it.
    if (s == nullptr || v == nullptr || !s->setAFDEnabled(enabled)) return false;
    v->updatePosition();
    return true;
}

bool UIAppClient::setVideoDecoderConversionAndSignalling(DecoderSet set, const VideoDecoderConversionAndSignalling& value) {
    ApplicationDisplaySettings* s = settings(set);
    AnyVideoIF* v = video(set);
    if (s == nullptr || v == nullptr) return false;
    s->setVideoDecoderConversionAndSignalling(value);
    // With AFD on, the value is stored but the picture is not updated, and the result is false.
    if (s->getAFDEnabled()) return false;
    v->updatePosition();
    return true;
}

bool UIAppClient::setVideoDisplayFormat(DecoderSet set, VideoDisplayFormat format) {
    ApplicationDisplaySettings* s = settings(set);
    AnyVideoIF* v = video(set);
    // The settings and the video interface are told independently, so either may be missing. The
    // picture is updated only when the interface answers true to the new format.
    if (s != nullptr) s->setVideoDisplayFormat(format);
    if (v != nullptr && v->setVideoDisplayFormat(format)) v->updatePosition();
    return true;
}

bool UIAppClient::setVideoConversionScheme(DecoderSet set, const VideoConversion& scheme) {
    ApplicationDisplaySettings* s = settings(set);
    AnyVideoIF* v = video(set);
    if (s == nullptr || v == nullptr) return false;
    // The picture is updated only when the settings answer true. The result does not depend on
    // that: it tells whether the main television aspect ratio is 0, whichever set was asked for.
    if (s->setVideoConversionScheme(scheme)) v->updatePosition();
    return m_mainSettings->getTVAspectRatio() == 0;
}

bool UIAppClient::getVideoConversionScheme(DecoderSet set, VideoConversion& scheme) {
    ApplicationDisplaySettings* s = settings(set);
    if (s == nullptr) return false;
    scheme = s->getVideoConversionScheme();
    return true;
}

bool UIAppClient::setDisplayScalingMode(DecoderSet set, DisplayScalingConversionMode mode) {
    ApplicationDisplaySettings* s = settings(set);
    if (s == nullptr) return false;
    // When the settings answer false there is no picture update to make, and the call still counts
    // as done.
    if (!s->setDisplayScalingMode(mode)) return true;
    AnyVideoIF* v = video(set);
    return v != nullptr && v->updatePosition();
}

bool UIAppClient::performDisplayScaling(DecoderSet set, bool inDecoder) {
    ApplicationDisplaySettings* s = settings(set);
    AnyVideoIF* v = video(set);
    if (s == nullptr) return false;
    s->setDisplayScaling(inDecoder);
    return v != nullptr && v->updatePosition();
}

bool UIAppClient::setTVAspectRatio(TVAspectRatio ratio) {
    m_mainSettings->setTVAspectRatio(ratio);
    if (m_mainVideo != nullptr) m_mainVideo->updatePosition();
    // Both pictures share one television, so the ratio goes to the second settings too, provided
    // that set has both an interface and settings.
    if (m_secondVideo != nullptr && m_secondSettings != nullptr) {
        m_secondSettings->setTVAspectRatio(ratio);
        m_secondVideo->updatePosition();
    }
    return true;
}

// Stores the ratio for the same sets as setTVAspectRatio but calls no updatePosition, so the
// pictures are left for a later update.
bool UIAppClient::setTVAspectRatioSetting(TVAspectRatio ratio) {
    m_mainSettings->setTVAspectRatio(ratio);
    if (m_secondVideo != nullptr && m_secondSettings != nullptr) m_secondSettings->setTVAspectRatio(ratio);
    return true;
}

TVAspectRatio UIAppClient::getTVAspectRatio() { return m_mainSettings->getTVAspectRatio(); }

bool UIAppClient::setTVZoomMode(ZAZ_VideoTVZoomMode mode) {
    if (!m_mainSettings->setTVZoomMode(mode)) return false;
    if (m_mainVideo != nullptr) m_mainVideo->updatePosition();
    return true;
}

ZAZ_VideoTVZoomMode UIAppClient::getTVZoomMode() { return m_mainSettings->getTVZoomMode(); }

bool UIAppClient::setTVDefaultZoomMode(ZAZ_VideoTVZoomMode mode) {
    // The default mode is handed to the settings in every case. The picture is updated only if
    // they answer true and the current zoom mode is 1; with any other current mode the result is
    // false although the default was passed on.
    if (!m_mainSettings->setTVDefaultZoomMode(mode) || m_mainSettings->getTVZoomMode() != 1) return false;
    if (m_mainVideo != nullptr) m_mainVideo->updatePosition();
    return true;
}

bool UIAppClient::setWindowUpDown(bool up) {
    // A false from the settings is returned as it is and causes no picture update;
    // setWindowRightLeft works the same way.
    bool moved = m_mainSettings->setWindowUpDown(up);
    if (moved && m_mainVideo != nullptr) m_mainVideo->updatePosition();
    return moved;
}

bool UIAppClient::setWindowRightLeft(bool right) {
    bool moved = m_mainSettings->setWindowRightLeft(right);
    if (moved && m_mainVideo != nullptr) m_mainVideo->updatePosition();
    return moved;
}

int UIAppClient::getMaxWindowShiftSteps() { return m_mainSettings->getMaxWindowShiftSteps(); }
void UIAppClient::setMaxWindowShiftSteps(int n) { m_mainSettings->setMaxWindowShiftSteps(n); }
int UIAppClient::getCurrentVerticalShiftSteps() { return m_mainSettings->getCurrentVerticalShiftSteps(); }
int UIAppClient::getCurrentHorizontalShiftSteps() { return m_mainSettings->getCurrentHorizontalShiftSteps(); }
// Unlike setWindowUpDown, the two step setters and resetShiftSteps do not call updatePosition
// themselves; applyOverscan does that for the main picture.
bool UIAppClient::setVerticalShiftSteps(int n) { return m_mainSettings->setVerticalShiftSteps(n); }
bool UIAppClient::setHorizontalShiftSteps(int n) { return m_mainSettings->setHorizontalShiftSteps(n); }
void UIAppClient::resetShiftSteps() { m_mainSettings->resetShiftSteps(); }

// ---- HDMI ----

// The HDMI layer answers 0 whether it switched or could not (not initialised): whether HDCP is
// now as asked is read back from it.
bool UIAppClient::setHDMI_HDCP(bool enable) {
    ZAZ_HDMIHDCPEnableDisable(enable ? 1 : 0);
    bool done = (ZAZ_IsHDCPEnabled() != 0) == enable;
    // Done whether or not the switch succeeded: this call went to the HDMI layer directly, so the
    // state m_hdcp remembers having applied may no longer hold.
    if (m_hdcp != nullptr) m_hdcp->forgetAppliedState();
    return done;
}

int UIAppClient::setHDMI_HDCP_SRM(const uint8_t* srm, int length) {
    // A negative length is refused before the cast to unsigned, which would turn -1 into
    // 4294967295.
    if (srm == nullptr || length < 0) return 0;
    return ZAZ_HDMIHDCPReceiveSRM(srm, uint32_t(length));
}
