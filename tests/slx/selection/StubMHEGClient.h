// StubMHEGClient: an MHEG client that does nothing and answers false, for tests to override the
// few operations they watch.
#ifndef TESTS_SLX_SELECTION_STUBMHEGCLIENT_H
#define TESTS_SLX_SELECTION_STUBMHEGCLIENT_H

#include "ivra/IPParams.h"
#include "slx/selection/AnyMHEGClient.h"

class StubMHEGClient : public AnyMHEGClient {
public:
    void requestResources() override {}
    void releaseResources() override {}
    bool enabledByServiceSupervisor() override { return false; }
    bool disabledByServiceSupervisor() override { return false; }
    bool isMhegEnabled() const override { return false; }
    bool enabledByUI() override { return false; }
    bool disabledByUI() override { return false; }
    bool restartApplication() override { return false; }
    bool isMhegEnabledByServiceSuperVisor() const override { return false; }
    bool keypressHandlerEnable(bool) override { return false; }
    bool handleKeypress(ZAZ_keypressId&) override { return false; }
    bool enableMhegPinProtection(bool) override { return false; }
    bool camApplicationAvailable(unsigned int, UString, SolvaneMHEGProfile) override { return false; }
    bool camApplicationUnavailable(unsigned int) override { return false; }
    bool selectMhegProfile(SolvaneMHEGProfile) override { return false; }
    bool getMhegProfile(SolvaneMHEGProfile&) const override { return false; }
    bool isMhegProfileSupported(SolvaneMHEGProfile) const override { return false; }
    bool allowDisplayScaling() override { return false; }
    void mediaPlayerReselectStreams() override {}
    void audioDescriptionPreferenceChanged() override {}
    void subtitlePreferenceChanged() override {}
    void videoPreferenceChanged() override {}
    void videoScalingChanged(const VideoWindowPair&) override {}
    bool setDesktopColour(MHEG_colour) override { return false; }
    MHEG_colour getDesktopColour() const override { return 0; }
    void getOsdResolution(unsigned* width, unsigned* height) const override { *width = 0, *height = 0; }
    zaze::ColourModel getOsdColourModel() const override { return zaze::ColourModel::CLUT8; }
    int osdLock(void**, int*) override { return 0; }
    void osdUnlock(const URect&) override {}
    void adjustPointToGraphicPosition(int*, int*) override {}
    void recalculateMhegVideoScaling() override {}
    bool videoStart(const DIRU_DVBService*, int) override { return false; }
    bool videoShow() override { return false; }
    bool videoHide() override { return false; }
    bool freezeVideo(ZAZ_FreezeMode) override { return false; }
    void suspendDsmccFilteringByUI(int) override {}
    void resumeDsmccFilteringByUI(int) override {}
    bool iframeLoad(const unsigned char*, unsigned long, DIRU_VideoStreamType) override { return false; }
    bool iframeShow() override { return false; }
    bool iframeHide() override { return false; }
    bool imagePlanePosition(const DIRU_DisplayWindow&, const DIRU_DisplayWindow&) override { return false; }
    bool imagePlaneIframeLoad(const unsigned char*, unsigned long, DIRU_VideoStreamType) override { return false; }
    bool imagePlaneIframeShow() override { return false; }
    bool imagePlaneIframeHide() override { return false; }
    bool audioStart(const DIRU_DVBService*, int) override { return false; }
    bool audioPlaySample(unsigned long, void (*)(void*), void*) override { return false; }
    bool audioFileLoad(const unsigned char*, unsigned long) override { return false; }
    bool audioMute(DIRU_Mute_t) override { return false; }
    bool audioFreeze(DIRU_Freeze_t) override { return false; }
    bool audioStop() override { return false; }
    bool isAudioMuted() const override { return false; }
    bool mediaPlayerSelectVideoStream(int) override { return false; }
    bool mediaPlayerSelectAudioStream(int) override { return false; }
    bool mediaPlayerDecryptionKeys(const DIRU_IcsDecryptionData*) override { return false; }
    bool mediaPlayerPlay(DIRU_NonBufferedMediaPlayerRequestCallback, DIRU_NonBufferedMediaPlayerStatusCallback, void*) override {
        return false;
    }
    bool mediaPlayerRequestComplete(void*, unsigned, bool) override { return false; }
    bool mediaPlayerFlush() override { return false; }
    bool mediaPlayerStop() override { return false; }
    bool mediaPlayerPause(bool) override { return false; }
    bool mediaPlayerGetPosition(unsigned long long&) const override { return false; }
    bool getTVAspectRatio(TVAspectRatio&) const override { return false; }
    bool isAudioDescriptionEnabled() const override { return false; }
    bool areSubtitlesEnabled() const override { return false; }
    bool isPinMechanismAvailable() const override { return false; }
    bool isPinEnabled() const override { return false; }
    IPParams getIPSettings(uint32_t) const override { return IPParams(); }
};

#endif
