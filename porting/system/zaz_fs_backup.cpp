#include "porting/system/zaz_fs_backup.h"

#include "platform/kernel/plat_block.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_system_command.h"
#include "utilities/os/quolt_root.h"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Paths relative to the root folder, as the archive holds them.
const char kFlashFiles[] = "root/rootfs_frequent_rw/flash_files/";
const char kStaging[] = "root/rootfs_frequent_rw/backup_daved";
const char kStagedHome[] = "root/rootfs_frequent_rw/backup_daved/daved_home";
const char kBrowser[] = "/root/rootfs_frequent_rw/browser";
const char kBrowserHome[] = "/root/rootfs_frequent_rw/browser/daved_home";
const char kHomeMark[] = "/root/rootfs_rarely_rw/daved_home_backup_check";
const char kUnpacked[] = "/root/rootfs_frequent_rw/.backup_restore";
const char kVolumeMount[] = "/tmp/backup";
const char kProfileFolder[] = "/root/rootfs_frequent_rw/profile";

std::string root(const char* path) { return quoltRootPath(path); }

// The folder the archive's member names start from: the root folder, or "/" on the box.
std::string archiveBase() {
    std::string base = quoltRootFolder();
    return base.empty() ? "/" : base;
}

std::string underRoot(const char* relative) { return archiveBase() + (archiveBase() == "/" ? "" : "/") + relative; }

bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int runQuietly(std::vector<const char*> argv) {
    argv.push_back(nullptr);
    return zaz_run_tool(argv.data());
}

// Removes a tree without following links: true when it is gone.
bool removeAll(const std::string& path) {
    if (!exists(path)) return true;
    return runQuietly({zaz_tool("/bin/rm"), "-rf", "--", path.c_str()}) == 0 && !exists(path);
}

// Removes what a folder holds, keeping the folder.
void emptyFolder(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr) return;
    std::vector<std::string> entries;
    while (struct dirent* entry = readdir(listing)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) entries.push_back(folder + "/" + entry->d_name);
    }
    closedir(listing);
    for (const std::string& entry : entries) removeAll(entry);
}

// Makes a folder and every missing folder above it (a PC's root folder may lack "/tmp").
void makeFolders(const std::string& folder) { zaz_system_command_mkdir_parents(folder.c_str(), 0755); }

// The size of a member from its header field: octal digits, or a base-256 number when the top
// bit of the first byte is set.
bool memberSize(const unsigned char* field, uint64_t* size) {
    uint64_t value = 0;
    if (field[0] & 0x80) {
        for (int i = 1; i < 12; ++i) value = (value << 8) | field[i];
        *size = value;
        return true;
    }
    int i = 0;
    while (i < 12 && field[i] == ' ') ++i;
    bool digits = false;
    for (; i < 12 && field[i] >= '0' && field[i] <= '7'; ++i) {
        value = value * 8 + static_cast<uint64_t>(field[i] - '0');
        digits = true;
    }
    *size = value;
    return digits;
}

// True when the archive holds whole members up to its end-of-archive blocks: every header's
// checksum is right and every member's data is there. tar itself takes an archive cut short at a
// member's end for a whole one, which would restore part of the settings.
bool archiveIsWhole(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    unsigned char block[512];
    bool whole = false;
    int zeroBlocks = 0;
    while (fread(block, 1, sizeof block, file) == sizeof block) {
        bool zero = true;
        for (unsigned char byte : block) zero = zero && byte == 0;
        if (zero) {
            if (++zeroBlocks == 2) {
                whole = true;
                break;
            }
            continue;
        }
        if (zeroBlocks != 0) break;  // a lone zero block inside the archive
        unsigned stored = 0, sum = 0;
        for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : block[i];
        uint64_t size = 0;
        unsigned char checksum[12] = {};
        memcpy(checksum, block + 148, 8);
        uint64_t storedSum = 0;
        if (!memberSize(checksum, &storedSum) || !memberSize(block + 124, &size)) break;
        stored = static_cast<unsigned>(storedSum);
        if (stored != sum) break;
        uint64_t skip = (size + 511) / 512 * 512;
        if (skip != 0 && fseeko(file, static_cast<off_t>(skip), SEEK_CUR) != 0) break;
        long here = ftell(file);
        fseeko(file, 0, SEEK_END);
        long end = ftell(file);
        if (here > end) break;
        fseeko(file, here, SEEK_SET);
    }
    fclose(file);
    return whole;
}

std::string mtdDevice(int partition) { return root("/dev/mtd") + std::to_string(partition); }

// Re-creates the backup volume empty: erases the partition, formats it for UBI and makes the
// volume "volume_backup".
void recreateVolume(int partition) {
    std::string mtd = mtdDevice(partition);
    std::string number = std::to_string(partition);
    std::string ubi = root("/dev/ubi") + number;
    runQuietly({zaz_tool("/bin/ubidetach"), "-p", mtd.c_str()});
    zaz_fs_wait(1000);
    runQuietly({zaz_tool("/bin/flash_erase"), mtd.c_str(), "0", "0"});
    zaz_fs_wait(1000);
    runQuietly({zaz_tool("/bin/ubiformat"), mtd.c_str()});
    zaz_fs_wait(1000);
    runQuietly({zaz_tool("/bin/ubiattach"), "-p", mtd.c_str(), "-d", number.c_str()});
    zaz_fs_wait(1000);
    runQuietly({zaz_tool("/bin/ubimkvol"), ubi.c_str(), "-n", "0", "-N", "volume_backup", "-m"});
    zaz_fs_wait(1000);
    runQuietly({zaz_tool("/bin/ubidetach"), "-p", mtd.c_str()});
    zaz_fs_wait(1000);
    runQuietly({"ubiattach", "-p", mtd.c_str(), "-d", number.c_str()});
}

int mountVolume(int partition, bool readOnly) {
    std::string volume = root("/dev/ubi") + std::to_string(partition) + "_0";
    return plat_mount(volume.c_str(), root(kVolumeMount).c_str(), "ubifs", readOnly ? MS_RDONLY : 0, nullptr);
}

// Writes the archive of a list of folders (relative to the archive base) through a temporary
// file, so that the previous archive stays until the new one is complete: tar's status.
int writeArchive(const std::string& archive, const std::vector<const char*>& members) {
    std::string temporary = archive + ".new";
    std::string base = archiveBase();
    std::vector<const char*> argv = {zaz_tool("/bin/tar"), "-cf", temporary.c_str(), "-C", base.c_str(), "--"};
    argv.insert(argv.end(), members.begin(), members.end());
    int status = runQuietly(argv);
    zaz_system_command_sync();
    if (status == 0 && rename(temporary.c_str(), archive.c_str()) != 0) status = -1;
    if (status != 0) unlink(temporary.c_str());
    return status;
}

}  // namespace

int zaz_fs_attach_backup_volume(bool readOnly) {
    int partition = zaz_fs_backup_partition();
    if (partition < 0) return 0;
    std::string mtd = mtdDevice(partition);
    std::string number = std::to_string(partition);
    runQuietly({zaz_tool("/bin/ubiattach"), "-p", mtd.c_str(), "-d", number.c_str()});
    zaz_fs_wait(1000);
    std::string mountPoint = root(kVolumeMount);
    makeFolders(mountPoint);
    if (mountVolume(partition, readOnly) == 0) return 1;
    if (errno == EBUSY) {
        // Left mounted by an earlier operation: unmount it and mount it afresh.
        if (plat_umount2(mountPoint.c_str(), MNT_DETACH) != 0 || mountVolume(partition, readOnly) != 0) {
            zaz_fs_detach_backup_volume();
            return 0;
        }
        return 1;
    }
    // A volume that cannot be mounted is re-created empty only by an operation that writes it;
    // checking or restoring leaves it, and its archive, as it is.
    if (readOnly) {
        zaz_fs_detach_backup_volume();
        return 0;
    }
    recreateVolume(partition);
    if (mountVolume(partition, readOnly) == 0) return 1;
    zaz_fs_detach_backup_volume();
    return 0;
}

void zaz_fs_detach_backup_volume(void) {
    int partition = zaz_fs_backup_partition();
    if (partition < 0) return;
    std::string mtd = mtdDevice(partition);
    runQuietly({zaz_tool("/bin/ubidetach"), "-p", mtd.c_str()});
}

int zaz_fs_release_backup_volume(void) {
    std::string mountPoint = root(kVolumeMount);
    if (plat_umount2(mountPoint.c_str(), MNT_DETACH) != 0) return 0;
    rmdir(mountPoint.c_str());
    zaz_fs_detach_backup_volume();
    return 1;
}

int ZAZ_FsBackupFlashFiles(int, int) {
    bool volume = zaz_fs_backup_partition() >= 0;
    if (volume && zaz_fs_attach_backup_volume(false) != 1) return 0;
    std::string staging = underRoot(kStaging);
    mkdir(staging.c_str(), 0755);
    std::vector<const char*> members = {kFlashFiles};

    std::string home = root(kBrowserHome);
    std::string mark = root(kHomeMark);
    if (runQuietly({zaz_tool("/bin/cp"), "-R", "--", home.c_str(), staging.c_str()}) == 0) {
        std::string staged = underRoot(kStagedHome);
        emptyFolder(staged + "/download");
        emptyFolder(staged + "/widgets");
        if (!exists(mark)) zaz_system_command_touch(mark.c_str());
        zaz_system_command_sync();
        members.push_back(kStagedHome);
    } else {
        // This archive holds no browser home: no mark may promise one.
        unlink(mark.c_str());
    }

    int status = writeArchive(zaz_fs_backup_archive(), members);
    if (volume) zaz_fs_release_backup_volume();
    removeAll(staging);
    return status == 0 ? 1 : 0;
}

int ZAZ_FsLoadFromBackup(int, int) {
    bool volume = zaz_fs_backup_partition() >= 0;
    if (volume && zaz_fs_attach_backup_volume(true) != 1) return 0;

    // Unpack aside; the settings in place are touched only once the archive unpacked whole.
    std::string unpacked = root(kUnpacked);
    removeAll(unpacked);
    mkdir(unpacked.c_str(), 0755);
    std::string archive = zaz_fs_backup_archive();
    int result = 0;
    if (archiveIsWhole(archive) &&
        runQuietly({zaz_tool("/bin/tar"), "-xf", archive.c_str(), "-C", unpacked.c_str()}) == 0) {
        std::string newFiles = unpacked + "/" + kFlashFiles;
        std::string current = underRoot(kFlashFiles);
        while (current.size() > 1 && current.back() == '/') current.pop_back();
        std::string previous = current + ".previous";
        if (isDirectory(newFiles) && removeAll(previous)) {
            bool hadCurrent = exists(current);
            if ((!hadCurrent || rename(current.c_str(), previous.c_str()) == 0)) {
                if (rename(newFiles.c_str(), current.c_str()) == 0) {
                    removeAll(previous);
                    result = 1;
                } else if (hadCurrent) {
                    rename(previous.c_str(), current.c_str());
                }
            }
        }
        std::string stagedHome = unpacked + "/" + kStagedHome;
        if (result == 1 && exists(root(kHomeMark)) && isDirectory(stagedHome)) {
            removeAll(root(kBrowserHome));
            zaz_system_command_sync();
            std::string browser = root(kBrowser);
            mkdir(browser.c_str(), 0755);
            runQuietly({zaz_tool("/bin/cp"), "-R", "--", stagedHome.c_str(), browser.c_str()});
        }
    }
    removeAll(unpacked);
    zaz_system_command_sync();
    if (volume) zaz_fs_release_backup_volume();
    return result;
}

int ZAZ_FsBackUpFileExists(void) {
    bool volume = zaz_fs_backup_partition() >= 0;
    if (volume && zaz_fs_attach_backup_volume(true) != 1) return 0;
    bool found = exists(zaz_fs_backup_archive());
    if (volume) zaz_fs_release_backup_volume();
    return found ? 1 : 0;
}

int ZAZ_FsClearBackedkupFlashFiles(void) {
    std::string mark = root(kHomeMark);
    if (unlink(mark.c_str()) != 0 && errno != ENOENT) return 0;
    if (zaz_fs_backup_partition() < 0) return 1;
    if (zaz_fs_attach_backup_volume(false) != 1) return 0;
    std::string pattern = root(kVolumeMount) + "/*";
    if (ZAZ_FsDeleteMatchingFiles(pattern.c_str()) != ZAZ_FS_OK) {
        zaz_fs_release_backup_volume();
        return 0;
    }
    return zaz_fs_release_backup_volume();
}

int ZAZ_CopyLangProfileToMntPoint(void) {
    std::string profile = root(kProfileFolder);
    ZAZ_FsStatBuffer* info = new ZAZ_FsStatBuffer;
    int code = zaz_fs_stat_path(profile.c_str(), info);
    delete info;
    if (code != ZAZ_FS_NOT_FOUND) return code;
    std::string source = root("/root/lang_profile");
    return runQuietly({zaz_tool("cp"), "-rf", "--", source.c_str(), profile.c_str()});
}

int ZAZ_RemoveProfileFolderFromMntPoint(void) {
    std::string profile = root(kProfileFolder);
    ZAZ_FsStatBuffer* info = new ZAZ_FsStatBuffer;
    int code = zaz_fs_stat_path(profile.c_str(), info);
    delete info;
    if (code != ZAZ_FS_OK) return code;
    // Folders inside the profile folder are made writable for their owner so that their files
    // can go; nothing outside the profile folder changes its permissions.
    runQuietly({zaz_tool("chmod"), "-R", "u+rwX", "--", profile.c_str()});
    return runQuietly({zaz_tool("rm"), "-rf", "--", profile.c_str()});
}
