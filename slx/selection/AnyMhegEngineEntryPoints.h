// AnyMhegEngineEntryPoints: the MHEG engine's host entry points as the MHEG client and the control
// task reach them (DIRU_MhegSuspend and the others in MhegHostCalls). The engine, which lies
// above, installs itself at start-up (setMhegEngineEntryPoints); until then the calls answer as an
// engine whose task is not running: no key taken, suspend and resume acknowledged at once,
// profile 0 current, no application to restart, no video placement.
#ifndef SLX_ANYMHEGENGINEENTRYPOINTS_H
#define SLX_ANYMHEGENGINEENTRYPOINTS_H

#include "slx/av/DIRU_VideoScaling.h"
#include "slx/core/DIRU_HostTypes.h"

class AnyMhegEngineEntryPoints {
public:
    virtual void mhegSuspend() = 0;
    virtual void mhegResume() = 0;
    // True when the engine took the key.
    virtual bool mhegSendKeypress(DIRU_KeypressId key) = 0;
    // Profiles in the engine's numbering.
    virtual bool selectProfile(int profile) = 0;
    virtual int getProfile() = 0;
    virtual int isProfileSupported(int profile) = 0;
    virtual bool applicationRestart() = 0;
    virtual void audioDescriptionPreferenceChanged() = 0;
    virtual void subtitlePreferenceChanged() = 0;
    virtual void videoPreferenceChanged() = 0;
    virtual void icStatusChanged() = 0;
    // The video's (or I-frame's) windows for an assumed video aspect (0 4:3, 1 16:9) in 720x576
    // coordinates and the scene's aspect ratio; the receiver action (0 when not running).
    virtual DIRU_ReceiverAction videoIframePosition(int videoAspect, DIRU_DisplayWindow* source, DIRU_DisplayWindow* destination,
                                                    DIRU_AspectRatio* aspect) = 0;
    virtual ~AnyMhegEngineEntryPoints() {}
};

// The answers of an engine whose task is not running, for entry points that override only what
// they watch (the test programs' and the benchmarks' engines).
class NotRunningMhegEngine : public AnyMhegEngineEntryPoints {
public:
    void mhegSuspend() override {}
    void mhegResume() override {}
    bool mhegSendKeypress(DIRU_KeypressId) override { return false; }
    bool selectProfile(int) override { return false; }
    int getProfile() override { return 0; }
    int isProfileSupported(int) override { return 0; }
    bool applicationRestart() override { return false; }
    void audioDescriptionPreferenceChanged() override {}
    void subtitlePreferenceChanged() override {}
    void videoPreferenceChanged() override {}
    void icStatusChanged() override {}
    DIRU_ReceiverAction videoIframePosition(int, DIRU_DisplayWindow*, DIRU_DisplayWindow*, DIRU_AspectRatio*) override { return 0; }
};

// Installs the entry points (null removes them). Called at start-up and shut-down only.
void setMhegEngineEntryPoints(AnyMhegEngineEntryPoints* entryPoints);
// The installed entry points, or null.
AnyMhegEngineEntryPoints* mhegEngineEntryPoints();

#endif
