#include "platform/kernel/plat_block.h"

#include "utilities/os/quolt_root.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ftw.h>
#include <mutex>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Guards the read-modify-write of the mount table, the partition list and the attribute files
// within this process; other processes (the stand-in tools) replace files whole by renaming.
std::mutex g_lock;

struct MountLine {
    std::string source;
    std::string target;
    std::string type;
    std::string options;
};

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Makes every missing folder of path (the path itself included).
void makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (!part.empty()) mkdir(part.c_str(), 0755);
        if (slash == std::string::npos) break;
    }
}

// Replaces a file whole, so that a reader in another process sees the old or the new text.
bool writeText(const std::string& path, const std::string& text) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) makeFolders(path.substr(0, slash));
    std::string temporary = path + ".tmp." + std::to_string(getpid());
    FILE* file = fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    written = fclose(file) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string attributePath(const std::string& name) { return quoltRootPath("/sys/quolt/block/") + name; }

std::string getAttribute(const std::string& name, const std::string& key, bool* exists = nullptr) {
    std::string text;
    bool found = readText(attributePath(name), text);
    if (exists != nullptr) *exists = found;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    }
    return std::string();
}

bool setAttribute(const std::string& name, const std::string& key, const std::string& value) {
    std::string text;
    readText(attributePath(name), text);
    std::istringstream lines(text);
    std::string line;
    std::string result;
    bool replaced = false;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size() + 1, key + "=") == 0) {
            line = key + "=" + value;
            replaced = true;
        }
        if (!line.empty()) result += line + "\n";
    }
    if (!replaced) result += key + "=" + value + "\n";
    return writeText(attributePath(name), result);
}

// The kernel writes blanks and backslashes of mount table fields as octal escapes.
std::string escapeField(const std::string& field) {
    std::string out;
    for (char c : field) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            char escaped[5];
            snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string unescapeField(const std::string& field) {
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

std::string mountTablePath() { return quoltRootPath("/proc/mounts"); }

std::vector<MountLine> readMounts() {
    std::vector<MountLine> mounts;
    std::string text;
    if (!readText(mountTablePath(), text)) return mounts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        MountLine entry;
        if (fields >> entry.source >> entry.target >> entry.type >> entry.options) {
            entry.source = unescapeField(entry.source);
            entry.target = unescapeField(entry.target);
            mounts.push_back(entry);
        }
    }
    return mounts;
}

bool writeMounts(const std::vector<MountLine>& mounts) {
    std::string text;
    for (const MountLine& entry : mounts) {
        text += escapeField(entry.source) + " " + escapeField(entry.target) + " " + entry.type + " " + entry.options +
                " 0 0\n";
    }
    return writeText(mountTablePath(), text);
}

std::string withoutTrailingSlashes(const char* path) {
    std::string text(path);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The device name of a source path "<root>/dev/<name>"; empty when it names no device folder.
std::string deviceName(const char* source) {
    std::string prefix = quoltRootPath("/dev/");
    std::string path(source);
    if (path.compare(0, prefix.size(), prefix) != 0) return std::string();
    std::string name = path.substr(prefix.size());
    if (name.empty() || name.find('/') != std::string::npos) return std::string();
    return name;
}

std::string optionsText(unsigned long flags, const void* data) {
    std::string options = (flags & MS_RDONLY) != 0 ? "ro" : "rw";
    if (flags & MS_NOSUID) options += ",nosuid";
    if (flags & MS_NODEV) options += ",nodev";
    if (flags & MS_NOEXEC) options += ",noexec";
    if (flags & MS_NOATIME) options += ",noatime";
    if (flags & MS_NODIRATIME) options += ",nodiratime";
    if (data != nullptr && static_cast<const char*>(data)[0] != '\0') {
        options += ",";
        options += static_cast<const char*>(data);
    }
    return options;
}

// Where a mount point's own folder waits while a device is mounted over it.
std::string coveredFolder(const std::string& target) {
    size_t slash = target.rfind('/');
    return target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".covered";
}

int fail(int error) {
    errno = error;
    return -1;
}

// Is `path` the mount point or below it?
bool isBelow(const std::string& path, const std::string& mountPoint) {
    if (path.compare(0, mountPoint.size(), mountPoint) != 0) return false;
    return path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

unsigned long numberAttribute(const std::string& name, const char* key, bool* set) {
    std::string value = getAttribute(name, key);
    *set = !value.empty();
    return strtoul(value.c_str(), nullptr, 10);
}

std::string partitionListPath() { return quoltRootPath("/proc/partitions"); }

}  // namespace

int plat_mount(const char* source, const char* target, const char* type, unsigned long flags, const void* data) {
    if (source == nullptr || target == nullptr) return fail(EFAULT);
    std::lock_guard<std::mutex> hold(g_lock);
    std::string mountPoint = withoutTrailingSlashes(target);
    std::vector<MountLine> mounts = readMounts();

    if (flags & MS_REMOUNT) {
        for (MountLine& entry : mounts) {
            if (entry.target != mountPoint) continue;
            std::string name = deviceName(entry.source.c_str());
            if ((flags & MS_RDONLY) == 0 && getAttribute(name, "ro") == "1") return fail(EROFS);
            entry.options = optionsText(flags, data);
            return writeMounts(mounts) ? 0 : fail(EIO);
        }
        return fail(EINVAL);
    }

    struct stat info;
    if (lstat(mountPoint.c_str(), &info) != 0) return fail(ENOENT);
    for (const MountLine& entry : mounts) {
        if (entry.target == mountPoint) return fail(EBUSY);
    }
    if (!S_ISDIR(info.st_mode)) return fail(ENOTDIR);

    std::string name = deviceName(source);
    bool known = false;
    std::string present = name.empty() ? std::string() : getAttribute(name, "present", &known);
    struct stat deviceInfo;
    if (!known || stat(source, &deviceInfo) != 0) return fail(ENOENT);
    if (present != "1") return fail(ENXIO);
    if (type == nullptr || getAttribute(name, "type") != type) return fail(EINVAL);
    if ((flags & MS_RDONLY) == 0 && getAttribute(name, "ro") == "1") return fail(EROFS);

    // The mount point's own folder steps aside for a link to the device's files.
    if (rmdir(mountPoint.c_str()) != 0) {
        if (rename(mountPoint.c_str(), coveredFolder(mountPoint).c_str()) != 0) return fail(EBUSY);
    }
    if (symlink(source, mountPoint.c_str()) != 0) {
        int error = errno;
        if (rename(coveredFolder(mountPoint).c_str(), mountPoint.c_str()) != 0) mkdir(mountPoint.c_str(), 0755);
        return fail(error);
    }
    mounts.push_back(MountLine{source, mountPoint, type, optionsText(flags, data)});
    return writeMounts(mounts) ? 0 : fail(EIO);
}

int plat_umount2(const char* target, int flags) {
    if (target == nullptr) return fail(EFAULT);
    std::lock_guard<std::mutex> hold(g_lock);
    std::string mountPoint = withoutTrailingSlashes(target);
    std::vector<MountLine> mounts = readMounts();
    for (size_t i = mounts.size(); i-- > 0;) {
        if (mounts[i].target != mountPoint) continue;
        std::string name = deviceName(mounts[i].source.c_str());
        if ((flags & MNT_DETACH) == 0 && getAttribute(name, "busy") == "1") return fail(EBUSY);
        unlink(mountPoint.c_str());
        if (rename(coveredFolder(mountPoint).c_str(), mountPoint.c_str()) != 0) mkdir(mountPoint.c_str(), 0755);
        mounts.erase(mounts.begin() + static_cast<long>(i));
        return writeMounts(mounts) ? 0 : fail(EIO);
    }
    return fail(EINVAL);
}

namespace {

// The kB the files below a folder take on their disk (allocated blocks), the folder itself
// reached through a link.
unsigned long long g_usedKb = 0;
int addUsed(const char*, const struct stat* st, int type, struct FTW*) {
    if (type == FTW_F || type == FTW_D) g_usedKb += static_cast<unsigned long long>(st->st_blocks) * 512 / 1024;
    return 0;
}
unsigned long long usedBelow(const std::string& folder) {
    g_usedKb = 0;
    nftw((folder + "/.").c_str(), addUsed, 16, FTW_PHYS);
    return g_usedKb;
}

}  // namespace

int plat_statvfs(const char* path, struct statvfs* out) {
    if (path == nullptr || out == nullptr) return fail(EFAULT);
    if (statvfs(path, out) != 0) return -1;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string name, target;
    size_t longest = 0;
    for (const MountLine& entry : readMounts()) {
        if (isBelow(path, entry.target) && entry.target.size() >= longest) {
            longest = entry.target.size();
            name = deviceName(entry.source.c_str());
            target = entry.target;
        }
    }
    if (name.empty()) return 0;
    bool set = false;
    unsigned long blockKb = 4;
    unsigned long value = numberAttribute(name, "size_kb", &set);
    if (set) {
        out->f_bsize = out->f_frsize = blockKb * 1024;
        out->f_blocks = value / blockKb;
        if (out->f_bfree > out->f_blocks) out->f_bfree = out->f_blocks;
        if (out->f_bavail > out->f_blocks) out->f_bavail = out->f_blocks;
    }
    const bool sized = set;
    const unsigned long sizeKb = value;
    value = numberAttribute(name, "free_kb", &set);
    const unsigned long unitKb = out->f_frsize / 1024 != 0 ? out->f_frsize / 1024 : 1;
    if (set) {
        out->f_bfree = out->f_bavail = value / unitKb;
    } else if (sized) {
        // A partition of a given size over a folder of the PC: what its files take is no longer
        // free (the PC's own free space still bounds it).
        const unsigned long long used = usedBelow(target);
        const unsigned long long left = used >= sizeKb ? 0 : (sizeKb - used) / unitKb;
        if (out->f_bfree > left) out->f_bfree = left;
        if (out->f_bavail > left) out->f_bavail = left;
    }
    value = numberAttribute(name, "inodes", &set);
    if (set) out->f_files = value;
    value = numberAttribute(name, "ifree", &set);
    if (set) out->f_ffree = out->f_favail = value;
    return 0;
}

namespace {

// A number attribute of the device mounted above the path (the longest mount point it lies
// below); 0 when there is none or it is not set.
unsigned long attributeAbove(const char* path, const char* key) {
    std::lock_guard<std::mutex> hold(g_lock);
    std::string name;
    size_t longest = 0;
    for (const MountLine& entry : readMounts()) {
        if (isBelow(path, entry.target) && entry.target.size() >= longest) {
            longest = entry.target.size();
            name = deviceName(entry.source.c_str());
        }
    }
    if (name.empty()) return 0;
    bool set = false;
    const unsigned long value = numberAttribute(name, key, &set);
    return set ? value : 0;
}

bool removalRefused(const char* path) { return attributeAbove(path, "remove_fails") != 0; }

}  // namespace

int plat_unlink(const char* path) {
    if (path == nullptr) return fail(EFAULT);
    if (removalRefused(path)) return fail(EIO);
    return unlink(path);
}

int plat_rmdir(const char* path) {
    if (path == nullptr) return fail(EFAULT);
    if (removalRefused(path)) return fail(EIO);
    return rmdir(path);
}

void plat_slow_medium_wait(const char* path) {
    if (path == nullptr) return;
    const unsigned long ms = std::min(attributeAbove(path, "list_delay_ms"), 60000ul);
    if (ms != 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

unsigned plat_slow_write_delay_ms(const char* path) {
    if (path == nullptr) return 0;
    return static_cast<unsigned>(std::min(attributeAbove(path, "write_delay_ms"), 1000ul));
}

bool plat_plug_disk(const char* disk, unsigned long diskSizeKb, const PlatPartition* partitions, unsigned count,
                    const char* const* sourceFolders) {
    if (disk == nullptr || strlen(disk) != 3) return false;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string text;
    if (!readText(partitionListPath(), text) || text.empty()) text = "major minor  #blocks  name\n\n";
    int firstMinor = (disk[2] - 'a') * 16;
    auto line = [](int minor, unsigned long blocks, const std::string& name) {
        char buffer[128];
        snprintf(buffer, sizeof buffer, "%4d  %7d %10lu %s\n", 8, minor, blocks, name.c_str());
        return std::string(buffer);
    };
    text += line(firstMinor, diskSizeKb, disk);
    bool wholeDisk = false;
    for (unsigned i = 0; i < count; ++i) {
        if (partitions[i].number == 0) wholeDisk = true;
    }
    bool ok = true;
    if (!wholeDisk) {
        std::string folder = quoltRootPath("/dev/") + disk;
        makeFolders(folder);
        ok = setAttribute(disk, "present", "1") && setAttribute(disk, "type", "none") && ok;
    }
    for (unsigned i = 0; i < count; ++i) {
        const PlatPartition& partition = partitions[i];
        std::string name = std::string(disk) + (partition.number == 0 ? "" : std::to_string(partition.number));
        if (partition.number != 0) text += line(firstMinor + partition.number, partition.sizeKb, name);
        std::string folder = quoltRootPath("/dev/") + name;
        const char* source = sourceFolders != nullptr ? sourceFolders[i] : nullptr;
        if (source != nullptr) {
            makeFolders(quoltRootPath("/dev"));
            unlink(folder.c_str());
            ok = symlink(source, folder.c_str()) == 0 && ok;
        } else {
            makeFolders(folder);
        }
        ok = setAttribute(name, "present", "1") && ok;
        ok = setAttribute(name, "type", partition.type != nullptr ? partition.type : "none") && ok;
        ok = setAttribute(name, "ro", partition.readOnly ? "1" : "0") && ok;
        ok = setAttribute(name, "size_kb", std::to_string(partition.sizeKb)) && ok;
    }
    return writeText(partitionListPath(), text) && ok;
}

bool plat_unplug_disk(const char* disk) {
    if (disk == nullptr) return false;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string text;
    if (!readText(partitionListPath(), text)) return false;
    std::istringstream lines(text);
    std::string line;
    std::string kept;
    std::vector<std::string> removed;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long major = 0, minor = 0, blocks = 0;
        std::string name;
        if ((fields >> major >> minor >> blocks >> name) && name.compare(0, strlen(disk), disk) == 0) {
            removed.push_back(name);
            continue;
        }
        kept += line + "\n";
    }
    bool ok = true;
    for (const std::string& name : removed) ok = setAttribute(name, "present", "0") && ok;
    return writeText(partitionListPath(), kept) && ok;
}

std::string plat_device_folder(const char* name) { return quoltRootPath("/dev/") + (name != nullptr ? name : ""); }

std::string plat_get_block_attribute(const char* name, const char* key) {
    std::lock_guard<std::mutex> hold(g_lock);
    return getAttribute(name, key);
}

bool plat_set_block_attribute(const char* name, const char* key, const char* value) {
    std::lock_guard<std::mutex> hold(g_lock);
    return setAttribute(name, key, value);
}

bool plat_add_flash_partition(int number, const char* name, unsigned long sizeBytes) {
    std::lock_guard<std::mutex> hold(g_lock);
    std::string path = quoltRootPath("/proc/mtd");
    std::string text;
    if (!readText(path, text) || text.empty()) text = "dev:    size   erasesize  name\n";
    char line[160];
    snprintf(line, sizeof line, "mtd%d: %08lx %08x \"%s\"\n", number, sizeBytes, 0x20000u, name);
    return writeText(path, text + line);
}

bool plat_add_flash_image(int number, const char* name, unsigned long sizeBytes) {
    if (!plat_add_flash_partition(number, name, sizeBytes)) return false;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string image = quoltRootPath("/dev/mtd") + std::to_string(number);
    std::string block = quoltRootPath("/dev/mtdblock") + std::to_string(number);
    makeFolders(quoltRootPath("/dev"));
    struct stat info;
    if (stat(image.c_str(), &info) != 0) {
        FILE* file = fopen(image.c_str(), "wb");
        if (file == nullptr) return false;
        std::vector<char> erased(65536, static_cast<char>(0xFF));
        bool written = true;
        for (unsigned long left = sizeBytes; left > 0 && written;) {
            size_t piece = left < erased.size() ? left : erased.size();
            written = fwrite(erased.data(), 1, piece, file) == piece;
            left -= piece;
        }
        if (fclose(file) != 0 || !written) return false;
    }
    unlink(block.c_str());
    return symlink(("mtd" + std::to_string(number)).c_str(), block.c_str()) == 0;
}

bool plat_is_mounted(const char* target, const char* source) {
    if (target == nullptr) return false;
    std::lock_guard<std::mutex> hold(g_lock);
    std::string mountPoint = withoutTrailingSlashes(target);
    for (const MountLine& entry : readMounts()) {
        if (entry.target == mountPoint && (source == nullptr || entry.source == source)) return true;
    }
    return false;
}
