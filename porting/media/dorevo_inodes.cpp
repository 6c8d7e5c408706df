#include "porting/media/dorevo_inodes.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_lock;  // guards the three call-back fields
DOREVO_RecordCallback g_callback = nullptr;
void* g_userData = nullptr;
int g_mode = 0;

std::atomic<bool> g_pretendShortage{false};

}  // namespace

void dorevo_set_inode_notify_callback(DOREVO_RecordCallback callback, void* userData, int mode) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_callback = callback;
    g_userData = userData;
    g_mode = mode;
}

int dorevo_notify_mw_about_inodes(void) {
    DOREVO_RecordCallback callback;
    void* userData;
    int mode;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        callback = g_callback;
        userData = g_userData;
        mode = g_mode;
    }
    if (callback == nullptr) return 0;
    // Runs on the caller's thread, without the lock.
    callback(nullptr, DOREVO_EVENT_FREE_INODES_LOW, userData, mode);
    return 1;
}

void fakeNoFreeInodesDvrError(void) { g_pretendShortage = true; }

bool dorevo_inodes_shortage_pretended(void) { return g_pretendShortage; }

void dorevo_inodes_reset(void) {
    dorevo_set_inode_notify_callback(nullptr, nullptr, 0);
    g_pretendShortage = false;
}
