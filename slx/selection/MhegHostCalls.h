// MhegHostCalls: the calls service selection and the MHEG client make into the MHEG host, the
// MHEG engine and the DSM-CC engine. The service change and filtering calls go to the DSM-CC
// engine's entry points once start-up has installed them (AnyDsmccHostEntryPoints); before that
// the service change is not passed anywhere, suspending filtering succeeds and resuming does
// nothing. The engine calls go to the MHEG engine's entry points (AnyMhegEngineEntryPoints); before
// they are installed they answer as an engine whose task is not running. The observer
// registration keeps its single holder.
#ifndef SLX_MHEGHOSTCALLS_H
#define SLX_MHEGHOSTCALLS_H

#include "slx/av/DIRU_VideoScaling.h"
#include "slx/core/DIRU_HostTypes.h"
#include "slx/core/DIRU_ServiceSelectionParameters.h"

class DIRU_MHEGServiceObserver;

// The tuner's service changes to the handle (0: none), with the MHEG engine's selection words
// when the request carried them.
void DIRU_ServiceChanging(int tuner, int handle, const DIRU_ServiceSelectionParameters* parameters);
// The MHEG engine's entry points.
// Restarts the running MHEG application; false when there is none to restart.
bool DIRU_ApplicationRestart();
// The host takes the display and keys from the engine, and gives them back; both return once the
// engine has acknowledged.
void DIRU_MhegSuspend();
void DIRU_MhegResume();
// True when the engine took the key.
bool DIRU_MhegSendKeypress(DIRU_KeypressId key);
// Profiles in the engine's numbering (0 "uk_106_mheg_profile" to 6 "uk_106_t2_mheg_profile").
bool DIRU_SelectProfile(int profile);
int DIRU_GetProfile();
int DIRU_IsProfileSupported(int profile);
void DIRU_AudioDescriptionPreferenceChanged();
void DIRU_SubtitlePreferenceChanged();
void DIRU_VideoPreferenceChanged();
void DIRU_ICStatusChanged();
DIRU_ReceiverAction DIRU_MhegVideoIframePosition(int videoAspect, DIRU_DisplayWindow* source, DIRU_DisplayWindow* destination,
                                                 DIRU_AspectRatio* aspect);
bool DIRU_SuspendFiltering(int tuner);
void DIRU_ResumeFiltering(int tuner);
// The observer becomes the single MHEG service observer; false while another one holds it.
bool RegisterMHEGServiceObserver(DIRU_MHEGServiceObserver& observer);
// Clears the registration when the observer holds it.
void UnregisterMHEGServiceObserver(DIRU_MHEGServiceObserver& observer);
// The registered observer, or null.
DIRU_MHEGServiceObserver* RegisteredMHEGServiceObserver();

#endif
