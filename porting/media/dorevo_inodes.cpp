#include "porting/media/dorevo_inodes.h"

#include "porting/media/dorevo_lock.h"
#include "porting/media/dorevo_private.h"

#include <atomic>

namespace {

std::atomic<bool> g_pretendShortage{false};

}  // namespace

void dorevo_set_inode_notify_callback(DOREVO_RecordCallback callback, void* userData, int mode) {
    DorevoLock hold;
    DOREVO_RecordingContext& first = dorevo_module().contexts[0];
    first.recordCallback = callback;
    first.recordUserData = userData;
    first.mode = static_cast<DOREVO_RecordingsMode>(mode);
}

void fakeNoFreeInodesDvrError(void) { g_pretendShortage = true; }

bool dorevo_inodes_shortage_pretended(void) { return g_pretendShortage; }

void dorevo_inodes_reset(void) {
    g_pretendShortage = false;
    DorevoLock hold;
    DOREVO_RecordingContext& first = dorevo_module().contexts[0];
    if (first.state == DOREVO_STATE_FREE) {
        first.recordCallback = nullptr;
        first.recordUserData = nullptr;
        first.mode = DOREVO_MODE_NONE;
    }
}
