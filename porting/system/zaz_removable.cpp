#include "porting/system/zaz_removable.h"

#include "platform/kernel/plat_block.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_fs_beneath.h"
#include "porting/system/zaz_nvram.h"
#include "porting/system/zaz_profile_data.h"
#include "porting/system/zaz_system_command.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <glob.h>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#define REMOVABLE_ERROR(function) ZIDAD_DebugPrintf("ZAZ_REMOVABLE ERROR:  %s() ", function)

namespace {

const char kCharacterSet[] = "UTF-8";
const char kDriveNvramFolder[] = "flash_files";

// The detection thread and its waits.
struct Detection {
    std::mutex lock;  // guards thread, and the callbacks and reported states of the slots
    ZIDAD_Thread thread = nullptr;
    ZIDAD_Semaphore wake = nullptr;
    std::atomic<bool> stopping{false};
    std::atomic<unsigned> startMs{10000};
    std::atomic<unsigned> slotMs{500};
    std::atomic<unsigned> reportMs{3000};
    std::atomic<unsigned> probeMs{10};
    // The detection thread's own: the inputs of its last pass of probes that found nothing.
    std::string fruitlessProbes;
    std::atomic<unsigned> probePassesLeftOut{0};
};

Detection& detection() {
    static Detection* state = new Detection;
    return *state;
}

// Waits, or returns true at once when the thread is to stop.
bool waitOrStop(unsigned ms) {
    Detection& d = detection();
    if (d.stopping) return true;
    if (ms > 0 && ZIDAD_SemaphoreWaitTimeout(d.wake, ms)) ZIDAD_SemaphoreSignal(d.wake);
    return d.stopping;
}

// The mount data of a file system type for this program's user.
std::string mountData(fs_type_t type) {
    bool utf8 = strcmp(kCharacterSet, "UTF-8") == 0;
    char data[96];
    if (type == FS_NTFS) {
        snprintf(data, sizeof data, utf8 ? "uid=%d,gid=%d,umask=027,nls=utf8" : "uid=%d,gid=%d,umask=027",
                 static_cast<int>(getuid()), static_cast<int>(getgid()));
        return data;
    }
    if (type == FS_VFAT && utf8) return "usefree,utf8,shortname=mixed";
    return std::string();
}

std::string devicePath(const char* deviceName) { return quoltRootPath("/dev/") + deviceName; }

std::string unescapeMountField(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            out += static_cast<char>(strtol(field.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

void storeMounted(uint8_t slot, fs_type_t type, unsigned long flags, const char* deviceName, const char* mountPoint) {
    ZAZ_RemovableSlot& record = zaz_removable_slots[slot];
    record.driveNumber = slot;
    record.fsType = type;
    record.mountFlags = static_cast<uint32_t>(flags);
    zaz_set_slot_names(record, deviceName, mountPoint);
    zaz_set_slot_state(record, 1);
}

fs_type_t typeByName(const std::string& name) {
    for (int i = 0; i < 5; ++i) {
        if (name == gfs_types[i]) return static_cast<fs_type_t>(i);
    }
    return FS_NONE;
}

bool isMountPointOfMountedSlot(const std::string& mountPoint) {
    for (uint8_t slot = 0; slot < ZAZ_REMOVABLE_SLOTS; ++slot) {
        if (getUsbConnected(slot) == 1 && mountPoint == zaz_removable_slots[slot].mountPoint) return true;
    }
    return false;
}

// What the probes of a pass depend on: the partition list as isDevNodeExists reads it, the
// first disk letter, the mount point base and the mount points of the mounted slots.
std::string probeInputs(char first, const std::string& base) {
    std::string inputs(1, first);
    inputs += base;
    inputs += '\n';
    for (uint8_t slot = 0; slot < ZAZ_REMOVABLE_SLOTS; ++slot) {
        if (getUsbConnected(slot) == 1) inputs.append(zaz_removable_slots[slot].mountPoint).push_back('\n');
    }
    if (FILE* list = fopen(quoltRootPath("/proc/partitions").c_str(), "r")) {
        char text[4096];
        size_t length = fread(text, 1, sizeof text, list);
        fclose(list);
        inputs.append(text, length);
    }
    return inputs;
}

// Probes the disks for a device not yet in a slot and mounts it into the empty slot; true when
// one was mounted. A pass whose probes found no name to mount is not probed again while what
// they depend on stays the same: it would find nothing again, and its 25 waits of 10 ms would
// wake the thread some 30 times a second while no drive is plugged in.
bool probeInto(uint8_t emptySlot) {
    Detection& d = detection();
    char first = ZAZ_FsNumberOfPhysicalDrives() != 0 ? 'b' : 'a';
    std::string base = zaz_GetUsbMountPointBase();
    std::string inputs = probeInputs(first, base);
    if (inputs == d.fruitlessProbes) {
        d.probePassesLeftOut.fetch_add(1);
        return false;
    }
    d.fruitlessProbes.clear();
    for (char letter = first; letter <= 'f'; ++letter) {
        bool partitionFound = false;
        for (int digit = 0; digit <= 4; ++digit) {
            char name[8];
            if (digit < 4) {
                snprintf(name, sizeof name, "sd%c%d", letter, digit);
            } else {
                if (partitionFound) break;
                snprintf(name, sizeof name, "sd%c", letter);  // the whole disk
            }
            std::string mountPoint = base + "/" + name;
            bool exists = isDevNodeExists(name);
            if (exists && digit < 4) partitionFound = true;
            if (waitOrStop(d.probeMs)) return false;
            if (exists && !isMountPointOfMountedSlot(mountPoint)) return do_mount(emptySlot, name, mountPoint.c_str());
        }
    }
    d.fruitlessProbes = inputs;
    return false;
}

void report(uint8_t slot) {
    Detection& d = detection();
    ZAZ_RemovableSlot& record = zaz_removable_slots[slot];
    ZAZ_RemovableDeviceCallback callback;
    void* data;
    uint32_t reported;
    uint32_t flags;
    {
        std::lock_guard<std::mutex> hold(d.lock);
        callback = record.callback;
        data = record.callbackData;
        reported = record.reportedState;
        flags = record.mountFlags;
    }
    uint32_t state = getUsbConnected(slot);
    if (callback == nullptr || state == reported) return;
    char name[16];
    snprintf(name, sizeof name, "usb%d", slot);
    ZAZ_RemovableDeviceStatus status = ZAZ_REMOVABLE_DISCONNECTED;
    if (state == 1) status = (flags & MS_RDONLY) != 0 ? ZAZ_REMOVABLE_CONNECTED_READ_ONLY : ZAZ_REMOVABLE_CONNECTED;
    callback(data, status, name, ZAZ_REMOVABLE_USB_MASS_STORAGE, record.driveNumber, record.fsType);
    {
        std::lock_guard<std::mutex> hold(d.lock);
        record.reportedState = state;
    }
    waitOrStop(d.reportMs);
}

void detect_usb_device_task(void*) {
    Detection& d = detection();
    if (waitOrStop(d.startMs)) return;
    unsigned slot = ZAZ_GetFirstRemovableDriveNumber();
    while (!d.stopping) {
        if (!zaz_getUsbDetectionState() || slot >= ZAZ_REMOVABLE_SLOTS) {
            zaz_system_command_sync();
            slot = ZAZ_GetFirstRemovableDriveNumber();
            // While detection is off the thread looks at the switch again after a pause.
            if (!zaz_getUsbDetectionState() && waitOrStop(d.slotMs > 0 ? d.slotMs.load() : 1u)) return;
            continue;
        }
        unsigned current = slot;
        if (getUsbConnected(static_cast<uint8_t>(slot)) == 1) {
            if (!isDevNodeExists(zaz_removable_slots[slot].deviceName)) do_umount(static_cast<uint8_t>(slot));
        } else {
            // The slot a drive was mounted into becomes the current slot; when nothing was
            // mounted the pass goes on from this slot, so that every slot is looked at in turn.
            for (unsigned empty = ZAZ_GetFirstRemovableDriveNumber(); empty < ZAZ_REMOVABLE_SLOTS; ++empty) {
                if (getUsbConnected(static_cast<uint8_t>(empty)) != 1) {
                    if (probeInto(static_cast<uint8_t>(empty))) current = empty;
                    break;
                }
            }
        }
        if (d.stopping) return;
        report(static_cast<uint8_t>(current));
        slot = current + 1;
        if (waitOrStop(d.slotMs)) return;
    }
}

// Copies the NVRAM block files ("flash_files<N>.bin") between the box and the drive's folder
// "flash_files", onto the drive or back from it. Only regular files are copied, and no name on
// the drive may lead out of it through a link. False when there was nothing to copy or a copy
// failed.
bool copyNvramBlocks(const char* mountPoint, bool toDrive) {
    if (!zaz_fs_stays_beneath(mountPoint, kDriveNvramFolder, true)) return false;
    std::string driveFolder = std::string(mountPoint) + "/" + kDriveNvramFolder;
    if (toDrive) mkdir(driveFolder.c_str(), 0755);
    bool copied = false;
    bool ok = true;
    for (unsigned block = 0; block < ZAZ_NONVOLATILE_BLOCKS; ++block) {
        char boxFile[ZAZ_FS_PATH_SIZE];
        ZAZ_NonVolatileFlashBlockFileName(block, boxFile, sizeof boxFile);
        std::string name = std::string(kDriveNvramFolder) + "/" + (strrchr(boxFile, '/') + 1);
        std::string driveFile = std::string(mountPoint) + "/" + name;
        std::string from = toDrive ? boxFile : driveFile;
        std::string to = toDrive ? driveFile : boxFile;
        struct stat info;
        if (lstat(from.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        copied = true;
        if (!zaz_fs_stays_beneath(mountPoint, name.c_str(), true) ||
            zaz_system_command_cp_file(from.c_str(), to.c_str()) != 1) {
            ok = false;
        }
    }
    if (copied && ok) zaz_system_command_sync();
    return copied && ok;
}

// The first removable drive's mount point, or null (with the message) when it is not mounted.
const char* firstMountPoint() {
    uint8_t first = ZAZ_GetFirstRemovableDriveNumber();
    if (first >= ZAZ_REMOVABLE_SLOTS || getUsbConnected(first) != 1) return nullptr;
    ZIDAD_DebugPrintf("usb mount path :  %s\n", getUsbMountPoint(first));
    return getUsbMountPoint(first);
}

bool remount(uint8_t drive, bool writable, const char* function) {
    if (drive >= ZAZ_REMOVABLE_SLOTS) {
        REMOVABLE_ERROR(function);
        ZIDAD_DebugPrintf("Drive number (%u) outside of legitimate bounds.\n", drive);
        return false;
    }
    ZAZ_RemovableSlot& record = zaz_removable_slots[drive];
    if (record.state != 1) {
        REMOVABLE_ERROR(function);
        ZIDAD_DebugPrintf("Drive number (%u) not connected.\n", drive);
        return false;
    }
    if (record.fsType == FS_NTFS) {
        if (!writable) return true;
        REMOVABLE_ERROR(function);
        ZIDAD_DebugPrintf("Drive number (%u) is NTFS, it can't be put to RW mode.\n", drive);
        return false;
    }
    unsigned long flags = zaz_slot_mount_flags(drive) | MS_REMOUNT;
    flags = writable ? (flags & ~static_cast<unsigned long>(MS_RDONLY)) : (flags | MS_RDONLY);
    std::string data = mountData(record.fsType);
    const char* type = record.fsType < FS_NONE ? gfs_types[record.fsType] : "";
    if (plat_mount(devicePath(record.deviceName).c_str(), record.mountPoint, type, flags,
                   data.empty() ? nullptr : data.c_str()) != 0) {
        int error = errno;
        REMOVABLE_ERROR(function);
        ZIDAD_DebugPrintf("Remounting failed with error %d\n", error);
        return false;
    }
    return true;
}

}  // namespace

bool zaz_find_mount(const char* mountPoint, std::string* device, std::string* type) {
    if (mountPoint == nullptr) return false;
    std::ifstream in(quoltRootPath("/proc/mounts"));
    std::string line;
    std::string wanted(mountPoint);
    while (wanted.size() > 1 && wanted.back() == '/') wanted.pop_back();
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string source, target, fsType;
        if (!(fields >> source >> target >> fsType)) continue;
        if (unescapeMountField(target) != wanted) continue;
        if (device != nullptr) *device = unescapeMountField(source);
        if (type != nullptr) *type = fsType;
        return true;
    }
    return false;
}

bool isDevNodeExists(const char* deviceName) {
    if (deviceName == nullptr || deviceName[0] == '\0') return false;
    FILE* list = fopen(quoltRootPath("/proc/partitions").c_str(), "r");
    if (list == nullptr) return false;
    char text[4097];
    size_t length = fread(text, 1, 4096, list);
    fclose(list);
    text[length] = '\0';
    return strstr(text, deviceName) != nullptr;
}

bool do_mount(uint8_t slot, const char* deviceName, const char* mountPoint) {
    if (slot >= ZAZ_REMOVABLE_SLOTS) {
        ZIDAD_DebugPrintf("Wrong removable device number %d!\n", slot);
        return false;
    }
    ZAZ_RemovableSlot& record = zaz_removable_slots[slot];
    record.fsType = FS_NONE;
    record.mountFlags = 0xFFFFFFFFu;
    zaz_set_slot_names(record, "", "");
    if (deviceName == nullptr || mountPoint == nullptr) return false;

    struct stat info;
    if (stat(mountPoint, &info) != 0 && zaz_system_command_mkdir_parents(mountPoint, 0755) != 0) {
        ZIDAD_DebugPrintf("Mount USB: Create Mount Point mkdir() failed, %s, mountPath: %s\n", strerror(errno), mountPoint);
    }
    std::string device = devicePath(deviceName);
    for (int index = 0; index < 5; ++index) {
        fs_type_t type = static_cast<fs_type_t>(index);
        unsigned long flags = zaz_removable_mount_flags();
        if (type == FS_NTFS && slot != 0) flags |= MS_RDONLY;
        std::string data = mountData(type);
        const void* dataPointer = data.empty() ? nullptr : data.c_str();
        int result = plat_mount(device.c_str(), mountPoint, gfs_types[index], flags, dataPointer);
        if (result != 0 && (errno == EROFS || errno == EACCES)) {
            // A write-protected medium: once more read-only, with the same protections.
            flags |= MS_RDONLY;
            result = plat_mount(device.c_str(), mountPoint, gfs_types[index], flags, dataPointer);
        }
        if (result != 0 && errno == EBUSY) {
            // Something is mounted there already. When it is this very device, the slot has it;
            // when it is something else that cannot be unmounted, the slot stays empty.
            std::string mountedDevice, mountedType;
            if (zaz_find_mount(mountPoint, &mountedDevice, &mountedType) && mountedDevice == device) {
                storeMounted(slot, typeByName(mountedType), flags, deviceName, mountPoint);
                return true;
            }
            if (plat_umount2(mountPoint, 0) != 0) {
                REMOVABLE_ERROR("do_mount");
                ZIDAD_DebugPrintf("%s is in use by another device\n", mountPoint);
                return false;
            }
            result = plat_mount(device.c_str(), mountPoint, gfs_types[index], flags, dataPointer);
        }
        if (result == 0) {
            storeMounted(slot, type, flags, deviceName, mountPoint);
            return true;
        }
    }
    return false;
}

bool do_umount(uint8_t slot) {
    if (slot >= ZAZ_REMOVABLE_SLOTS) return false;
    ZAZ_RemovableSlot& record = zaz_removable_slots[slot];
    if (plat_umount2(record.mountPoint, 0) != 0) {
        int error = errno;
        REMOVABLE_ERROR("do_umount");
        ZIDAD_DebugPrintf(": %s failed, cause [%d] : '%s'\n", record.mountPoint, error, strerror(error));
        REMOVABLE_ERROR("do_umount");
        ZIDAD_DebugPrintf(": Calling lazy umount...");
        if (error == EBUSY) plat_umount2(record.mountPoint, MNT_DETACH);
    }
    // Empty first: a reader that sees the slot connected reads a name that is still whole.
    zaz_set_slot_state(record, 0);
    zaz_set_slot_names(record, "", "");
    return true;
}

bool ZAZ_RemovableDeviceInit(void* callbackData, ZAZ_RemovableDeviceCallback callback) {
    Detection& d = detection();
    std::lock_guard<std::mutex> hold(d.lock);
    // The slots are registered before the thread starts. A thread already running reads the
    // callbacks and reported states under the lock, and the mount states stay its own.
    bool running = d.thread != nullptr;
    for (unsigned slot = ZAZ_GetFirstRemovableDriveNumber(); slot < ZAZ_REMOVABLE_SLOTS; ++slot) {
        ZAZ_RemovableSlot& record = zaz_removable_slots[slot];
        if (callback != nullptr) {
            record.callback = callback;
            record.callbackData = callbackData;
            if (!running) zaz_set_slot_state(record, 0);
            record.reportedState = 0;
        }
    }
    if (!running) {
        if (d.wake == nullptr) d.wake = ZIDAD_SemaphoreCreate(0);
        d.stopping = false;
        d.fruitlessProbes.clear();
        d.probePassesLeftOut = 0;
        if (d.wake != nullptr) d.thread = ZIDAD_ThreadCreate(detect_usb_device_task, nullptr, 20480, 2, "detect_usb_device_task");
    }
    for (unsigned slot = ZAZ_GetFirstRemovableDriveNumber(); slot < ZAZ_REMOVABLE_SLOTS; ++slot) {
        ZAZ_RemovableSlot& record = zaz_removable_slots[slot];
        if (d.thread == nullptr) {
            record.callback = nullptr;
            record.callbackData = nullptr;
        }
    }
    return d.thread != nullptr;
}

bool ZAZ_EnableWritingToDevice(uint8_t drive) { return remount(drive, true, "ZAZ_EnableWritingToDevice"); }

bool ZAZ_DisableWritingToDevice(uint8_t drive) { return remount(drive, false, "ZAZ_DisableWritingToDevice"); }

bool ZAZ_CheckProfileExistenceOnUSB(void) {
    uint8_t first = ZAZ_GetFirstRemovableDriveNumber();
    if (first >= ZAZ_REMOVABLE_SLOTS || getUsbConnected(first) != 1) {
        REMOVABLE_ERROR("ZAZ_CheckProfileExistenceOnUSB");
        ZIDAD_DebugPrintf("Removable device is not available.");
        return false;
    }
    const char* mountPoint = getUsbMountPoint(first);
    struct stat info;
    if (stat(mountPoint, &info) != 0) {
        REMOVABLE_ERROR("ZAZ_CheckProfileExistenceOnUSB");
        ZIDAD_DebugPrintf("Cannot obtain specs for removable device %s.\n", mountPoint);
        return false;
    }
    for (const char* name : {"hwprofile.bin", "swprofile.bin"}) {
        std::string path = std::string(mountPoint) + "/" + name;
        if (stat(path.c_str(), &info) == 0) return true;
    }
    return false;
}

bool PerformUSBOperations(void) {
    uint8_t first = ZAZ_GetFirstRemovableDriveNumber();
    if (first >= ZAZ_REMOVABLE_SLOTS || getUsbConnected(first) != 1) {
        REMOVABLE_ERROR("PerformUSBOperations");
        ZIDAD_DebugPrintf("Removable device is not available.");
        return false;
    }
    const char* mountPoint = getUsbMountPoint(first);
    if (!ZAZ_EnableWritingToDevice(first)) return false;
    if (ZAZ_CheckProfileFiles(const_cast<char*>(mountPoint)) != ZAZ_FS_OK) {
        REMOVABLE_ERROR("PerformUSBOperations");
        ZIDAD_DebugPrintf("Could not copy profiles from removable device %s.\n", mountPoint);
        return false;
    }
    return ZAZ_DisableWritingToDevice(first);
}

bool zaz_CopyCrashLogtoUSB(void) {
    uint8_t first = ZAZ_GetFirstRemovableDriveNumber();
    if (first >= ZAZ_REMOVABLE_SLOTS || getUsbConnected(first) != 1) {
        ZIDAD_DebugPrintf("Usb device not found to copy the crash log and application executable");
        return false;
    }
    std::string mountPoint = getUsbMountPoint(first);
    ZIDAD_DebugPrintf("usb mount path :  %s\n", mountPoint.c_str());
    std::string logs = quoltRootPath("/mnt/db") + "/backtrace_log";
    ZIDAD_DebugPrintf("cp -f %s* %s\n", logs.c_str(), mountPoint.c_str());
    // The names are expanded here and handed to cp as arguments, without a shell.
    glob_t matches;
    if (glob((logs + "*").c_str(), 0, nullptr, &matches) == 0) {
        std::vector<const char*> argv = {zaz_tool("/bin/cp"), "-f", "--"};
        for (size_t i = 0; i < matches.gl_pathc; ++i) {
            // A file of that name on the drive that is a link out of it is not written through.
            const char* name = strrchr(matches.gl_pathv[i], '/') + 1;
            if (zaz_fs_stays_beneath(mountPoint.c_str(), name, true)) argv.push_back(matches.gl_pathv[i]);
        }
        argv.push_back(mountPoint.c_str());
        argv.push_back(nullptr);
        zaz_run_tool(argv.data());
    }
    globfree(&matches);
    plat_umount2(mountPoint.c_str(), MNT_DETACH);
    return true;
}

bool ZAZ_CopyFilesToRemovableDevice(void) {
    const char* mountPoint = firstMountPoint();
    return mountPoint != nullptr && copyNvramBlocks(mountPoint, true);
}

bool ZAZ_CopyFilesFromRemovableDevice(void) {
    const char* mountPoint = firstMountPoint();
    return mountPoint != nullptr && copyNvramBlocks(mountPoint, false);
}

bool zaz_CopyCompressedNvmToRemovableDevice(void) {
    firstMountPoint();
    return false;
}

int ZAZ_RemoveFromDevice(const char* relativePath) {
    if (relativePath == nullptr) return -1;
    for (uint8_t slot = 0; slot < ZAZ_REMOVABLE_SLOTS; ++slot) {
        if (getUsbConnected(slot) != 1) continue;
        std::string path = std::string(getUsbMountPoint(slot)) + "/" + relativePath;
        int result = zaz_fs_stays_beneath(getUsbMountPoint(slot), relativePath, false)
                         ? ZAZ_FsEmptyAndDeleteDirectory(path.c_str())
                         : ZAZ_FS_BAD_ARGUMENT;
        if (result != ZAZ_FS_OK) {
            ZIDAD_DebugPrintf("Removing failed for : %s/%s \n", getUsbMountPoint(slot), relativePath);
            return result;
        }
    }
    return 0;
}

int ZAZ_GetUpdateFileFromTFTP(const char* server, const char* fileName) {
    if (server == nullptr || fileName == nullptr) return -1;
    for (unsigned slot = ZAZ_GetFirstRemovableDriveNumber(); slot < ZAZ_REMOVABLE_SLOTS; ++slot) {
        if (getUsbConnected(static_cast<uint8_t>(slot)) != 1) continue;
        std::string target = std::string(getUsbMountPoint(static_cast<uint8_t>(slot))) + "/" + fileName;
        const char* argv[] = {"ftpget", server, target.c_str(), fileName, nullptr};
        int status = zaz_fs_stays_beneath(getUsbMountPoint(static_cast<uint8_t>(slot)), fileName, true) ? zaz_run_tool(argv) : -1;
        if (status != 0) {
            ZIDAD_DebugPrintf("ftp failed for : %s - %s \n", server, fileName);
            return status;
        }
    }
    return 0;
}

bool ZAZ_RefreshDevices(void) { return true; }

void ZAZ_RemovableDeviceEnableDLNACheck(void) {}

void upgradeSoftwareFromUSB(void) {}

unsigned zaz_removable_probe_passes_left_out(void) { return detection().probePassesLeftOut.load(); }

void zaz_removable_set_delays(unsigned startMs, unsigned slotMs, unsigned reportMs, unsigned probeMs) {
    Detection& d = detection();
    d.startMs = startMs;
    d.slotMs = slotMs;
    d.reportMs = reportMs;
    d.probeMs = probeMs;
}

void zaz_removable_stop(void) {
    Detection& d = detection();
    ZIDAD_Thread thread;
    {
        std::lock_guard<std::mutex> hold(d.lock);
        thread = d.thread;
        d.thread = nullptr;
        d.stopping = true;
    }
    if (thread == nullptr) return;
    ZIDAD_SemaphoreSignal(d.wake);
    ZIDAD_ThreadDelete(thread);
    // A later start begins with a fresh wake-up count.
    while (ZIDAD_SemaphoreWaitTimeout(d.wake, 0)) {
    }
}
