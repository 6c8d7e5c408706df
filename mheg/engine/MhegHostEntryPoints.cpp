#include "mheg/engine/MhegHostEntryPoints.h"

#include "hal/MhegProfile.h"
#include "mheg/engine/KeypressProcessor.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/engine/Video.h"
#include "mheg/host/MhegCarouselInterface.h"
#include "slx/dsmcc/AnyStreamInterface.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("mheg_host_entry", false);

namespace {

const unsigned kApplicationSuspended = 1u << 16;

bool postEngineEventIfRunning(int value) { return isMhegTaskRunning() && sendEngineEventToAsyncQueue(value); }

}  // namespace

MhegEngineEntryPoints& MhegEngineEntryPoints::instance() {
    static MhegEngineEntryPoints entryPoints;
    return entryPoints;
}

void MhegEngineEntryPoints::install() {
    setMhegEngineEntryPoints(&instance());
    hal::setMhegProfileQuery(&mhegEngineGetProfile);
}

void MhegEngineEntryPoints::remove() {
    hal::setMhegProfileQuery(nullptr);
    setMhegEngineEntryPoints(nullptr);
}

void MhegEngineEntryPoints::mhegSuspend() {
    MhegPresentationState& state = mheg::presentation();
    if (state.application.load()) state.status.fetch_or(kApplicationSuspended);
    ZIDAD_Message suspend = {{MSG_APP_SUSPEND, 0, 0}};
    if (isMhegTaskRunning() && PassMsgToTransitionQueue(&suspend, 5)) {
        ZIDAD_Message update = {{MSG_APP_UPDATE, 0, 0}};
        PassMsgToAsyncEventQueue(&update, 5);
        ZIDAD_SemaphoreWait(mheg::engineSemaphore());
    }
    setEngineState(1);
}

void MhegEngineEntryPoints::mhegResume() {
    ZIDAD_Message resume = {{MSG_APP_RESUME, 0, 0}};
    if (isMhegTaskRunning() && PassMsgToTransitionQueue(&resume, 5)) {
        AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
        MhegCarouselInterface* carousel = profile != nullptr ? profile->getMhegCarouselInterface() : nullptr;
        if (carousel != nullptr && carousel->usingDsmccForMhegFileSystem()) {
            ZIDAD_Message update = {{MSG_APP_UPDATE, 0, 0}};
            PassMsgToAsyncEventQueue(&update, 5);
        }
        ZIDAD_SemaphoreWait(mheg::engineSemaphore());
    }
    setEngineState(2);
    MhegPresentationState& state = mheg::presentation();
    if (state.application.load()) state.status.fetch_and(~kApplicationSuspended);
}

// A key the engine cannot use goes back to the receiver (false). One it takes is posted as
// UserInput, after its engine event when it raises one and a scene is current; when the UserInput
// post is refused (a full transition queue) the key is given back too, so that it is not lost.
bool MhegEngineEntryPoints::mhegSendKeypress(DIRU_KeypressId key) {
    if (!isMhegTaskRunning() || !mheg::presentation().application.load()) return false;
    int function = key, engineEvent = 0;
    bool raisesEvent = false;
    int found = KeypressProcessor::hostKeyLookup(key, function, engineEvent, raisesEvent);
    if (found != 2) return false;
    if (raisesEvent && mheg::presentation().scene.load()) {
        ZIDAD_Message event = {{MHEG_EVENT_ENGINE_EVENT, uintptr_t(uint32_t(engineEvent)), 0}};
        sendKeypressMessage(event, false);
    }
    ZIDAD_Message input = {{MHEG_EVENT_USER_INPUT, uintptr_t(uint32_t(function)), 0}};
    if (sendKeypressMessage(input, true)) return true;
    trace_output(&s_tracer, 2, 1, 0, trace_string("key %d refused by a full transition queue: given back\n", key));
    return false;
}

bool MhegEngineEntryPoints::selectProfile(int profile) {
    ZIDAD_Semaphore semaphore = mheg::selectProfileSemaphore();
    if (!isMhegTaskRunning() || semaphore == nullptr) return false;
    ZIDAD_Message message = {{MSG_SELECT_PROFILE_PREP, uintptr_t(profile), 0}};
    if (!PassMsgToTransitionQueue(&message, -1)) return false;
    ZIDAD_SemaphoreWait(semaphore);
    return MHEGProfileManager::getProfileType() == profile && MHEGProfileManager::getProfile() != nullptr;
}

int MhegEngineEntryPoints::getProfile() { return mhegEngineGetProfile(); }

int MhegEngineEntryPoints::isProfileSupported(int profile) {
    if (profile == 0) return 1;
    if (profile != 2 && profile != 5 && profile != 6) return 0;
    MHEGDisplayResources& display = mheg::displayResources();
    return display.hasOsd() && display.osdWidth() >= 1280 && display.osdHeight() >= 720 && display.isJpegSupportedByHal() ? 1 : 0;
}

bool MhegEngineEntryPoints::applicationRestart() {
    ZIDAD_Message message = {{MSG_DSMCC_APP_END, 0, 0}};
    if (!isMhegTaskRunning() || !PassMsgToTransitionQueue(&message, 5)) return false;
    return PassMsgToAsyncEventQueue(&message, 5);
}

void MhegEngineEntryPoints::audioDescriptionPreferenceChanged() {
    if (MHEGProfileManager::getProfileType() == 6) postEngineEventIfRunning(207);
}

void MhegEngineEntryPoints::subtitlePreferenceChanged() {
    if (MHEGProfileManager::getProfileType() == 6) postEngineEventIfRunning(8);
}

void MhegEngineEntryPoints::videoPreferenceChanged() { MHEG_VideoPreferenceChanged(); }

// Engine event 200 tells the profile with interaction channel that the channel's status changed.
void MhegEngineEntryPoints::icStatusChanged() {
    if (MHEGProfileManager::getProfileType() == 6) postEngineEventIfRunning(200);
}

// The windows the engine last worked out (the host asks on its own thread).
DIRU_ReceiverAction MhegEngineEntryPoints::videoIframePosition(int videoAspect, DIRU_DisplayWindow* source, DIRU_DisplayWindow* destination,
                                                               DIRU_AspectRatio* aspect) {
    return Video::iframePosition(videoAspect, source, destination, aspect);
}

int mhegEngineGetProfile() { return MHEGProfileManager::getProfileType(); }

bool DIRU_IsMhegUsingOsd() { return mheg::displayResources().hasVisibleSurfaces(); }

bool MHEGEmulator_ApplicationStart(const char* path) {
    char* copy = mhegCopyString(path);
    if (copy == nullptr) return false;
    ZIDAD_Message message = {{MSG_DSMCC_AUTO_BOOT_APP, reinterpret_cast<uintptr_t>(copy), 0}};
    if (PassMsgToTransitionQueue(&message, 5)) return true;
    delete[] copy;
    return false;
}

int MHEG_TerminateApplication(bool wait, bool restart) {
    if (!isMhegTaskRunning()) return 0;
    return eventProcessingTerminateApp(wait, restart);
}

void MHEG_NetworkBootInfo(int event) {
    if (MHEGProfileManager::getProfileType() == 4 || !isMhegTaskRunning()) return;
    if (event == 1) MHEG_TerminateApplication(false, false);
    else if (event == 2) sendEngineEventToAsyncQueue(9);
}

bool MHEG_PostFileAvailability(unsigned engineRef, AnyMhegFilesystem& filesystem, void* handle, AnyMhegFilesystemClient::Response response,
                               bool transition) {
    if (!isMhegTaskRunning() || engineRef == 0 || handle == nullptr) return false;
    MhegFileCompletion* record = new (mheg_alloc) MhegFileCompletion{&filesystem, handle, int(response)};
    if (record == nullptr) return false;
    uint32_t code = response == AnyMhegFilesystemClient::Success ? MSG_DSMCC_FILE_AVAILABLE : MSG_DSMCC_FILE_UNAVAILABLE;
    ZIDAD_Message message = {{code, reinterpret_cast<uintptr_t>(record), engineRef}};
    bool posted = transition ? PassMsgToTransitionQueue(&message, 5) : PassMsgToAsyncEventQueue(&message);
    if (!posted) delete record;
    return posted;
}

bool MHEG_PostEventMsg(ZIDAD_Message& message) { return isMhegTaskRunning() && PassMsgToAsyncEventQueue(&message); }

bool MHEG_PostTransitionMsg(ZIDAD_Message& message) { return isMhegTaskRunning() && PassMsgToTransitionQueue(&message, 5); }

bool MHEG_PostStreamEventNotification(unsigned linkRef, const char* name) {
    if (!isMhegTaskRunning() || linkRef == 0) return false;
    char* copy = mhegCopyString(name != nullptr ? name : "");
    if (copy == nullptr) return false;
    ZIDAD_Message message = {{MSG_DSMCC_STREAM_EVENT_ARRIVED, reinterpret_cast<uintptr_t>(copy), linkRef}};
    if (PassMsgToAsyncEventQueue(&message)) return true;
    delete[] copy;
    return false;
}

bool MHEG_PostStreamAvailability(unsigned streamRef, const dsmcc::AnyStreamRequest& request) {
    if (!isMhegTaskRunning() || streamRef == 0) return false;
    uint32_t code = request.status() == dsmcc::AnyStreamRequest::kReady ? MSG_DSMCC_STREAM_OBJECT_AVAILABLE : MSG_DSMCC_STREAM_OBJECT_UNAVAILABLE;
    ZIDAD_Message message = {{code, reinterpret_cast<uintptr_t>(&request), streamRef}};
    return PassMsgToAsyncEventQueue(&message);
}

void MHEG_VideoPreferenceChanged() {
    if (MHEGProfileManager::getProfileType() != 4) postEngineEventIfRunning(6);
}

void MHEG_NonDestructiveTuneOK() {
    if (MHEGProfileManager::getProfileType() != 4) postEngineEventIfRunning(10);
}
