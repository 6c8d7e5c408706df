#include "slx/selection/MhegHostCalls.h"

#include <mutex>

namespace {

std::mutex& registrationMutex() {
    static std::mutex mutex;
    return mutex;
}

DIRU_MHEGServiceObserver* s_observer = nullptr;

}  // namespace

void DIRU_ServiceChanging(int, int, const DIRU_ServiceSelectionParameters*) {}

void DIRU_ApplicationRestart() {}

bool DIRU_SuspendFiltering(int) { return true; }

void DIRU_ResumeFiltering(int) {}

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
