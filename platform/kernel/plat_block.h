// The PC's stand-in for the kernel's block devices, partition list and mount table.
//
// On the box the porting layer mounts USB sticks and hard-disk partitions with the mount system
// call and reads "/proc/partitions" and "/proc/mounts". On a PC everything lives in the root
// folder (utilities/os/quolt_root.h):
//   <root>/proc/partitions      the partition list, in the kernel's format
//   <root>/proc/mounts          the mount table, in the kernel's format
//   <root>/proc/mtd             the flash partition list, in the kernel's format
//   <root>/dev/mtd<n>           a flash partition's image file (plat_add_flash_image), with
//                               <root>/dev/mtdblock<n> a link to it
//   <root>/dev/<name>/          the files of the file system on device <name> (a folder)
//   <root>/sys/quolt/block/<name>  the device's attributes, one "key=value" a line:
//       present  1 while the device is plugged in (0 keeps its files but refuses mounts)
//       type     the file system on it: vfat, ntfs, ext2, ext3, ubifs, or none
//       ro       1 for a write-protected medium
//       busy     1 while something holds files open on it: a plain unmount fails as busy
//       size_kb, free_kb, inodes, ifree   figures reported for its mount point (optional); with
//                                         a size and no free_kb, the free space is the size less
//                                         what the files below the mount point take
//       remove_fails  1 while removing files or folders below its mount point fails (EIO, a
//                     medium going bad): plat_unlink and plat_rmdir refuse
//       list_delay_ms a slow medium: each folder listing below its mount point first waits this
//                     long (plat_slow_medium_wait)
// Mounting a device replaces its mount point (an existing folder) by a link to the device's
// folder and adds a line to the mount table; unmounting restores the folder. The stand-in tools
// of platform/tools/bin (fdisk, mke2fs, mkdosfs, ubiattach, ...) read and write the same files.
#ifndef PLATFORM_KERNEL_PLAT_BLOCK_H
#define PLATFORM_KERNEL_PLAT_BLOCK_H

#include <string>
#include <sys/statvfs.h>

// Mounts a device: 0, or -1 with errno as the kernel sets it (ENOENT missing mount point or
// device, ENXIO device unplugged, EBUSY mount point in use, EINVAL wrong file system type or a
// remount of something not mounted, EROFS a write-protected medium mounted for writing).
// flags are the MS_ flags of <sys/mount.h>; data the mount options text or null.
int plat_mount(const char* source, const char* target, const char* type, unsigned long flags, const void* data);

// Unmounts a mount point: 0, or -1 with errno (EINVAL not mounted, EBUSY in use unless flags
// hold MNT_DETACH).
int plat_umount2(const char* target, int flags);

// File system figures of a path, with the figures of a simulated device for paths below its
// mount point.
int plat_statvfs(const char* path, struct statvfs* out);

// One file system of a simulated disk: number 0 is the whole, unpartitioned disk.
struct PlatPartition {
    int number;
    const char* type;  // "vfat", "ntfs", "ext2", "ext3" or "none"
    unsigned long sizeKb;
    bool readOnly;
};

// Removes a file or link (unlink) or an empty folder (rmdir) as the kernel does: 0, or -1 with
// errno; below the mount point of a device whose remove_fails attribute is 1, -1 with EIO.
int plat_unlink(const char* path);
int plat_rmdir(const char* path);

// Waits before a folder listing below the mount point of a device with a list_delay_ms attribute,
// as long as it says (at most a minute); returns at once elsewhere.
void plat_slow_medium_wait(const char* path);

// The pause after each write into a file opened below the mount point of a device with a
// write_delay_ms attribute (a slow medium, so that a long copy can be watched, cancelled or cut
// by pulling the stick): that many ms, at most a second; 0 elsewhere. Read once when the file is
// opened.
unsigned plat_slow_write_delay_ms(const char* path);

// Plugs in the disk <disk> ("sdb"): its lines in the partition list, a folder per file system
// and the attribute files. A file system whose folder exists already keeps its files (a stick
// plugged in again). With sourceFolders, partition i's folder is a link to sourceFolders[i]
// (null entries make a folder of their own). False when a file cannot be written.
bool plat_plug_disk(const char* disk, unsigned long diskSizeKb, const PlatPartition* partitions, unsigned count,
                    const char* const* sourceFolders = nullptr);

// Pulls the disk out: its lines leave the partition list and its file systems are marked absent.
// Mounts stay in the mount table until unmounted, as on the box.
bool plat_unplug_disk(const char* disk);

// The folder holding the files of device <name>.
std::string plat_device_folder(const char* name);

// A device attribute; the empty text when it is not set.
std::string plat_get_block_attribute(const char* name, const char* key);
// Sets a device attribute; false when the attribute file cannot be written.
bool plat_set_block_attribute(const char* name, const char* key, const char* value);

// Adds a flash partition line "mtd<number>: <size> 00020000 "<name>"" to the flash partition list.
bool plat_add_flash_partition(int number, const char* name, unsigned long sizeBytes);

// Adds a flash partition held in an image file: its line in the flash partition list,
// "<root>/dev/mtd<number>" an erased image of sizeBytes (every byte 0xFF) and
// "<root>/dev/mtdblock<number>" the same flash seen as a block device (a link to the image).
// An existing image is kept. False when a file cannot be written.
bool plat_add_flash_image(int number, const char* name, unsigned long sizeBytes);

// True when the mount table has a line for this mount point (and, when source is not null, for
// this device there).
bool plat_is_mounted(const char* target, const char* source = nullptr);

#endif
