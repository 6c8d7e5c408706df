// For a child process of a drive test: attaches a hardware profile that declares one fixed drive
// (the test has plugged the disk into the root folder); true when the porting layer then counts
// one physical drive.
#ifndef TESTS_SUPPORT_FIXEDDRIVEPROFILE_H
#define TESTS_SUPPORT_FIXEDDRIVEPROFILE_H

#include "porting/system/zaz_drives.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace testsupport {

inline bool attachOneFixedDrive() {
    ProfileImageBuilder builder(PROFILE_HARDWARE);
    builder.setNumber("DVR", "NumberOfPhysicalDrives", 1);
    std::vector<uint8_t> bytes = builder.build();
    void* buffer = std::malloc(bytes.size());
    if (buffer == nullptr) return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    ROMProfile* profile = new ROMProfile(static_cast<ROMProfileHeader*>(buffer), bytes.size(), false);
    if (!ProfileManager::getInstance().attachProfile(profile)) return false;
    ProfileCacheEntry::resetAll();
    return ZAZ_FsNumberOfPhysicalDrives() == 1;
}

// The start of a power-cut child: no waits for drives, one fixed drive and the file system on it;
// false when the drive cannot be had.
inline bool startOnOneFixedDrive() {
    zaz_drives_skip_waits(true);
    return attachOneFixedDrive() && ZAZ_FileSystemInit(2) == 1;
}

}  // namespace testsupport

#endif
