// What the power-cut tests share with the child programs they kill: the child's hardware profile
// with the fixed drives it runs on, and the parent's run of a child to its end or its cut.
#ifndef TESTS_SUPPORT_POWERCUTCHILD_H
#define TESTS_SUPPORT_POWERCUTCHILD_H

#include "porting/system/zaz_drive_slots.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace powercut {

// In the child: a hardware profile declaring `count` fixed recording drives, attached; false when
// it cannot be or the porting layer then counts other drives.
inline bool attachFixedDrives(unsigned count) {
    ProfileImageBuilder builder(PROFILE_HARDWARE);
    builder.setNumber("DVR", "NumberOfPhysicalDrives", count);
    std::vector<uint8_t> bytes = builder.build();
    void* buffer = std::malloc(bytes.size());
    if (buffer == nullptr) return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    ROMProfile* profile = new ROMProfile(static_cast<ROMProfileHeader*>(buffer), bytes.size(), false);
    if (!ProfileManager::getInstance().attachProfile(profile)) return false;
    ProfileCacheEntry::resetAll();
    return ZAZ_FsNumberOfPhysicalDrives() == count;
}

// In the parent: runs the program with the arguments (and the parent's environment, QUOLT_ROOT
// with it) to its end; its wait status, or -1 when it could not start.
inline int runChild(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

}  // namespace powercut

#endif
