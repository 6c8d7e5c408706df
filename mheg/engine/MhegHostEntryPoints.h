// The engine's host entry points: the DIRU_ functions the MHEG client and the control task reach
// through the entry-point table (MhegEngineEntryPoints, installed with setMhegEngineEntryPoints),
// the start of an application by name, and the MHEG_ posting interface of the DSM-CC glue and
// the engine's own objects. Called on host threads; they post to the engine's queues and read
// engine-wide state.
#ifndef MHEG_ENGINE_MHEGHOSTENTRYPOINTS_H
#define MHEG_ENGINE_MHEGHOSTENTRYPOINTS_H

#include "mheg/host/AnyMhegFilesystemClient.h"
#include "slx/selection/AnyMhegEngineEntryPoints.h"
#include "utilities/os/zidad_os.h"

class Root;
namespace dsmcc {
class AnyStreamRequest;
}
namespace quolt {
class String;
}

class MhegEngineEntryPoints : public AnyMhegEngineEntryPoints {
public:
    void mhegSuspend() override;
    void mhegResume() override;
    bool mhegSendKeypress(DIRU_KeypressId key) override;
    bool selectProfile(int profile) override;
    int getProfile() override;
    int isProfileSupported(int profile) override;
    bool applicationRestart() override;
    void audioDescriptionPreferenceChanged() override;
    void subtitlePreferenceChanged() override;
    void videoPreferenceChanged() override;
    void icStatusChanged() override;
    DIRU_ReceiverAction videoIframePosition(int videoAspect, DIRU_DisplayWindow* source, DIRU_DisplayWindow* destination,
                                            DIRU_AspectRatio* aspect) override;

    // The engine's table; installs it (and the graphics layer's profile query) or removes it.
    static MhegEngineEntryPoints& instance();
    static void install();
    static void remove();
};

// The engine's answer to DIRU_GetProfile, also the graphics layer's profile query.
int mhegEngineGetProfile();
bool DIRU_IsMhegUsingOsd();

// Starts the application file at the path (copied); the post's result.
bool MHEGEmulator_ApplicationStart(const char* path);

// Posting interface: nothing happens while the engine task is not running (false).
int MHEG_TerminateApplication(bool wait, bool restart);
// 1 ends the application, 2 tells it of a change.
void MHEG_NetworkBootInfo(int event);
// The engine reference stands for the requesting object (0 is refused as no object).
bool MHEG_PostFileAvailability(unsigned engineRef, AnyMhegFilesystem& filesystem, void* handle,
                               AnyMhegFilesystemClient::Response response, bool transition);
bool MHEG_PostEventMsg(ZIDAD_Message& message);
bool MHEG_PostTransitionMsg(ZIDAD_Message& message);
bool MHEG_PostStreamEventNotification(unsigned linkRef, const char* name);
bool MHEG_PostStreamAvailability(unsigned streamRef, const dsmcc::AnyStreamRequest& request);
void MHEG_VideoPreferenceChanged();
void MHEG_NonDestructiveTuneOK();

#endif
