// The control task's video and output operations. Almost every one delegates to one collaborator:
// the UI application client, the video client, a system time clock, the audio interface's S/PDIF
// control, the content management processor or a porting-layer function. The task decides which
// decoder set, clock and tuner a call addresses, maps the results that need it, and tells the MHEG
// client of changed video preferences. None takes the task mutex; the collaborators guard their
// own state. A missing collaborator makes the operation false (0, or nothing).
#include "ivra/IVRAControlTask.h"

#include "slx/av/AnySubtitleControl.h"
#include "ivra/AnyUIAppClient.h"
#include "ivra/UIAppClient.h"
#include "ivra/OsdCapability.h"
#include "porting/media/zaz_stc.h"
#include "porting/media/zaz_vbi.h"
#include "porting/system/zaz_hardware_state.h"
#include "slx/av/AnyOutputResolutionMonitor.h"
#include "slx/av/AnySPDIFOutputControl.h"
#include "slx/av/AnySolvaneClient.h"
#include "slx/av/AudioIF.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/av/VideoIFScalingMessage.h"
#include "slx/selection/AnyMHEGClient.h"
#include "slx/selection/AnyNetworkHelper.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/servicelist/AnyContentManagementProcessor.h"
#include "slx/servicelist/AnySetTop.h"
#include "slx/servicelist/RFChannelDetails.h"

namespace {

// The OSD size answered for a plane the task does not know.
const int kDefaultOsdWidth = 1280, kDefaultOsdHeight = 720;
// OSD planes: 1 the UI's, 16 the image plane.
const unsigned kUiPlane = 1, kImagePlane = 16;

// The answer of a video preference change; the MHEG client is told of one the UI client applied.
bool preferenceApplied(bool applied, AnyMHEGClient* mheg) {
    if (applied && mheg != nullptr) mheg->videoPreferenceChanged();
    return applied;
}

}  // namespace

// ---- Decoders and clocks ----

SystemTimeClockIF* IVRAControlTask::selectedClock() const {
    DecoderSet set = m_selectedVideoDecoderSet.load();
    return set == DECODER_SET_MAIN || set == DECODER_SET_SECOND ? clockFor(set) : nullptr;
}

bool IVRAControlTask::selectVideoPid(int pid, ZAZ_VideoStreamType type) {
    DecoderSet set = m_selectedVideoDecoderSet.load();
    AnySolvaneClient* video = videoClient();
    if (video == nullptr || !video->setTransportStreamSource(set, static_cast<ZAZ_DeviceSource>(m_selectedTuner.load()))) return false;
    video->showVideo(set);
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->selectVideoPid(set, pid, type);
}

bool IVRAControlTask::deselectVideoPid() {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->deselectVideoPid(m_selectedVideoDecoderSet.load());
}

bool IVRAControlTask::selectVideoDeviceSource(ZAZ_DeviceSource source) {
    AnySolvaneClient* video = videoClient();
    return video != nullptr && video->setTransportStreamSource(m_selectedVideoDecoderSet.load(), source);
}

bool IVRAControlTask::selectPcrPid(int pid) {
    SystemTimeClockIF* clock = selectedClock();
    return clock != nullptr && clock->setPcrPid(static_cast<unsigned>(pid));
}

bool IVRAControlTask::clearPcrPid() {
    SystemTimeClockIF* clock = selectedClock();
    return clock != nullptr && clock->clearPcrPid();
}

bool IVRAControlTask::getDecoderClock(DecoderSet decoderSet, unsigned& low, unsigned& high) {
    if (decoderSet != DECODER_SET_MAIN && decoderSet != DECODER_SET_SECOND) return false;
    SystemTimeClockIF* clock = clockFor(decoderSet);
    zidad_uint64s value = {0, 0};
    if (clock == nullptr || !clock->getDecoderClock(&value)) return false;
    low = value.low;
    high = value.high;
    return true;
}

// ---- Video window and state ----

AnyVideoInterface* IVRAControlTask::requestVideo() {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    if (ui == nullptr) return nullptr;
    ui->requestVideo();
    return ui->videoInterface();
}

void IVRAControlTask::releaseVideo(AnyVideoInterface*) {
    if (m_collaborators.uiAppClient != nullptr) m_collaborators.uiAppClient->releaseVideo();
}

bool IVRAControlTask::setVideoPosition(const IVRARect& input, const IVRARect& output) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->setVideoPosition(m_selectedVideoDecoderSet.load(), input, output);
}

bool IVRAControlTask::getVideoPosition(IVRARect& input, IVRARect& output) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->getVideoPosition(m_selectedVideoDecoderSet.load(), input, output);
}

bool IVRAControlTask::setNativeResolution(unsigned width, unsigned height) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->setNativeResolution(m_selectedVideoDecoderSet.load(), width, height);
}

unsigned IVRAControlTask::getVideoDecodeWidth() {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr ? ui->getDecodeWidth(m_selectedVideoDecoderSet.load()) : 0;
}

unsigned IVRAControlTask::getVideoDecodeHeight() {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr ? ui->getDecodeHeight(m_selectedVideoDecoderSet.load()) : 0;
}

bool IVRAControlTask::isVideoDecodingPresent(DecoderSet decoderSet) {
    return m_collaborators.uiAppClient != nullptr && m_collaborators.uiAppClient->isVideoDecodingPresent(decoderSet);
}

bool IVRAControlTask::isVideoProgressive() {
    return m_collaborators.uiAppClient != nullptr && m_collaborators.uiAppClient->isVideoProgressive();
}

bool IVRAControlTask::videoFreeze(bool freeze) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->freezeVideo(m_selectedVideoDecoderSet.load(), freeze ? ZAZ_FREEZE : ZAZ_PLAY_NORMAL_SPEED);
}

void IVRAControlTask::getAvailableVideoSources(VectorOfVideoSource& sources) {
    if (ServiceSupervisor* main = mainSupervisorObject()) main->getAvailableVideoSources(sources);
}

// The MHEG client reselects its streams also when there is no main supervisor.
void IVRAControlTask::selectVideoSource(const VideoSource& source) {
    if (ServiceSupervisor* main = mainSupervisorObject()) {
        main->selectVideoSource(source);
        main->restartCurrent(false);
    }
    if (m_mheg != nullptr) m_mheg->mediaPlayerReselectStreams();
}

// ---- Video encoder and RF modulator ----

bool IVRAControlTask::videoEncodingMode(ZAZ_VideoEncodingMode mode) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    if (ui == nullptr || !ui->setVideoEncodingMode(m_selectedVideoDecoderSet.load(), mode)) return false;
    int channel = m_modulatorChannel.load();
    RFChannelDetails details;
    // The modulator of this product takes the mode alone; the channel's details only say that
    // the modulator carries one.
    if (channel != 0 && m_collaborators.networkHelper != nullptr && m_collaborators.networkHelper->getRFChannelDetails(channel, details)) {
        ZAZ_HardwareModulator(static_cast<int>(mode));
    }
    return true;
}

bool IVRAControlTask::getVideoEncodingCapability(unsigned* capability) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->encodingCapability(m_selectedVideoDecoderSet.load(), capability);
}

bool IVRAControlTask::getVideoEncodingMode(ZAZ_VideoEncodingMode& mode) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->videoEncodingMode(m_selectedVideoDecoderSet.load(), mode);
}

// ---- Aspect ratio, scaling and conversion ----

bool IVRAControlTask::getTVAspectRatio(TVAspectRatio& ratio) {
    if (m_collaborators.uiAppClient != nullptr) ratio = m_collaborators.uiAppClient->getTVAspectRatio();
    return true;
}

// Until a subtitle preference has been applied, the television's aspect also weights the
// subtitle streams' display ratios (8, below the 16 the task's own rebuilt preference uses) and
// applies that preference. The HDMI output is told the aspect on every call for 4:3 or 16:9, so
// the television never keeps a stale aspect once subtitles have a preference.
bool IVRAControlTask::setTVAspectRatio(TVAspectRatio ratio) {
    if (ratio == 0 || ratio == 1) ZAZ_HDMISetTVAspectRatio(static_cast<int>(ratio));
    if (!m_subtitlePreferenceApplied.load()) {
        SubtitlePreference preference;
        getSubtitlePreference(preference);
        if (ratio == 0) {
            preference.displayRatio[1] = 8;
            preference.displayRatio[2] = 0;
        } else if (ratio == 1) {
            preference.displayRatio[1] = 0;
            preference.displayRatio[2] = 8;
        }
        setSubtitlePreference(preference);
    }
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return preferenceApplied(ui != nullptr && ui->setTVAspectRatio(ratio), m_mheg);
}

bool IVRAControlTask::getVideoAspectRatio(ZAZ_VideoAspectRatio& ratio) {
    return m_collaborators.uiAppClient != nullptr && m_collaborators.uiAppClient->getVideoAspectRatio(ratio);
}

bool IVRAControlTask::getVideoExactAspectRatio(float& ratio) {
    return m_collaborators.uiAppClient != nullptr && m_collaborators.uiAppClient->getVideoExactAspectRatio(ratio);
}

bool IVRAControlTask::setVideoScalingEnabled(bool enabled) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->setVideoScalingEnabled(m_selectedVideoDecoderSet.load(), enabled);
}

bool IVRAControlTask::setAFDEnabled(bool enabled) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->setAFDEnabled(m_selectedVideoDecoderSet.load(), enabled);
}

bool IVRAControlTask::setVideoDisplayFormat(VideoDisplayFormat format) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->setVideoDisplayFormat(m_selectedVideoDecoderSet.load(), format);
}

bool IVRAControlTask::getVideoConversionScheme(VideoConversion& scheme) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->getVideoConversionScheme(m_selectedVideoDecoderSet.load(), scheme);
}

bool IVRAControlTask::setVideoConversionScheme(const VideoConversion& scheme) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return preferenceApplied(ui != nullptr && ui->setVideoConversionScheme(m_selectedVideoDecoderSet.load(), scheme), m_mheg);
}

bool IVRAControlTask::performDisplayScalingInDecoder(bool inDecoder) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return preferenceApplied(ui != nullptr && ui->performDisplayScaling(m_selectedVideoDecoderSet.load(), inDecoder), m_mheg);
}

bool IVRAControlTask::setDisplayScalingMode(DisplayScalingConversionMode mode) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return preferenceApplied(ui != nullptr && ui->setDisplayScalingMode(m_selectedVideoDecoderSet.load(), mode), m_mheg);
}

bool IVRAControlTask::setVideoDecoderConversionAndSignalling(const VideoDecoderConversionAndSignalling& value) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    return ui != nullptr && ui->setVideoDecoderConversionAndSignalling(m_selectedVideoDecoderSet.load(), value);
}

// The scaling of the main decoder set goes to the MHEG client; any other set's is dropped.
void IVRAControlTask::handleVideoIfScalingMessageLocked(AnyMessage& message) {
    const VideoIFScalingMessage& scaling = static_cast<const VideoIFScalingMessage&>(message);
    if (scaling.decoderSet() != DECODER_SET_MAIN || m_mheg == nullptr) return;
    m_mheg->videoScalingChanged(scaling.displayScalingWindows());
}

// ---- HDMI ----

// The porting layer's own code is returned; only an applied change (0) reaches the monitor.
int IVRAControlTask::setHdmiOutputResolution(ZAZ_HDMIOutputResolution resolution, bool keepSound, bool flag) {
    int code = ZAZ_HDMISetResolution(resolution, keepSound ? 1 : 0, flag ? 1 : 0);
    if (code == 0 && m_collaborators.outputResolutionMonitor != nullptr) m_collaborators.outputResolutionMonitor->hdmiOutputResolutionChanged();
    return code;
}

uint32_t IVRAControlTask::getSupportedHDMIOutputResolutions() { return ZAZ_HDMIGetSupportedVideoOutputResolutions(); }

ZAZ_HDMIOutputResolution IVRAControlTask::getCurrentHDMIOutputResolution() { return ZAZ_HDMIGetCurrentHDMIVideoOutputResolution(); }

ZAZ_HDMIOutputResolution IVRAControlTask::getBestHDMIOutputResolution() { return ZAZ_HDMIGetBestHDMIVideoOutputResolution(); }

// The HDMI layer of this product routes compressed audio by the sink's abilities by itself.
bool IVRAControlTask::setHDMIAudioOutput(AudioOutputType) {
    ZAZ_HDMISetOutputType();
    return true;
}

bool IVRAControlTask::muteHDMI() { return ZAZ_HDMIMute() == 1; }

bool IVRAControlTask::unmuteHDMI() { return ZAZ_HDMIUnmute() == 1; }

// ---- S/PDIF ----

namespace {

AnySPDIFOutputControl* spdifOf(AudioIF* audio) { return audio != nullptr ? audio->getSPDIFOutputControl() : nullptr; }

}  // namespace

int IVRAControlTask::getSPDIFMaximumAudioDelay() {
    AnySPDIFOutputControl* spdif = spdifOf(m_collaborators.audio);
    return spdif != nullptr ? spdif->getMaximumAudioDelay() : 0;
}

int IVRAControlTask::getSPDIFDefaultAudioDelay() {
    AnySPDIFOutputControl* spdif = spdifOf(m_collaborators.audio);
    return spdif != nullptr ? spdif->getDefaultAudioDelay() : 0;
}

int IVRAControlTask::getSPDIFAudioDelay() {
    AnySPDIFOutputControl* spdif = spdifOf(m_collaborators.audio);
    return spdif != nullptr ? spdif->getAudioDelay() : 0;
}

bool IVRAControlTask::setSPDIFAudioDelay(int delay) {
    AnySPDIFOutputControl* spdif = spdifOf(m_collaborators.audio);
    return spdif != nullptr && spdif->setAudioDelay(delay);
}

bool IVRAControlTask::setSPDIFAudioOutput(AudioOutputType type) {
    AnySPDIFOutputControl* spdif = spdifOf(m_collaborators.audio);
    return spdif != nullptr && spdif->setAudioOutput(type);
}

bool IVRAControlTask::setCopyProtectionSPDIF_SCMS(bool first, bool second) {
    AnySPDIFOutputControl* spdif = spdifOf(m_collaborators.audio);
    return spdif != nullptr && spdif->setSCMS(first, second);
}

// ---- SCART ----

bool IVRAControlTask::setScartOn(int scart) { return scart >= 0 && scart < 2 && ZAZ_ScartOnOff(scart, 1) == 1; }

bool IVRAControlTask::setScartOff(int scart) { return scart >= 0 && scart < 2 && ZAZ_ScartOnOff(scart, 0) == 1; }

bool IVRAControlTask::setScartVideoOutputMode(int scart, ZAZ_ScartVideoOutputMode mode) {
    return scart >= 0 && scart < 2 && ZAZ_ScartSetVideoOutputMode(scart, mode) == 1;
}

// ---- Output protection and levels ----

void IVRAControlTask::setContentProtectors(ContentProtectorHDCP* hdcp, ContentProtectorAACS* aacs0, ContentProtectorAACS* aacs1) {
    m_hdcp = hdcp;
    m_aacs[0] = aacs0;
    m_aacs[1] = aacs1;
}

// The porting layer's code mapped: 1 gives 2, 2 gives 3, anything else 0.
int IVRAControlTask::setCopyProtectionHDMI_HDCP_SRM(const uint8_t* srm, int length) {
    AnyUIAppClient* ui = m_collaborators.uiAppClient;
    if (ui == nullptr) return 0;
    switch (ui->setHDMI_HDCP_SRM(srm, length)) {
        case 1:
            return 2;
        case 2:
            return 3;
        default:
            return 0;
    }
}

bool IVRAControlTask::setCopyProtectionAACS(const ZAZ_AACSSettings& settings) {
    return ZAZ_AACSSet(static_cast<unsigned>(m_selectedTuner.load()), &settings) == 1;
}

void IVRAControlTask::setHDCPDefaultBehaviour(bool enabled) {
    if (AnyContentManagementProcessor* processor = m_setTop.contentManagementProcessor()) processor->setHDCPDefaultBehaviour(enabled);
}

bool IVRAControlTask::queryVBICopyProtectionCGMSA(uint32_t& cgmsa) {
    cgmsa = ZAZ_VBICopyProtectionCGMSAGet(nullptr);
    return true;
}

// 255 means the service carries no level.
bool IVRAControlTask::queryNordigContentProtectionLevel(uint8_t& level) {
    ServiceSupervisor* main = mainSupervisorObject();
    if (main == nullptr) return false;
    int value = main->getNordigContentProtectionLevel();
    if (value == 255) return false;
    level = static_cast<uint8_t>(value);
    return true;
}

// ---- OSD ----

bool IVRAControlTask::getOSDScreenResolution(unsigned plane, int& width, int& height) {
    if (plane == kUiPlane) {
        AnyUIAppClient* ui = m_collaborators.uiAppClient;
        if (ui == nullptr) return false;
        width = ui->getOSDWidth();
        height = ui->getOSDHeight();
        return true;
    }
    // No image client is built: its plane's size is not known.
    if (plane == kImagePlane) return false;
    width = kDefaultOsdWidth;
    height = kDefaultOsdHeight;
    return true;
}

bool IVRAControlTask::getOSDCapability(ZAZ_OsdCapability* capability) { return queryOsdCapability(capability); }

// The UI application client start-up made, or null.
UIAppClient* IVRAControlTask::getUIAppClient() const { return dynamic_cast<UIAppClient*>(m_collaborators.uiAppClient); }
