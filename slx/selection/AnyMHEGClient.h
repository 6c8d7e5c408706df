// AnyMHEGClient: the MHEG host's resource client. The service supervisor tells it what happens to
// the selection (resources, its own permission); the control API switches, steers and feeds the
// MHEG engine through it. Each call sets or clears one of the client's flags, or passes the request
// to the engine, and answers what the client reports.
#ifndef SLX_ANYMHEGCLIENT_H
#define SLX_ANYMHEGCLIENT_H

#include "porting/system/zaz_keys.h"
#include "slx/core/SolvaneMHEGProfile.h"
#include "utilities/UString.h"

class VideoWindowPair;

class AnyMHEGClient {
public:
    // The service supervisor's side.
    virtual void requestResources() = 0;
    virtual void releaseResources() = 0;
    virtual bool enabledByServiceSupervisor() = 0;
    virtual bool disabledByServiceSupervisor() = 0;
    // MHEG is enabled by the user interface.
    virtual bool isMhegEnabled() const = 0;

    // The control API's side.
    virtual bool enabledByUI() = 0;
    virtual bool disabledByUI() = 0;
    virtual bool restartApplication() = 0;
    virtual bool isMhegEnabledByServiceSuperVisor() const = 0;
    // Whether handleKeypress passes keys on to the engine.
    virtual bool keypressHandlerEnable(bool enable) = 0;
    // The key went to the engine (the handler is enabled and the engine takes the key).
    virtual bool handleKeypress(ZAZ_keypressId& key) = 0;
    virtual bool enableMhegPinProtection(bool enable) = 0;
    virtual bool camApplicationAvailable(unsigned int module, UString name, SolvaneMHEGProfile profile) = 0;
    virtual bool camApplicationUnavailable(unsigned int module) = 0;
    virtual bool selectMhegProfile(SolvaneMHEGProfile profile) = 0;
    virtual bool getMhegProfile(SolvaneMHEGProfile& profile) const = 0;
    virtual bool isMhegProfileSupported(SolvaneMHEGProfile profile) const = 0;
    // The running application lets the display be scaled.
    virtual bool allowDisplayScaling() = 0;
    // Reports of the control API's audio, subtitle and video operations: the streams of the
    // interaction channel's media player are to be chosen again after a preference or source
    // change; the audio description, subtitle or video preference changed; the display scaling
    // windows of the main decoder set changed.
    virtual void mediaPlayerReselectStreams() = 0;
    virtual void audioDescriptionPreferenceChanged() = 0;
    virtual void subtitlePreferenceChanged() = 0;
    virtual void videoPreferenceChanged() = 0;
    virtual void videoScalingChanged(const VideoWindowPair& displayWindows) = 0;

    virtual ~AnyMHEGClient() {}
};

#endif
