// AnyMHEGClient: the middleware's services to the MHEG engine host. The service supervisor tells it
// what happens to the selection (resources, its own permission); the control API switches, steers
// and feeds the engine through it; the engine's host functions reach the screen, keys, video,
// audio, subtitles, the interaction-channel media player, preferences, PIN state and IP settings
// through it. Operations that need a device answer false (or 0) while the client does not hold it.
#ifndef SLX_ANYMHEGCLIENT_H
#define SLX_ANYMHEGCLIENT_H

#include "hal/zaze/ColourModel.h"
#include "porting/system/zaz_keys.h"
#include "slx/av/AudioTypes.h"
#include "slx/av/DIRU_VideoScaling.h"
#include "slx/av/VideoDisplayTypes.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/core/DIRU_HostTypes.h"
#include "slx/core/DIRU_NonBufferedMediaPlayerTypes.h"
#include "slx/core/SolvaneMHEGProfile.h"
#include "utilities/URect.h"
#include "utilities/UString.h"

#include <cstdint>

class VideoWindowPair;
struct DIRU_IcsDecryptionData;
struct IPParams;

class AnyMHEGClient {
public:
    virtual ~AnyMHEGClient() {}

    // Engine profiles, in the middleware's numbering (converted both ways; other values refused).
    virtual bool selectMhegProfile(SolvaneMHEGProfile profile) = 0;
    virtual bool getMhegProfile(SolvaneMHEGProfile& profile) const = 0;
    virtual bool isMhegProfileSupported(SolvaneMHEGProfile profile) const = 0;

    // The three permissions that together let the engine hold its devices: resources wanted (the
    // service supervisor), enabled by the user interface, enabled for the current service.
    virtual void requestResources() = 0;
    virtual void releaseResources() = 0;
    virtual bool enabledByUI() = 0;
    virtual bool disabledByUI() = 0;
    virtual bool restartApplication() = 0;
    virtual bool enabledByServiceSupervisor() = 0;
    virtual bool disabledByServiceSupervisor() = 0;
    // MHEG is enabled by the user interface.
    virtual bool isMhegEnabled() const = 0;
    virtual bool isMhegEnabledByServiceSuperVisor() const = 0;
    // The key went to the engine (forwarding is enabled, the key has a host key id and the engine
    // took it).
    virtual bool handleKeypress(ZAZ_keypressId& key) = 0;

    // The OSD.
    virtual bool setDesktopColour(MHEG_colour colour) = 0;
    virtual MHEG_colour getDesktopColour() const = 0;
    // Whether handleKeypress passes keys on to the engine.
    virtual bool keypressHandlerEnable(bool enable) = 0;
    virtual void getOsdResolution(unsigned* width, unsigned* height) const = 0;
    virtual zaze::ColourModel getOsdColourModel() const = 0;
    // Positive with the plane's pixels and line pitch; the engine's side of the resource lock is
    // then held until osdUnlock. 0 (and nothing held) without the plane.
    virtual int osdLock(void** buffer, int* pitch) = 0;
    virtual void osdUnlock(const URect& changed) = 0;

    // Video scaling.
    virtual void adjustPointToGraphicPosition(int* x, int* y) = 0;
    // The running application lets the display be scaled.
    virtual bool allowDisplayScaling() = 0;
    virtual void recalculateMhegVideoScaling() = 0;
    // The display scaling windows of the main decoder set changed.
    virtual void videoScalingChanged(const VideoWindowPair& displayWindows) = 0;

    // Broadcast video of the presented service (tag -1: the default component).
    virtual bool videoStart(const DIRU_DVBService* service, int componentTag) = 0;
    virtual bool videoShow() = 0;
    virtual bool videoHide() = 0;
    virtual void videoPreferenceChanged() = 0;
    virtual bool freezeVideo(ZAZ_FreezeMode mode) = 0;
    virtual void suspendDsmccFilteringByUI(int tuner) = 0;
    virtual void resumeDsmccFilteringByUI(int tuner) = 0;

    // I-frames; the image plane (none in this receiver).
    virtual bool iframeLoad(const unsigned char* data, unsigned long length, DIRU_VideoStreamType type) = 0;
    virtual bool iframeShow() = 0;
    virtual bool iframeHide() = 0;
    virtual bool imagePlanePosition(const DIRU_DisplayWindow& input, const DIRU_DisplayWindow& output) = 0;
    virtual bool imagePlaneIframeLoad(const unsigned char* data, unsigned long length, DIRU_VideoStreamType type) = 0;
    virtual bool imagePlaneIframeShow() = 0;
    virtual bool imagePlaneIframeHide() = 0;

    // Broadcast audio and the audio clip player.
    virtual bool audioStart(const DIRU_DVBService* service, int componentTag) = 0;
    virtual bool audioPlaySample(unsigned long loops, void (*done)(void*), void* data) = 0;
    virtual bool audioFileLoad(const unsigned char* data, unsigned long length) = 0;
    virtual bool audioMute(DIRU_Mute_t mute) = 0;
    virtual bool audioFreeze(DIRU_Freeze_t freeze) = 0;
    virtual bool audioStop() = 0;
    virtual bool isAudioMuted() const = 0;

    // The interaction channel's media player.
    virtual bool mediaPlayerSelectVideoStream(int componentTag) = 0;
    virtual bool mediaPlayerSelectAudioStream(int componentTag) = 0;
    virtual bool mediaPlayerDecryptionKeys(const DIRU_IcsDecryptionData* keys) = 0;
    virtual bool mediaPlayerPlay(DIRU_NonBufferedMediaPlayerRequestCallback request, DIRU_NonBufferedMediaPlayerStatusCallback status,
                                 void* userData) = 0;
    virtual bool mediaPlayerRequestComplete(void* request, unsigned bytes, bool endOfData) = 0;
    virtual bool mediaPlayerFlush() = 0;
    virtual bool mediaPlayerStop() = 0;
    virtual bool mediaPlayerPause(bool pause) = 0;
    virtual bool mediaPlayerGetPosition(unsigned long long& bytes) const = 0;
    // The streams are to be chosen again after a preference or source change.
    virtual void mediaPlayerReselectStreams() = 0;

    // Preferences and the TV.
    virtual bool getTVAspectRatio(TVAspectRatio& ratio) const = 0;
    virtual bool camApplicationAvailable(unsigned int module, UString name, SolvaneMHEGProfile profile) = 0;
    virtual bool camApplicationUnavailable(unsigned int module) = 0;
    virtual bool isAudioDescriptionEnabled() const = 0;
    virtual void audioDescriptionPreferenceChanged() = 0;
    virtual bool areSubtitlesEnabled() const = 0;
    virtual void subtitlePreferenceChanged() = 0;
    virtual bool enableMhegPinProtection(bool enable) = 0;
    virtual bool isPinMechanismAvailable() const = 0;
    virtual bool isPinEnabled() const = 0;
    // The stored IP parameters of device 1 for device 1, of device 0 for any other value.
    virtual IPParams getIPSettings(uint32_t device) const = 0;
};

#endif
