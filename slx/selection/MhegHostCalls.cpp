#include "slx/selection/MhegHostCalls.h"

#include "slx/selection/AnyDsmccHostEntryPoints.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex& registrationMutex() {
    static std::mutex mutex;
    return mutex;
}

DIRU_MHEGServiceObserver* s_observer = nullptr;
std::atomic<AnyDsmccHostEntryPoints*> s_dsmcc{nullptr};

}  // namespace

void setDsmccHostEntryPoints(AnyDsmccHostEntryPoints* entryPoints) { s_dsmcc.store(entryPoints); }

void DIRU_ServiceChanging(int tuner, int handle, const DIRU_ServiceSelectionParameters* parameters) {
    if (AnyDsmccHostEntryPoints* dsmcc = s_dsmcc.load()) dsmcc->serviceChanging(tuner, handle, parameters);
}

void DIRU_ApplicationRestart() {}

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
