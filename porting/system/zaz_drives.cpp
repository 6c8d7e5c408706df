#include "porting/system/zaz_drives.h"

#include "platform/kernel/plat_block.h"
#include "porting/media/dorevo_inodes.h"
#include "porting/system/ZazDiskFileOperations.h"
#include "porting/system/zaz_cfe_env.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_ip.h"
#include "porting/system/zaz_removable.h"
#include "porting/system/zaz_system_command.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kFixedDisk[] = "sda";
const unsigned kInodeLimit = 100;
const int kMinimumInodes = 50000;

struct DriveState {
    std::mutex lock;  // guards the fields below but the atomics
    std::atomic<bool> called{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> skipWaits{false};
    std::atomic<bool> stopping{false};
    int partitionLimit = 0;
    int backupPartition = -1;
    std::string backupArchive;
    ZIDAD_Thread monitor = nullptr;
    ZIDAD_Semaphore wake = nullptr;
};

DriveState& state() {
    static DriveState* drives = new DriveState;
    return *drives;
}

void pauseFor(unsigned ms) {
    if (!state().skipWaits) ZIDAD_Sleep(ms);
}

bool hasFixedDrive() { return ZAZ_FsNumberOfPhysicalDrives() != 0; }

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string root(const char* path) { return quoltRootPath(path); }

std::string fixedPartitionMountPoint(int number) { return root("/mnt") + "/" + kFixedDisk + std::to_string(number); }

std::string fixedPartitionDevice(int number) { return root("/dev/") + kFixedDisk + std::to_string(number); }

// The mount point a partition of a drive is reached at.
std::string partitionMountPoint(uint8_t drive, int index) {
    if (hasFixedDrive() && drive == 0) return fixedPartitionMountPoint(index + 1);
    return zaz_copy_slot_mount_point(drive);
}

// The drive's device name: the fixed disk's, or its removable slot's.
std::string driveDeviceName(uint8_t drive) {
    if (hasFixedDrive() && drive == 0) {
        char node[8];
        getDiscNode(drive, node);
        return node;
    }
    return drive < ZAZ_REMOVABLE_SLOTS ? std::string(getUsbDeviceNode(drive)) : std::string();
}

// Feeds a text to a tool's standard input; the tool's wait status, or -1 when it cannot start.
int feedTool(const char* const argv[], const std::string& input) {
    pid_t pid = 0;
    FILE* pipe = zaz_popen_tool(argv, "w", &pid);
    if (pipe == nullptr) return -1;
    if (!input.empty()) fwrite(input.data(), 1, input.size(), pipe);
    return zaz_pclose_command(pipe, pid);
}

// One pass of fdisk over the device: 0, or 13 when the script does not fit, fdisk cannot start
// or ends with a failure.
ZAZ_FsError fdiskPass(const std::string& device, const std::string& script) {
    if (script.size() > 511) return ZAZ_FS_FAILURE;
    std::string path = root("/dev/") + device;
    const char* argv[] = {zaz_tool("/sbin/fdisk"), path.c_str(), nullptr};
    return feedTool(argv, script) == 0 ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
}

// Makes an ext2 file system with the given number of inodes on a partition of a disk.
int makeExt2(const std::string& device, int number, int inodes) {
    std::string path = root("/dev/") + device + std::to_string(number);
    std::string count = std::to_string(inodes);
    const char* argv[] = {zaz_tool("/sbin/mke2fs"), "-N", count.c_str(), path.c_str(), nullptr};
    return feedTool(argv, std::string());
}

int copyTree(const std::string& from, const std::string& to) {
    const char* argv[] = {zaz_tool("/bin/cp"), "-rf", "--", from.c_str(), to.c_str(), nullptr};
    return zaz_run_tool(argv);
}

void free_inodes_monitor_task(void*) {
    DriveState& drives = state();
    std::string mountPoint = fixedPartitionMountPoint(1);
    while (!drives.stopping) {
        if (!drives.paused) {
            long freeInodes = zaz_getFreeInodes(mountPoint.c_str());
            bool low = freeInodes >= 0 && freeInodes < static_cast<long>(kInodeLimit);
            if ((low || dorevo_inodes_shortage_pretended()) && dorevo_notify_mw_about_inodes()) drives.paused = true;
        }
        if (ZIDAD_SemaphoreWaitTimeout(drives.wake, 10000)) break;
    }
}

void fakeNoFreeInodesCommand(void*) { fakeNoFreeInodesDvrError(); }

}  // namespace

int ZAZ_FileSystemInit(int partitionLimit) {
    DriveState& drives = state();
    if (drives.called.exchange(true)) return 1;
    if (partitionLimit > ZAZ_FS_MAX_PARTITIONS) return 0;
    zaz_fs_set_initialised(true);
    zaz_install_disk_file_operations();
    {
        std::lock_guard<std::mutex> hold(drives.lock);
        drives.partitionLimit = partitionLimit;
        drives.backupPartition = get_mtd_device_no("backup");
        drives.backupArchive = drives.backupPartition >= 0 ? root("/tmp/backup/backup.tar")
                                                           : root("/root/rootfs_rarely_rw/backup.tar");
    }

    int result = 1;
    // Only a fixed disk has a first partition to rebuild; without one, "/mnt/sda1" would be a
    // removable drive. A free-inode count that cannot be read counts as plenty.
    if (hasFixedDrive()) {
        drive_mount_all_partitions(0);
        std::string saved = fixedPartitionMountPoint(2) + "/bckp";
        bool rebuild = isDirectory(saved);
        if (!rebuild) {
            long freeInodes = zaz_getFreeInodes(fixedPartitionMountPoint(1).c_str());
            if (freeInodes >= 0 && freeInodes < static_cast<long>(kInodeLimit)) {
                zaz_doBackUp();
                rebuild = isDirectory(saved);
            }
        }
        if (rebuild) result = zaz_recover_problematic_partition();
    }

    if (drives.wake == nullptr) drives.wake = ZIDAD_SemaphoreCreate(0);
    drives.stopping = false;
    drives.monitor = drives.wake != nullptr
                         ? ZIDAD_ThreadCreate(free_inodes_monitor_task, nullptr, 1024, 1, "free_inodes_monitor_task")
                         : nullptr;
    static std::once_flag registered;
    if (drives.monitor != nullptr) {
        std::call_once(registered, [] {
            ZIDAD_RegisterCommand("FNI", "Fake dorevo_free_inodes_running_low", fakeNoFreeInodesCommand,
                                  ZIDAD_DEBUG_PARAM_NONE);
        });
    }
    return result;
}

int ZAZ_FsNumberOfPartitions(uint8_t drive) {
    if (!ZAZ_FsIsInitialised()) return 0;
    int numbers[ZAZ_FS_MAX_PARTITIONS];
    int count = drive_get_partition_numbers(drive, numbers);
    return count < 0 ? 0 : count;
}

ZAZ_FsError ZAZ_FsPartitionStatistics(uint8_t drive, char letter, ZAZ_FsPartitionStatBuffer* record) {
    if (record == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    memset(record, 0, sizeof *record);
    if (!ZAZ_FsIsInitialised()) return ZAZ_FS_FAILURE;
    record->letter = letter;
    uint32_t kb = 0;
    if (drive_get_partition_size(drive, letter - 'a', &kb) == 0) record->sizeKb = kb;
    snprintf(record->description, sizeof record->description, "Drive %d Part %c", drive, letter);
    return ZAZ_FS_OK;
}

ZAZ_FsError ZAZ_FsPartitionFreeSpaceKb(uint8_t drive, char letter, uint32_t* kb) {
    if (kb == nullptr) return ZAZ_FS_BAD_ARGUMENT;
    if (!ZAZ_FsIsInitialised()) return ZAZ_FS_FAILURE;
    uint32_t space = 0;
    if (drive_get_free_space(drive, letter - 'a', &space) != 0) return ZAZ_FS_FAILURE;
    *kb = space;
    return ZAZ_FS_OK;
}

int ZAZ_FsDriveSizeKb(uint8_t drive, uint32_t* kb) {
    static const char* const names[] = {"dummy", "sda", "sdb", "sdc"};
    if (kb == nullptr || drive > 3) return ZAZ_FS_BAD_ARGUMENT;
    if (!ZAZ_FsIsInitialised()) return ZAZ_FS_FAILURE;
    *kb = 163883008u;
    FILE* list = fopen(root("/proc/partitions").c_str(), "r");
    if (list == nullptr) return -1;
    char line[256];
    while (fgets(line, sizeof line, list) != nullptr) {
        long major = 0, minor = 0;
        unsigned long blocks = 0;
        char name[64];
        if (sscanf(line, "%ld %ld %lu %63s", &major, &minor, &blocks, name) == 4 && strcmp(name, names[drive]) == 0) {
            *kb = static_cast<uint32_t>(blocks);
            break;
        }
    }
    fclose(list);
    return 0;
}

ZAZ_FsError ZAZ_FsFormatDrive(uint8_t drive, int count, const ZAZ_FsPartitionStatBuffer* records) {
    setUsbDetectionState(false);
    setDHCPDetectionState(0);
    pauseFor(400);
    ZAZ_FsError result = zaz_FsFormatDrive(drive, count, records);
    setUsbDetectionState(true);
    setDHCPDetectionState(1);
    pauseFor(3000);
    return result;
}

ZAZ_FsError zaz_FsFormatDrive(uint8_t drive, int count, const ZAZ_FsPartitionStatBuffer* records) {
    DriveState& drives = state();
    if (!ZAZ_FsIsInitialised()) return ZAZ_FS_FAILURE;
    if (count < 0 || count > drives.partitionLimit || (count > 0 && records == nullptr)) return ZAZ_FS_BAD_ARGUMENT;
    bool fixed = hasFixedDrive() && drive == 0;
    std::string deviceName = driveDeviceName(drive);
    std::string device = deviceName.substr(0, 3);

    int present[ZAZ_FS_MAX_PARTITIONS];
    int presentCount = drive_get_partition_numbers(drive, present);
    bool keepTable = count > 0 && presentCount == count && records[0].sizeKb == 0;
    if (presentCount < 0) return ZAZ_FS_PARTITION_LIST;

    if (!keepTable) {
        unsigned long sizes[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < count; ++i) {
            int letter = records[i].letter - 'a';
            if (letter >= 0 && letter < 5) sizes[letter] = records[i].sizeKb;
        }
        drive_unmount_all_partitions(drive, present, presentCount);

        char piece[96];
        std::string script;
        for (int i = 0; i < presentCount; ++i) {
            snprintf(piece, sizeof piece, "d\n%d\n", present[i]);
            script += piece;
        }
        script += "p\nw\n";
        ZAZ_FsError pass = fdiskPass(device, script);
        if (pass != ZAZ_FS_OK) return pass;

        script.clear();
        for (int number = 1; number <= count; ++number) {
            unsigned long size = sizes[number - 1];
            if (size == 0) {
                if (fixed) snprintf(piece, sizeof piece, "n\np\n%d\n\n\n", number);
                else snprintf(piece, sizeof piece, "n\np\n%d\n\n\nt\n%d\n%x", number, number, 0xb);
            } else {
                if (fixed) snprintf(piece, sizeof piece, "n\np\n%d\n\n+%ldK\n", number, static_cast<long>(size));
                else snprintf(piece, sizeof piece, "n\np\n%d\n\n+%ldK\nt\n%d\n%x", number, static_cast<long>(size), number, 0xb);
            }
            script += piece;
        }
        script += "p\nw\n";
        pass = fdiskPass(device, script);
        if (pass != ZAZ_FS_OK) return pass;

        if (fixed) {
            script = "p\nx\n";
            for (int number = 1; number <= count; ++number) {
                unsigned long size = sizes[number - 1];
                if (size != 0) {
                    snprintf(piece, sizeof piece, "b\n%d\n%d\nY\n", number, number + 63);
                } else {
                    snprintf(piece, sizeof piece, "b\n%d\n%lu\nY\n", number, 2 * (sizes[0] + 204800ul));
                }
                script += piece;
            }
            script += "r\np\nw\n";
            pass = fdiskPass(device, script);
            if (pass != ZAZ_FS_OK) return pass;
        }
    }

    std::string mdev = root("/sbin/mdev");
    if (access(mdev.c_str(), F_OK) == 0) {
        const char* argv[] = {mdev.c_str(), "-s", nullptr};
        zaz_run_tool(argv);
    }

    if (!fixed) {
        std::string target = deviceName.size() > 3 ? root("/dev/") + device + std::to_string(count) : root("/dev/") + device;
        drive_unmount_partition(drive, deviceName.c_str(), count);
        const char* partitioned[] = {zaz_tool("/sbin/mkdosfs"), "-v", "-F", "32", target.c_str(), nullptr};
        const char* whole[] = {zaz_tool("/sbin/mkdosfs"), "-v", "-I", "-F", "32", target.c_str(), nullptr};
        return feedTool(deviceName.size() > 3 ? partitioned : whole, std::string()) == 0 ? ZAZ_FS_OK : ZAZ_FS_FAILURE;
    }

    pauseFor(1000);
    for (int number = 1; number <= count; ++number) makeExt2(device, number, kMinimumInodes);
    zaz_fs_set_initialised(true);
    drive_mount_all_partitions(0);
    for (int number = 1; number <= count; ++number) {
        if (!plat_is_mounted(fixedPartitionMountPoint(number).c_str())) {
            zaz_fs_set_initialised(false);
            return ZAZ_FS_FAILURE;
        }
    }
    return ZAZ_FS_OK;
}

bool ZAZ_FsCheckRepair(uint8_t drive) {
    if (drive >= ZAZ_REMOVABLE_SLOTS || getUsbConnected(drive) != 1) return false;
    ZAZ_RemovableSlot& slot = zaz_removable_slots[drive];
    if (slot.fsType == FS_NTFS) return false;
    std::string device = root("/dev/") + slot.deviceName;
    std::string mountPoint = slot.mountPoint;
    plat_umount2(mountPoint.c_str(), MNT_DETACH);
    pauseFor(1000);
    const char* checker = nullptr;
    const char* option = nullptr;
    switch (slot.fsType) {
        case FS_VFAT: checker = "/sbin/dosfsck"; option = "-a"; break;
        case FS_EXT2: checker = "/sbin/fsck.ext2"; option = "-p"; break;
        case FS_EXT3: checker = "/sbin/fsck.ext3"; option = "-p"; break;
        default: break;
    }
    int status = -1;
    if (checker != nullptr) {
        const char* argv[] = {zaz_tool(checker), option, device.c_str(), nullptr};
        status = zaz_run_tool(argv);
    }
    std::string data;
    if (slot.fsType == FS_VFAT) data = "usefree,utf8,shortname=mixed";
    const char* type = slot.fsType < FS_NONE ? gfs_types[slot.fsType] : "";
    unsigned long flags = zaz_slot_mount_flags(drive);
    bool mounted = plat_mount(device.c_str(), mountPoint.c_str(), type, flags, data.empty() ? nullptr : data.c_str()) == 0;
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && mounted;
}

bool ZAZ_FsIsUSBAvailable(void) {
    for (unsigned slot = ZAZ_GetFirstRemovableDriveNumber(); slot < ZAZ_REMOVABLE_SLOTS; ++slot) {
        if (getUsbConnected(static_cast<uint8_t>(slot)) == 1) return true;
    }
    return false;
}

bool ZAZ_FsIsFormatNeeded(void) {
    for (unsigned slot = ZAZ_GetFirstRemovableDriveNumber(); slot < ZAZ_REMOVABLE_SLOTS; ++slot) {
        if (getUsbConnected(static_cast<uint8_t>(slot)) == 1 && getUsbFS(static_cast<uint8_t>(slot)) == FS_NONE) return true;
    }
    return false;
}

int ZAZ_P_startHDD(void) {
    ZIDAD_DebugPrintf("mounting HDD\n");
    for (int number = 1; number <= 2; ++number) {
        std::string mountPoint = fixedPartitionMountPoint(number);
        zaz_system_command_mkdir_parents(mountPoint.c_str(), 0755);
        if (plat_mount(fixedPartitionDevice(number).c_str(), mountPoint.c_str(), "ext2", 0, nullptr) != 0 &&
            errno != EBUSY) {
            return errno;
        }
    }
    bool both = plat_is_mounted(fixedPartitionMountPoint(1).c_str(), fixedPartitionDevice(1).c_str()) &&
                plat_is_mounted(fixedPartitionMountPoint(2).c_str(), fixedPartitionDevice(2).c_str());
    return both ? 1 : 0;
}

int ZAZ_P_stopHDD(void) {
    ZIDAD_DebugPrintf("unmounting HDD\n");
    std::string opened = root("/mnt/") + kFixedDisk;
    ZAZ_P_CloseOpenedFiles(opened.c_str());
    bool second = true;
    for (int number = 1; number <= 2 && second; ++number) {
        std::string mountPoint = fixedPartitionMountPoint(number);
        if (plat_umount2(mountPoint.c_str(), 0) == 0) continue;
        int error = errno;
        ZAZ_P_CloseOpenedFiles(opened.c_str());
        if (error == EBUSY) {
            plat_umount2(mountPoint.c_str(), MNT_DETACH);
            second = false;
        } else if (error != EINVAL) {
            second = false;
        }
    }
    pauseFor(1500);
    std::string disk = root("/dev/") + kFixedDisk;
    const char* argv[] = {"hdparm", "-y", disk.c_str(), nullptr};
    return zaz_run_tool(argv);
}

void zaz_pause_free_inodes_monitor(void) { state().paused = true; }
void zaz_resume_free_inodes_monitor(void) { state().paused = false; }
bool zaz_free_inodes_monitor_paused(void) { return state().paused; }

long zaz_getFreeInodes(const char* mountPoint) {
    struct statvfs figures;
    if (mountPoint == nullptr || plat_statvfs(mountPoint, &figures) != 0) return -1;
    return static_cast<long>(figures.f_ffree);
}

long zaz_getMaxInodes(const char* mountPoint) {
    struct statvfs figures;
    if (mountPoint == nullptr || plat_statvfs(mountPoint, &figures) != 0) return -1;
    return static_cast<long>(figures.f_files);
}

int zaz_notify_mw(void) { return dorevo_notify_mw_about_inodes(); }

void sync_fs(void) { zaz_system_command_sync(); }

int drive_mount_partition(uint8_t drive, int index) {
    if (!hasFixedDrive() || drive != 0) return 1;
    if (!ZAZ_FsIsInitialised()) return ZAZ_FS_FAILURE;
    char device[64];
    char mountPoint[64];
    if (snprintf(device, sizeof device, "/dev/%s%d", kFixedDisk, index + 1) > 49 ||
        snprintf(mountPoint, sizeof mountPoint, "%s/%s%d", "/mnt", kFixedDisk, index + 1) > 49) {
        return -1;
    }
    std::string source = root(device);
    std::string target = root(mountPoint);
    if (!isDirectory(target)) zaz_system_command_mkdir_parents(target.c_str(), 0755);
    static const char* const types[] = {"ext2", "ext3", "ntfs", "vfat"};
    for (const char* type : types) {
        if (plat_mount(source.c_str(), target.c_str(), type, 0, nullptr) == 0) return 1;
        // Busy counts as mounted only when this very partition is mounted there.
        if (errno == EBUSY && plat_is_mounted(target.c_str(), source.c_str())) return 1;
    }
    return 0;
}

int drive_mount_all_partitions(uint8_t drive) {
    for (int index = 0; index < ZAZ_FS_MAX_PARTITIONS; ++index) drive_mount_partition(drive, index);
    state().paused = false;
    return 1;
}

int drive_unmount_partition(uint8_t drive, const char* deviceName, int partition) {
    if (hasFixedDrive() && drive == 0) {
        return plat_umount2(fixedPartitionMountPoint(partition).c_str(), 0) == 0 ? 0 : -1;
    }
    if (deviceName == nullptr) return -1;
    std::string name(deviceName, strnlen(deviceName, 3));
    if (partition != 0 && strlen(deviceName) > 3) name += std::to_string(partition);
    std::string mountPoint = root("/mnt/") + name;
    for (uint8_t slot = 0; slot < ZAZ_REMOVABLE_SLOTS; ++slot) {
        if (getUsbConnected(slot) == 1 && mountPoint == getUsbMountPoint(slot)) {
            do_umount(slot);
            return 0;
        }
    }
    return -1;
}

int drive_unmount_all_partitions(uint8_t drive, const int* partitions, int count) {
    state().paused = true;
    std::string deviceName = driveDeviceName(drive);
    if (count == 0) {
        drive_unmount_partition(drive, deviceName.c_str(), 0);
        return 0;
    }
    for (int i = 0; i < count; ++i) drive_unmount_partition(drive, deviceName.c_str(), partitions[i]);
    return 0;
}

int drive_get_partition_numbers(uint8_t drive, int* numbers) {
    FILE* list = fopen(root("/proc/partitions").c_str(), "r");
    if (list == nullptr) return -1;
    std::string deviceName = driveDeviceName(drive);
    char wanted = deviceName.size() >= 3 ? deviceName[2] : '\0';
    int count = 0;
    char line[256];
    while (count < ZAZ_FS_MAX_PARTITIONS && fgets(line, sizeof line, list) != nullptr) {
        long major = 0, minor = 0, blocks = 0;
        char letter = 0;
        int number = 0;
        if (sscanf(line, "%ld %ld %ld sd%c%d", &major, &minor, &blocks, &letter, &number) == 5 && wanted != '\0' &&
            letter == wanted) {
            numbers[count++] = number;
        }
    }
    fclose(list);
    return count;
}

int drive_get_partition_size(uint8_t drive, int index, uint32_t* kb) {
    if (kb == nullptr) return -1;
    int first = index < 0 ? 0 : index;
    int last = index < 0 ? ZAZ_FS_MAX_PARTITIONS - 1 : index;
    uint64_t total = 0;
    for (int i = first; i <= last; ++i) {
        if (drive_mount_partition(drive, i) != 1) return -1;
        struct statvfs figures;
        std::string mountPoint = partitionMountPoint(drive, i);
        if (mountPoint.empty() || plat_statvfs(mountPoint.c_str(), &figures) != 0) return -1;
        total += static_cast<uint64_t>(figures.f_blocks) * (figures.f_frsize / 1024);
    }
    *kb = static_cast<uint32_t>(total);
    return 0;
}

int drive_get_free_space(uint8_t drive, int index, uint32_t* kb) {
    if (kb == nullptr || drive_mount_partition(drive, index) != 1) return -1;
    struct statvfs figures;
    std::string mountPoint = partitionMountPoint(drive, index);
    if (mountPoint.empty() || plat_statvfs(mountPoint.c_str(), &figures) != 0) return -1;
    *kb = static_cast<uint32_t>(static_cast<uint64_t>(figures.f_bavail) * (figures.f_frsize / 1024));
    return 0;
}

void zaz_doBackUp(void) {
    std::string saved = fixedPartitionMountPoint(2) + "/bckp";
    mkdir(saved.c_str(), 0755);
    if (copyTree(fixedPartitionMountPoint(1) + "/quolt", saved) == 0) sync_fs();
}

int zaz_recover_problematic_partition(void) {
    long total = zaz_getMaxInodes(fixedPartitionMountPoint(1).c_str());
    int inodes = static_cast<int>(2 * total);
    if (inodes < kMinimumInodes) inodes = kMinimumInodes;

    int numbers[ZAZ_FS_MAX_PARTITIONS];
    int count = drive_get_partition_numbers(0, numbers);
    if (count < 0) return 0;
    for (int i = 0; i < count && i < 2; ++i) drive_unmount_partition(0, kFixedDisk, numbers[i]);
    pauseFor(1000);

    if (makeExt2(kFixedDisk, 1, inodes) != 0) return 0;
    if (drive_mount_all_partitions(0) != 1) return 0;
    std::string saved = fixedPartitionMountPoint(2) + "/bckp";
    if (copyTree(saved + "/quolt", fixedPartitionMountPoint(1) + "/") != 0) return 0;
    const char* argv[] = {zaz_tool("/bin/rm"), "-rf", "--", saved.c_str(), nullptr};
    return zaz_run_tool(argv) == 0 ? 1 : 0;
}

int zaz_fs_backup_partition(void) {
    DriveState& drives = state();
    std::lock_guard<std::mutex> hold(drives.lock);
    return drives.backupPartition;
}

const char* zaz_fs_backup_archive(void) {
    DriveState& drives = state();
    thread_local std::string keep;
    std::lock_guard<std::mutex> hold(drives.lock);
    keep = drives.backupArchive.empty() ? root("/root/rootfs_rarely_rw/backup.tar") : drives.backupArchive;
    return keep.c_str();
}

void zaz_drives_reset(void) {
    DriveState& drives = state();
    drives.stopping = true;
    if (drives.monitor != nullptr) {
        ZIDAD_SemaphoreSignal(drives.wake);
        ZIDAD_ThreadDelete(drives.monitor);
        drives.monitor = nullptr;
        while (ZIDAD_SemaphoreWaitTimeout(drives.wake, 0)) {
        }
    }
    drives.called = false;
    drives.paused = false;
    std::lock_guard<std::mutex> hold(drives.lock);
    drives.partitionLimit = 0;
    drives.backupPartition = -1;
    drives.backupArchive.clear();
    zaz_fs_set_initialised(false);
}

void zaz_drives_skip_waits(bool skip) { state().skipWaits = skip; }

void zaz_fs_wait(unsigned ms) { pauseFor(ms); }
