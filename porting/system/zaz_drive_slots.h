// Drive numbers and removable slots: the one numbering of drives shared by the file interface,
// the drive and partition functions and the removable-device detection, and the table of the 8
// removable slots. The detection thread (zaz_removable) fills and empties the slots; the others
// only read them.
#ifndef PORTING_SYSTEM_ZAZ_DRIVE_SLOTS_H
#define PORTING_SYSTEM_ZAZ_DRIVE_SLOTS_H

#include <cstdint>
#include <string>

// File system types of the table gfs_types; 5 means none recognised.
typedef enum { FS_VFAT = 0, FS_NTFS = 1, FS_EXT3 = 2, FS_EXT2 = 3, FS_UBIFS = 4, FS_NONE = 5 } fs_type_t;

// The names of the file system types 0 to 4, as the mount call takes them.
extern const char* const gfs_types[5];

// What the removable-device callback is told about a slot: connected (0 when it could be
// mounted read-only only, a write-protected medium) or disconnected.
typedef enum {
    ZAZ_REMOVABLE_CONNECTED_READ_ONLY = 0,
    ZAZ_REMOVABLE_CONNECTED = 1,
    ZAZ_REMOVABLE_DISCONNECTED = 2
} ZAZ_RemovableDeviceStatus;
// The kind of removable drive: 0 for every drive.
typedef enum { ZAZ_REMOVABLE_USB_MASS_STORAGE = 0 } ZAZ_RemovableDeviceType;

// Called on the detection thread with the registered data, the status, the name "usb%d", the
// type, the drive number and the file system type.
typedef void (*ZAZ_RemovableDeviceCallback)(void* callbackData, ZAZ_RemovableDeviceStatus status, const char* name,
                                            ZAZ_RemovableDeviceType type, uint8_t driveNumber, fs_type_t fsType);

enum { ZAZ_REMOVABLE_SLOTS = 8, ZAZ_SLOT_NAME_SIZE = 26 };

// One removable slot. The mount point is "/mnt/" and the device name; on a PC it lies in the root
// folder, so it holds the root folder's path in front and is sized for it.
struct ZAZ_RemovableSlot {
    uint32_t state;           // 1 mounted, 0 empty
    uint32_t reportedState;   // the state last reported to the callback
    uint8_t driveNumber;      // the slot's own number
    fs_type_t fsType;         // the type that mounted it; 5 until mounted
    uint32_t mountFlags;      // the flags that mounted it; 0xFFFFFFFF until mounted
    char deviceName[ZAZ_SLOT_NAME_SIZE];  // "sdb1"
    char mountPoint[1024];    // "<root>/mnt/sdb1"
    void* callbackData;
    ZAZ_RemovableDeviceCallback callback;
};

// The 8 slots (slots 0 to 7; the slot number is the drive number of file specifications).
// No lock guards the slots as a whole (their names have one of their own, below): the detection
// thread writes them, the remount and unmount functions run on their callers' threads. The state
// is read and written atomically (`getUsbConnected`, `zaz_set_slot_state`): other threads ask
// whether a slot is connected while the detection thread mounts or unmounts it; a mounted slot's
// names are written before its state.
extern ZAZ_RemovableSlot zaz_removable_slots[ZAZ_REMOVABLE_SLOTS];
// Sets a slot's state so that `getUsbConnected` on another thread sees it whole and, for 1, sees
// the names written before it.
void zaz_set_slot_state(ZAZ_RemovableSlot& record, uint32_t state);
// A slot's names are set and emptied under a lock of their own, which the copy below takes too:
// the file interface turns a drive's specification into its mount point on its callers' threads
// while the detection thread unmounts the drive.
void zaz_set_slot_names(ZAZ_RemovableSlot& record, const char* deviceName, const char* mountPoint);
// The slot's mount point as it is now ("" for an empty slot or a slot number out of range).
std::string zaz_copy_slot_mount_point(uint8_t slot);

// The hardware profile's fixed drive count as an 8-bit number.
uint8_t ZAZ_FsNumberOfPhysicalDrives(void);
// The first drive number a removable drive can have: the fixed drive count.
uint8_t ZAZ_GetFirstRemovableDriveNumber(void);
// 8.
int getMaxDeviceNumber(void);
// The fixed drive count plus 8.
int zaz_getLastRemovableDriveNumber(void);

// The slot's mount point, device name, file system type, state and mount flags; for a slot
// number above 7 the empty text, 5, 0 and 0xFFFFFFFF.
const char* getUsbMountPoint(uint8_t slot);
const char* ZAZ_GetUsbMountPoint(uint8_t slot);
const char* getUsbDeviceNode(uint8_t slot);
fs_type_t getUsbFS(uint8_t slot);
uint32_t getUsbConnected(uint8_t slot);
uint32_t getUsbMountFlags(uint8_t slot);
// The flags a slot's drive is mounted again with: those that mounted it, or, when they are not
// known, the ones a drive is first mounted with (never without nosuid, nodev and noexec).
unsigned long zaz_slot_mount_flags(uint8_t slot);
// The flags a removable drive is first mounted with: nosuid, nodev, noexec, noatime, nodiratime.
unsigned long zaz_removable_mount_flags(void);

// Switches the detection of removable drives on or off (on at start).
void setUsbDetectionState(bool on);
bool ZAZ_EnableRemovableDevice(bool on);
bool zaz_getUsbDetectionState(void);

// "/mnt" (on a PC under the root folder).
const char* zaz_GetUsbMountPointBase(void);

// Empties one slot's mount record: type 5, flags 0xFFFFFFFF, no names, state 0.
void zaz_clear_slot(uint8_t slot);
// Test hook: every slot empty and unreported, no callbacks, detection on.
void zaz_reset_slots(void);

#endif
