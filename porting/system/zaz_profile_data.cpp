#include "porting/system/zaz_profile_data.h"

#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_system_command.h"
#include "profile/ProfileManager.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

const char kProfileFolder[] = "/root/rootfs_rarely_rw/hw_sw_profile";
const char kWritableLanguageFolder[] = "/root/rootfs_frequent_rw/profile";
const char kLanguageFolder[] = "/root/lang_profile";
const char kLanguageProfileName[] = "langprofile";
const int kGeneralFailure = 13;

// A name counts as the language profile when it matches "langprofile" over its own length.
bool isLanguageProfile(const char* name) { return strncmp(name, kLanguageProfileName, strlen(name)) == 0; }

// "<folder>/<name>.bin" under the root folder.
std::string profilePath(const char* folder, const char* name) {
    return quoltRootPath(folder) + "/" + name + ".bin";
}

bool isReadableFile(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    struct stat info;
    bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    fclose(file);
    return regular;
}

}  // namespace

// Finds the profile's file and reads it whole into memory.
ROMProfileHeader* ZAZ_LoadProfileData(const char* profileName, unsigned long* loadedSize) {
    if (loadedSize != nullptr) *loadedSize = 0;
    if (profileName == nullptr) return nullptr;
    std::string path;
    if (isLanguageProfile(profileName)) {
        path = profilePath(kWritableLanguageFolder, profileName);
        if (!isReadableFile(path)) path = profilePath(kLanguageFolder, profileName);
    } else {
        path = profilePath(kProfileFolder, profileName);
    }

    // Each message goes out in one piece with its prefix, so that other threads' output cannot
    // fall between them.
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        ZIDAD_DebugPrintf("ZAZ_PROFILE INFO: %s() \nProfile file %s doesn't exist!\n", "loadProfile", path.c_str());
        return nullptr;
    }
    ZIDAD_DebugPrintf("ZAZ_PROFILE INFO: %s() \nLoad file %s\n", "loadProfile", path.c_str());
    long size = -1;
    if (fseeko(file, 0, SEEK_END) == 0) size = static_cast<long>(ftello(file));
    if (size < 0 || fseeko(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return nullptr;
    }
    // One byte more than needed, so that an empty file still gets a buffer of its own.
    uint8_t* buffer = static_cast<uint8_t*>(malloc(static_cast<size_t>(size) + 1));
    if (buffer == nullptr || fread(buffer, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
        fclose(file);
        free(buffer);
        return nullptr;
    }
    ZIDAD_DebugPrintf("ZAZ_PROFILE INFO: %s() Loaded from %s, size %ld \n\n", "loadProfile", path.c_str(), size);
    fclose(file);
    if (loadedSize != nullptr) *loadedSize = static_cast<unsigned long>(size);
    return reinterpret_cast<ROMProfileHeader*>(buffer);
}

void ZAZ_ReleaseProfileData(ROMProfileHeader** image) {
    if (image != nullptr && *image != nullptr) free(*image);
}

int ZAZ_CheckProfileFiles(void*) { return kGeneralFailure; }

bool zaz_AttachStartupProfiles(void) {
    static const char* const names[] = {"hwprofile", "swprofile"};
    bool attached = true;
    for (const char* name : names) {
        unsigned long size = 0;
        ROMProfileHeader* image = ZAZ_LoadProfileData(name, &size);
        if (image == nullptr) {
            // Each profile loads on its own: a missing one leaves the other as it is.
            ZIDAD_DebugPrintf("ZAZ_PROFILE ERROR: %d: %s() profile %s not loaded, its settings take their defaults\n",
                              __LINE__, __func__, name);
            attached = false;
            continue;
        }
        ROMProfile* profile = new ROMProfile(image, size, false);
        if (!ProfileManager::getInstance().attachProfile(profile)) {
            const char* reason = profile->failureReason()[0] != '\0' ? profile->failureReason() : "no free profile slot";
            ZIDAD_DebugPrintf("ZAZ_PROFILE ERROR: %d: %s() profile %s refused: %s; its settings take their defaults\n",
                              __LINE__, __func__, name, reason);
            delete profile;
            attached = false;
        } else {
            ZIDAD_DebugPrintf("ZAZ_PROFILE INFO: %s() profile %s attached\n", __func__, name);
        }
    }
    return attached;
}

namespace {

const char kBrowserFolder[] = "/root/rootfs_frequent_rw/browser";

#define USB_COPY_INFO(...) ZIDAD_DebugPrintf("ZAZ_PROFILE INFO: %s() " __VA_ARGS__)

int statusOf(const std::string& path) {
    std::unique_ptr<ZAZ_FsStatBuffer> info(new ZAZ_FsStatBuffer);
    return ZAZ_FsStatFile(path.c_str(), info.get());
}

}  // namespace

int copyFileFromUsbToFlash(const char* usbFolder, const char* fileName) {
    const char* function = "copyFileFromUsbToFlash";
    if (usbFolder == nullptr || fileName == nullptr || fileName[0] == '\0' || !zaz_fs_path_stays_inside(fileName)) {
        return ZAZ_FS_BAD_ARGUMENT;
    }
    char platformFolder[ZAZ_FS_PATH_SIZE];
    int translated = ZAZ_FsFilespecToPlatformPath((std::string(usbFolder) + "/").c_str(), platformFolder);
    if (translated != ZAZ_FS_OK) return translated;
    std::string backup = std::string(platformFolder) + "profile_backup";
    // Both files on the drive, the update and the backup, must be the drive's own: a link that
    // leads out of it is refused before anything is copied.
    char update[ZAZ_FS_PATH_SIZE];
    translated = ZAZ_FsFilespecToPlatformPath((std::string(usbFolder) + "/profile_backup/" + fileName).c_str(), update);
    if (translated == ZAZ_FS_OK) {
        translated = ZAZ_FsFilespecToPlatformPath((std::string(usbFolder) + "/" + fileName).c_str(), update);
    }
    if (translated == ZAZ_FS_BAD_ARGUMENT) return translated;

    if (statusOf(backup) == ZAZ_FS_NOT_FOUND) {
        const char* argv[] = {zaz_tool("/bin/mkdir"), "--", backup.c_str(), nullptr};
        int result = zaz_run_tool(argv);
        if (result != 0) USB_COPY_INFO("'%s' file create failed - return code [%d]\n", function, backup.c_str(), result);
        else USB_COPY_INFO("'%s' file created successfully.\n", function, backup.c_str());
    } else {
        USB_COPY_INFO("'%s' file already exist - return code [%d]\n", function, backup.c_str(), 0);
    }

    std::string browser = quoltRootPath(kBrowserFolder);
    std::string current = browser + "/" + fileName;
    const char* save[] = {zaz_tool("/bin/cp"), "--", current.c_str(), backup.c_str(), nullptr};
    int saved = zaz_run_tool(save);
    if (saved != 0) USB_COPY_INFO("%s: file copy to %s failed - return code [%d]\n", function, fileName, browser.c_str(), saved);
    else USB_COPY_INFO("%s: file copied to '%s successfully.\n", function, fileName, browser.c_str());

    int status = translated != ZAZ_FS_OK ? translated : statusOf(update);
    if (status == ZAZ_FS_OK) {
        const char* copy[] = {zaz_tool("/bin/cp"), "--", update, current.c_str(), nullptr};
        int result = zaz_run_tool(copy);
        if (result != 0) {
            USB_COPY_INFO("'%s' file update failed - return code [%d]\n", function, update, result);
            zaz_system_command_sync();
            return ZAZ_FS_FAILURE;
        }
        USB_COPY_INFO("'%s' file updated successfully.\n", function, update);
    }
    zaz_system_command_sync();
    return status;
}

int zaz_CopyFromUsbUrlStartupFile(const char* usbFolder, const char* fileName) {
    return copyFileFromUsbToFlash(usbFolder, fileName);
}
