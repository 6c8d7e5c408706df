#include "dvr/Testtool.h"

#include "dvr/DvrDriveConfiguration.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_filesystem.h"
#include "utilities/DiskUtilities.h"
#include "utilities/os/zidad_debug.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace dvr {

namespace {

void line(const std::string& text) { ZIDAD_DebugOut(("#*" + text).c_str(), 0); }

void refused(const char* argument) { line(std::string("Refused path \"") + (argument != nullptr ? argument : "") + "\"\n"); }

void listing(const std::string& path) {
    line("Directory listing of \"" + path + "\":\n");
    ZAZ_FsStatBuffer stat;
    ZAZ_FsFindHandle handle = nullptr;
    ZAZ_FsError status = ZAZ_FsFindFirstFile((path + "/*").c_str(), &stat, &handle);
    while (status == ZAZ_FS_OK) {
        const char* kind = stat.type == ZAZ_FS_TYPE_FILE ? "File" : stat.type == ZAZ_FS_TYPE_DIRECTORY ? "Dir " : "Circ";
        unsigned long long size = (static_cast<unsigned long long>(stat.sizeHigh) << 32) | stat.sizeLow;
        char text[ZAZ_FS_LONG_NAME_SIZE + 64];
        std::snprintf(text, sizeof text, "    %-40s %s (%llu kB)\n", stat.longName, kind, size / 1024);
        line(text);
        status = ZAZ_FsFindNextFile(handle, &stat);
    }
    if (handle != nullptr) ZAZ_FsFindClose(handle);
}

void space(char partition) {
    uint32_t freeKb = 0;
    ZAZ_FsPartitionStatBuffer stats;
    std::memset(&stats, 0, sizeof stats);
    ZAZ_FsPartitionFreeSpaceKb(0, partition, &freeKb);
    ZAZ_FsPartitionStatistics(0, partition, &stats);
    char text[128];
    std::snprintf(text, sizeof text, "Free/total space on '%c' partition:           %u/%u kB\n", partition, freeKb, stats.sizeKb);
    line(text);
}

void rmHandler(void* argument) { Testtool::removeFile(static_cast<const char*>(argument)); }
void drmHandler(void* argument) { Testtool::removeDirectory(static_cast<const char*>(argument)); }
void dirHandler(void* argument) { Testtool::listDirectory(static_cast<const char*>(argument)); }
void dvrdirHandler(void*) { Testtool::listDvrDirectories(); }

}  // namespace

bool Testtool::pathOf(const char* argument, std::string& path) {
    if (argument == nullptr) return false;
    std::string text(argument);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    // "<partition>:/<path>": a path inside the partition, never its root, never climbing out.
    size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    std::string rest = text.substr(colon + 1);
    size_t start = rest.find_first_not_of('/');
    if (start == std::string::npos) return false;
    for (size_t at = 0; at <= rest.size();) {
        size_t end = rest.find('/', at);
        if (end == std::string::npos) end = rest.size();
        if (rest.compare(at, end - at, "..") == 0) return false;
        at = end + 1;
    }
    path = text;
    return true;
}

void Testtool::removeFile(const char* argument) {
    std::string path;
    if (!pathOf(argument, path)) return refused(argument);
    // The drive number in front of the argument as typed (",a:/DVR/x").
    std::string full = std::string(DvrDriveConfiguration::getInstance().driveNumberText.charArray()) + path;
    line("Deleting file \"" + full + "\":\n");
    ZAZ_FsDeleteFile(full.c_str());
}

void Testtool::removeDirectory(const char* argument) {
    std::string path;
    if (!pathOf(argument, path)) return refused(argument);
    std::string full = "0," + path;
    DiskUtils_EmptyDirectory(full.c_str(), nullptr);
    ZAZ_FsDeleteDirectory(full.c_str());
}

void Testtool::listDirectory(const char* argument) {
    std::string path;
    if (!pathOf(argument, path)) return refused(argument);
    listing("0," + path);
}

void Testtool::listDvrDirectories() {
    const DvrDriveConfiguration& config = DvrDriveConfiguration::getInstance();
    listing(config.dvrPath.charArray());
    space(config.firstPartition);
    listing(config.recsPath.charArray());
    space(config.secondPartition);
}

// The commands need no object, so they are registered once per process.
bool Testtool::registerCommands() {
    static std::mutex once;
    static bool registered = false;
    std::lock_guard<std::mutex> lock(once);
    if (registered) return true;
    registered = ZIDAD_RegisterCommand("RM", "Delete file (RM [filename])", rmHandler, ZIDAD_DEBUG_PARAM_STRING) &&
           ZIDAD_RegisterCommand("DRM", "Delete directory recursively (DRM [directory])", drmHandler, ZIDAD_DEBUG_PARAM_STRING) &&
           ZIDAD_RegisterCommand("DIR", "Directory list (DIR [directory])", dirHandler, ZIDAD_DEBUG_PARAM_STRING) &&
           ZIDAD_RegisterCommand("DVRDIR", "Directory list of DVR dirs", dvrdirHandler, ZIDAD_DEBUG_PARAM_NONE);
    return registered;
}

}  // namespace dvr
