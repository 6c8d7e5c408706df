// Removable devices: USB mass-storage drives found by polling the kernel's partition list, each
// new partition (or unpartitioned disk) mounted under "/mnt" into one of the 8 removable slots,
// and every change of a slot reported to the registered callback. Also remounting a drive
// read-only or read-write, copying crash logs and settings to and from a drive, and removing or
// fetching files on all drives.
#ifndef PORTING_SYSTEM_ZAZ_REMOVABLE_H
#define PORTING_SYSTEM_ZAZ_REMOVABLE_H

#include "porting/system/zaz_drive_slots.h"

#include <cstdint>
#include <string>

// Registers the callback (with its data) for every removable slot and starts the detection
// thread on the first call; true while the thread runs. The slots' states are cleared before the
// thread starts; with the thread running already only the reported states are, so that the new
// callback is told what is connected.
bool ZAZ_RemovableDeviceInit(void* callbackData, ZAZ_RemovableDeviceCallback callback);

// Remounts the drive writable (not NTFS) or read-only; true on success.
bool ZAZ_EnableWritingToDevice(uint8_t drive);
bool ZAZ_DisableWritingToDevice(uint8_t drive);

// True when the first removable drive holds "hwprofile.bin" or "swprofile.bin" at its top.
bool ZAZ_CheckProfileExistenceOnUSB(void);
// Makes the first removable drive writable, has its profile files handled, and makes it
// read-only again on success; true on success.
bool PerformUSBOperations(void);
// Copies the crash logs "backtrace_log*" of "/mnt/db" to the first removable drive and unmounts
// it; false when no drive is there. A log whose name on the drive is a link out of it is left out.
bool zaz_CopyCrashLogtoUSB(void);

// The receiver's NVRAM block files ("/root/rootfs_frequent_rw/flash_files0.bin" to
// "flash_files7.bin") and the first removable drive's folder "flash_files": To copies every
// block file onto the drive under its own name, From copies every block file found there back.
// True only when the drive is mounted, there was something to copy and every file was copied;
// a name on the drive that leads out of it through a link is not copied and makes it false.
bool ZAZ_CopyFilesToRemovableDevice(void);
bool ZAZ_CopyFilesFromRemovableDevice(void);
// Not offered on this box: prints the drive's mount point and answers false.
bool zaz_CopyCompressedNvmToRemovableDevice(void);

// Removes a path relative to every mounted drive (with all it contains); 0 when every removal
// succeeded, non-zero at the first failure. A path that would leave the drive, by ".." or
// through a link on it, fails with 7.
int ZAZ_RemoveFromDevice(const char* relativePath);
// Fetches a file with ftpget onto every mounted removable drive; 0, or non-zero at the first
// failure (also for a name that would leave a drive, by ".." or through a link on it).
int ZAZ_GetUpdateFileFromTFTP(const char* server, const char* fileName);

bool ZAZ_RefreshDevices(void);
void ZAZ_RemovableDeviceEnableDLNACheck(void);
void upgradeSoftwareFromUSB(void);

// Mounts the device into a slot, trying every known file system type; true when mounted.
bool do_mount(uint8_t slot, const char* deviceName, const char* mountPoint);
// Unmounts a slot (lazily when busy) and empties it; true.
bool do_umount(uint8_t slot);
// True when the device name occurs in the first 4096 bytes of the partition list.
bool isDevNodeExists(const char* deviceName);

// The device and file system type mounted at a mount point, from the mount table; false when
// nothing is mounted there.
bool zaz_find_mount(const char* mountPoint, std::string* device, std::string* type);

// Test hooks: the detection thread's waits in milliseconds (at start, between slots, after a
// report, after a probe).
void zaz_removable_set_delays(unsigned startMs, unsigned slotMs, unsigned reportMs, unsigned probeMs);
// Test hook: passes of probes the detection thread left out since it started, because nothing
// they look at had changed since a pass that found nothing.
unsigned zaz_removable_probe_passes_left_out(void);
// Stops the detection thread (it ends within one wait); the next ZAZ_RemovableDeviceInit starts
// it again. The set-top's termination and tests use it.
void zaz_removable_stop(void);

#endif
