// Drives and partitions: initialising the platform file system, mounting the fixed hard disk's
// partitions, partition lists, sizes and free space, partitioning and formatting a drive,
// repairing a removable drive, starting and stopping the hard disk, and the watch over the
// recording partition's free inodes. External tools run through the command runner with
// argument vectors; on a PC the stand-ins of platform/tools/bin answer for them.
#ifndef PORTING_SYSTEM_ZAZ_DRIVES_H
#define PORTING_SYSTEM_ZAZ_DRIVES_H

#include "porting/system/zaz_filesystem.h"

#include <cstdint>

// One partition of a drive: its letter (a for partition 1), its size in KiB (0 meaning the rest
// of the disk when formatting), two counts left 0 on this platform, and a description.
struct ZAZ_FsPartitionStatBuffer {
    char letter;
    uint32_t sizeKb;
    uint32_t count1;
    uint32_t count2;
    char description[33];
};

enum { ZAZ_FS_MAX_PARTITIONS = 4 };

// Initialises the file system once: 1 on success; 0 for a limit above 4 or a failed rebuild of
// the first partition. Later calls return 1 at once.
int ZAZ_FileSystemInit(int partitionLimit);

// The number of partitions of the drive in the kernel's partition list; 0 when not initialised
// or unreadable.
int ZAZ_FsNumberOfPartitions(uint8_t drive);
// Fills the record of a partition: letter, size in KiB (0 when it cannot be read) and
// "Drive %d Part %c"; 0, or 13 when not initialised.
ZAZ_FsError ZAZ_FsPartitionStatistics(uint8_t drive, char letter, ZAZ_FsPartitionStatBuffer* record);
// The space available to users on a partition in KiB; 0, or 13 (the output unchanged).
ZAZ_FsError ZAZ_FsPartitionFreeSpaceKb(uint8_t drive, char letter, uint32_t* kb);
// The size of drive 0 to 3 in KiB from the partition list (163883008 until found); 0, -1 when
// the list cannot be read, 13 when not initialised.
int ZAZ_FsDriveSizeKb(uint8_t drive, uint32_t* kb);
// Partitions and formats a drive, pausing removable-drive detection around it; the format's code
// (7 for more partitions than the limit, 9 when the partition list cannot be read, 13 when a
// tool fails).
ZAZ_FsError ZAZ_FsFormatDrive(uint8_t drive, int count, const ZAZ_FsPartitionStatBuffer* records);
ZAZ_FsError zaz_FsFormatDrive(uint8_t drive, int count, const ZAZ_FsPartitionStatBuffer* records);
// Checks and repairs a removable drive's file system; true when repaired and mounted again.
bool ZAZ_FsCheckRepair(uint8_t drive);
// True when any removable slot is mounted.
bool ZAZ_FsIsUSBAvailable(void);
// True when a mounted removable slot has no recognised file system.
bool ZAZ_FsIsFormatNeeded(void);
// Mounts the hard disk's two partitions; 1 when both are mounted, 0, or an error number.
int ZAZ_P_startHDD(void);
// Unmounts the hard disk and puts it into standby; the standby command's status.
int ZAZ_P_stopHDD(void);

void zaz_pause_free_inodes_monitor(void);
void zaz_resume_free_inodes_monitor(void);
bool zaz_free_inodes_monitor_paused(void);
// Free and total inodes of the file system mounted at a mount point; -1 on failure.
long zaz_getFreeInodes(const char* mountPoint);
long zaz_getMaxInodes(const char* mountPoint);
// Tells the middleware that the recording partition runs out of inodes; the DVR layer's answer.
int zaz_notify_mw(void);
void sync_fs(void);

// Partition helpers. Indexes count from 0 (partition 1).
int drive_mount_partition(uint8_t drive, int index);
int drive_mount_all_partitions(uint8_t drive);
int drive_unmount_partition(uint8_t drive, const char* deviceName, int partition);
int drive_unmount_all_partitions(uint8_t drive, const int* partitions, int count);
int drive_get_partition_numbers(uint8_t drive, int* numbers);
int drive_get_partition_size(uint8_t drive, int index, uint32_t* kb);
int drive_get_free_space(uint8_t drive, int index, uint32_t* kb);

// Saves the data folder "quolt" of the first partition into "bckp" on the second.
void zaz_doBackUp(void);
// Rebuilds the first partition with more inodes (twice as many, at least 50000) and brings the
// saved data back; 1 on success, else 0.
int zaz_recover_problematic_partition(void);

// The flash partition named "backup" (-1 when there is none) and the backup archive's path,
// chosen by ZAZ_FileSystemInit.
int zaz_fs_backup_partition(void);
const char* zaz_fs_backup_archive(void);

// Test hooks: forget the first initialisation (stopping the free-inode monitor and clearing the
// initialised flag), and skip the fixed waits of formatting, repairs and the hard disk.
void zaz_drives_reset(void);
void zaz_drives_skip_waits(bool skip);
// Waits the given time unless the waits are skipped.
void zaz_fs_wait(unsigned ms);

#endif
