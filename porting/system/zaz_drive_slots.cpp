#include "porting/system/zaz_drive_slots.h"

#include "profile/ProfileAccessors.h"
#include "utilities/os/quolt_root.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/mount.h>

const char* const gfs_types[5] = {"vfat", "ntfs", "ext3", "ext2", "ubifs"};

ZAZ_RemovableSlot zaz_removable_slots[ZAZ_REMOVABLE_SLOTS];

namespace {

std::atomic<bool> g_detectionOn{true};

std::mutex& namesLock() {
    static std::mutex lock;
    return lock;
}

// Every slot starts empty with its own drive number.
struct SlotsAtStart {
    SlotsAtStart() { zaz_reset_slots(); }
} g_slotsAtStart;

}  // namespace

uint8_t ZAZ_FsNumberOfPhysicalDrives(void) { return static_cast<uint8_t>(Profile_GetNumberOfPhysicalDrives()); }

uint8_t ZAZ_GetFirstRemovableDriveNumber(void) { return ZAZ_FsNumberOfPhysicalDrives(); }

int getMaxDeviceNumber(void) { return ZAZ_REMOVABLE_SLOTS; }

int zaz_getLastRemovableDriveNumber(void) { return ZAZ_FsNumberOfPhysicalDrives() + ZAZ_REMOVABLE_SLOTS; }

const char* getUsbMountPoint(uint8_t slot) { return slot < ZAZ_REMOVABLE_SLOTS ? zaz_removable_slots[slot].mountPoint : ""; }

const char* ZAZ_GetUsbMountPoint(uint8_t slot) { return getUsbMountPoint(slot); }

void zaz_set_slot_names(ZAZ_RemovableSlot& record, const char* deviceName, const char* mountPoint) {
    std::lock_guard<std::mutex> hold(namesLock());
    snprintf(record.deviceName, sizeof record.deviceName, "%s", deviceName);
    snprintf(record.mountPoint, sizeof record.mountPoint, "%s", mountPoint);
}

std::string zaz_copy_slot_mount_point(uint8_t slot) {
    if (slot >= ZAZ_REMOVABLE_SLOTS) return std::string();
    std::lock_guard<std::mutex> hold(namesLock());
    return zaz_removable_slots[slot].mountPoint;
}

const char* getUsbDeviceNode(uint8_t slot) { return slot < ZAZ_REMOVABLE_SLOTS ? zaz_removable_slots[slot].deviceName : ""; }

fs_type_t getUsbFS(uint8_t slot) { return slot < ZAZ_REMOVABLE_SLOTS ? zaz_removable_slots[slot].fsType : FS_NONE; }

uint32_t getUsbConnected(uint8_t slot) {
    return slot < ZAZ_REMOVABLE_SLOTS ? __atomic_load_n(&zaz_removable_slots[slot].state, __ATOMIC_ACQUIRE) : 0;
}

void zaz_set_slot_state(ZAZ_RemovableSlot& record, uint32_t state) { __atomic_store_n(&record.state, state, __ATOMIC_RELEASE); }

uint32_t getUsbMountFlags(uint8_t slot) {
    return slot < ZAZ_REMOVABLE_SLOTS ? zaz_removable_slots[slot].mountFlags : 0xFFFFFFFFu;
}

unsigned long zaz_removable_mount_flags(void) { return MS_NOSUID | MS_NODEV | MS_NOEXEC | MS_NOATIME | MS_NODIRATIME; }

unsigned long zaz_slot_mount_flags(uint8_t slot) {
    uint32_t stored = getUsbMountFlags(slot);
    return stored == 0xFFFFFFFFu ? zaz_removable_mount_flags() : stored;
}

void setUsbDetectionState(bool on) { g_detectionOn = on; }

bool ZAZ_EnableRemovableDevice(bool on) {
    setUsbDetectionState(on);
    return true;
}

bool zaz_getUsbDetectionState(void) { return g_detectionOn; }

const char* zaz_GetUsbMountPointBase(void) {
    thread_local std::string base;
    base = quoltRootPath("/mnt");
    return base.c_str();
}

void zaz_clear_slot(uint8_t slot) {
    if (slot >= ZAZ_REMOVABLE_SLOTS) return;
    ZAZ_RemovableSlot& record = zaz_removable_slots[slot];
    zaz_set_slot_state(record, 0);
    record.fsType = FS_NONE;
    record.mountFlags = 0xFFFFFFFFu;
    zaz_set_slot_names(record, "", "");
}

void zaz_reset_slots(void) {
    for (uint8_t slot = 0; slot < ZAZ_REMOVABLE_SLOTS; ++slot) {
        ZAZ_RemovableSlot& record = zaz_removable_slots[slot];
        zaz_clear_slot(slot);
        record.reportedState = 0;
        record.driveNumber = slot;
        record.callbackData = nullptr;
        record.callback = nullptr;
    }
    g_detectionOn = true;
}
