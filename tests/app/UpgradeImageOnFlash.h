// A simulated box whose flash takes a downloaded software image, for the upgrade dialogs' tests of
// a complete download: the stand-in flash tools on the PATH, the image and OAD flag partitions, and
// the downloaded image where the download leaves it. A death test's child restarts the test
// program and would get a root folder of its own: `sharedRoot` hands it the test's, so that the
// test reads afterwards what the child's activation wrote.
#ifndef TESTS_APP_UPGRADEIMAGEONFLASH_H
#define TESTS_APP_UPGRADEIMAGEONFLASH_H

#include "platform/kernel/plat_block.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_flashburner.h"
#include "porting/system/zaz_system_command.h"
#include "porting/system/zaz_hardware_state.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace upgradeflash {

const char kImage[] = "downloaded image";
const char kSharedRootVariable[] = "QUOLT_UPGRADE_TEST_ROOT";

// The test's root folder, also in the death test's restarted child (which takes it as its root).
inline std::string sharedRoot() {
    const char* given = getenv(kSharedRootVariable);
    if (given == nullptr) {
        setenv(kSharedRootVariable, quoltRootFolder().c_str(), 1);
        return quoltRootFolder();
    }
    setenv("QUOLT_ROOT", given, 1);
    return given;
}

// After the death test: later tests keep their own roots.
inline void endSharing() { unsetenv(kSharedRootVariable); }

// The flash partitions and the downloaded image under the current root; false when one is missing.
inline bool prepare(bool withImage) {
    const char* path = getenv("PATH");
    setenv("PATH", (std::string(QUOLT_STANDIN_TOOLS) + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
    zaz_fs_set_initialised(true);
    zaz_flashburner_reset();
    if (!plat_add_flash_image(ZAZ_IMAGE_FLASH_PARTITION, "kernel", 0x80000) || !plat_add_flash_image(3, "oadflag", 0x20000)) return false;
    if (!withImage) return true;
    std::string folder = quoltRootPath("/root/oad");
    zaz_system_command_mkdir_parents(folder.c_str(), 0755);
    FILE* image = fopen((folder + "/tmp.bin").c_str(), "wb");
    if (image == nullptr) return false;
    fputs(kImage, image);
    return fclose(image) == 0;
}

// For a test that prepares the flash in its own process: the PATH and the file system's state
// that `prepare` changes come back when the test ends, so later tests run as before.
struct PreparedHere {
    PreparedHere() : path(getenv("PATH") != nullptr ? getenv("PATH") : ""), fileSystem(ZAZ_FsIsInitialised()) {}
    ~PreparedHere() {
        setenv("PATH", path.c_str(), 1);
        zaz_fs_set_initialised(fileSystem);
    }
    std::string path;
    bool fileSystem;
};

// The first bytes of a flash partition under `root`.
inline std::string partitionStart(const std::string& root, int number, size_t length) {
    std::ifstream file(root + "/dev/mtd" + std::to_string(number), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return bytes.substr(0, length);
}

// Runs `body` as a death test's child on the test's root (`body` prepares the flash, completes a
// download and confirms it) and checks what the box kept: the reset's exit status, the image in
// its partition and the flag that starts it.
inline void expectActivatedAndReset(void (*body)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string root = sharedRoot();
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(ZAZ_PC_RESET_EXIT_STATUS), "");
    endSharing();
    EXPECT_EQ(kImage, partitionStart(root, ZAZ_IMAGE_FLASH_PARTITION, strlen(kImage)));
    EXPECT_EQ("\x55", partitionStart(root, 3, 1));
}

}  // namespace upgradeflash

#endif
