#include "slx/selection/MhegHostCalls.h"

#include "slx/selection/AnyDsmccHostEntryPoints.h"
#include "slx/selection/AnyMhegEngineEntryPoints.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex& registrationMutex() {
    static std::mutex mutex;
    return mutex;
}

DIRU_MHEGServiceObserver* s_observer = nullptr;
std::atomic<AnyDsmccHostEntryPoints*> s_dsmcc{nullptr};
std::atomic<AnyMhegEngineEntryPoints*> s_engine{nullptr};

}  // namespace

void setDsmccHostEntryPoints(AnyDsmccHostEntryPoints* entryPoints) { s_dsmcc.store(entryPoints); }

void DIRU_ServiceChanging(int tuner, int handle, const DIRU_ServiceSelectionParameters* parameters) {
    if (AnyDsmccHostEntryPoints* dsmcc = s_dsmcc.load()) dsmcc->serviceChanging(tuner, handle, parameters);
}

void setMhegEngineEntryPoints(AnyMhegEngineEntryPoints* entryPoints) { s_engine.store(entryPoints); }

AnyMhegEngineEntryPoints* mhegEngineEntryPoints() { return s_engine.load(); }

bool DIRU_ApplicationRestart() {
    AnyMhegEngineEntryPoints* engine = s_engine.load();
    return engine != nullptr && engine->applicationRestart();
}

void DIRU_MhegSuspend() {
    if (AnyMhegEngineEntryPoints* engine = s_engine.load()) engine->mhegSuspend();
}

void DIRU_MhegResume() {
    if (AnyMhegEngineEntryPoints* engine = s_engine.load()) engine->mhegResume();
}

bool DIRU_MhegSendKeypress(DIRU_KeypressId key) {
    AnyMhegEngineEntryPoints* engine = s_engine.load();
    return engine != nullptr && engine->mhegSendKeypress(key);
}

bool DIRU_SelectProfile(int profile) {
    AnyMhegEngineEntryPoints* engine = s_engine.load();
    return engine != nullptr && engine->selectProfile(profile);
}

int DIRU_GetProfile() {
    AnyMhegEngineEntryPoints* engine = s_engine.load();
    return engine != nullptr ? engine->getProfile() : 0;
}

int DIRU_IsProfileSupported(int profile) {
    AnyMhegEngineEntryPoints* engine = s_engine.load();
    return engine != nullptr ? engine->isProfileSupported(profile) : 0;
}

void DIRU_AudioDescriptionPreferenceChanged() {
    if (AnyMhegEngineEntryPoints* engine = s_engine.load()) engine->audioDescriptionPreferenceChanged();
}

void DIRU_SubtitlePreferenceChanged() {
    if (AnyMhegEngineEntryPoints* engine = s_engine.load()) engine->subtitlePreferenceChanged();
}

void DIRU_VideoPreferenceChanged() {
    if (AnyMhegEngineEntryPoints* engine = s_engine.load()) engine->videoPreferenceChanged();
}

void DIRU_ICStatusChanged() {
    if (AnyMhegEngineEntryPoints* engine = s_engine.load()) engine->icStatusChanged();
}

DIRU_ReceiverAction DIRU_MhegVideoIframePosition(int videoAspect, DIRU_DisplayWindow* source, DIRU_DisplayWindow* destination,
                                                 DIRU_AspectRatio* aspect) {
    AnyMhegEngineEntryPoints* engine = s_engine.load();
    return engine != nullptr ? engine->videoIframePosition(videoAspect, source, destination, aspect) : 0;
}

bool DIRU_SuspendFiltering(int tuner) {
    AnyDsmccHostEntryPoints* dsmcc = s_dsmcc.load();
    return dsmcc ? dsmcc->suspendFiltering(tuner) != 0 : true;
}

void DIRU_ResumeFiltering(int tuner) {
    if (AnyDsmccHostEntryPoints* dsmcc = s_dsmcc.load()) dsmcc->resumeFiltering(tuner);
}

bool RegisterMHEGServiceObserver(DIRU_MHEGServiceObserver& observer) {
    std::lock_guard<std::mutex> lock(registrationMutex());
    if (s_observer != nullptr && s_observer != &observer) return false;
    s_observer = &observer;
    return true;
}

void UnregisterMHEGServiceObserver(DIRU_MHEGServiceObserver& observer) {
    std::lock_guard<std::mutex> lock(registrationMutex());
    if (s_observer == &observer) s_observer = nullptr;
}

DIRU_MHEGServiceObserver* RegisteredMHEGServiceObserver() {
    std::lock_guard<std::mutex> lock(registrationMutex());
    return s_observer;
}
