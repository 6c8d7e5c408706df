// A root folder of the test's own for the porting layer's file, drive and USB tests: QUOLT_ROOT
// points at it, the stand-in tools come first on PATH, the hardware profile declares the fixed
// drives the test asks for, and everything the layer started is stopped again afterwards.
#ifndef TESTS_PORTING_SYSTEM_PORTINGTESTSUPPORT_H
#define TESTS_PORTING_SYSTEM_PORTINGTESTSUPPORT_H

#include "platform/kernel/plat_block.h"
#include "porting/media/dorevo_inodes.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_fs_config.h"
#include "porting/system/zaz_removable.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Gives each test a fresh folder under /tmp as the box's file system and puts the process-wide
// settings back afterwards. SetUp creates the folder first, since the other helpers build their
// paths on it; a test then declares drives, plugs in disks and writes files, and reads the results
// from files and from the tools' log. Root, PATH and the attached profile belong to the whole
// process, so two such tests cannot run at once in it. A derived fixture with its own SetUp or
// TearDown must call these too.
class PortingRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the
        // six X's.
        char folder[] = "/tmp/quolt-porting-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_root = folder;
        m_rootVariable.set(m_root);
        const char* path = getenv("PATH");
        // Copied into a string, since the setenv below may invalidate what getenv returned.
        m_path = path != nullptr ? path : "/usr/bin:/bin";
        setenv("PATH", (std::string(QUOLT_STANDIN_TOOLS) + ":" + m_path).c_str(), 1);
        ProfileCacheEntry::resetAll();
        zaz_reset_slots();
        zaz_drives_skip_waits(true);
        zaz_removable_set_delays(0, 2, 2, 0);
        makeFolder("/mnt");
        makeFolder("/proc");
    }

    void TearDown() override {
        // The layer is stopped and reset while root, PATH and profile are still the test's own;
        // the folder goes last.
        zaz_removable_stop();
        zaz_drives_reset();
        zaz_drives_skip_waits(false);
        zaz_reset_slots();
        zaz_fs_config_clear();
        dorevo_inodes_reset();
        AnyProfile* profile = nullptr;
        // Finds nothing when the test declared no drives. A hardware profile that is still
        // attached is deleted here, so a test must not delete it while leaving it attached.
        if (ProfileManager::getInstance().getProfile(PROFILE_HARDWARE, profile)) {
            ProfileManager::getInstance().detachProfile(profile);
            delete profile;
        }
        ProfileCacheEntry::resetAll();
        setenv("PATH", m_path.c_str(), 1);
        m_rootVariable.restore();
        std::string command = "rm -rf '" + m_root + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }

    // Declares the number of fixed drives in the hardware profile.
    void setFixedDrives(unsigned count) {
        ProfileImageBuilder builder(PROFILE_HARDWARE);
        builder.setNumber("DVR", "NumberOfPhysicalDrives", count);
        std::vector<uint8_t> bytes = builder.build();
        // The profile stays attached after this method returns, while bytes does not live that
        // long, so it gets a heap copy.
        void* buffer = malloc(bytes.size());
        memcpy(buffer, bytes.data(), bytes.size());
        ROMProfile* profile = new ROMProfile(static_cast<ROMProfileHeader*>(buffer), bytes.size(), false);
        ASSERT_TRUE(ProfileManager::getInstance().attachProfile(profile));
        ProfileCacheEntry::resetAll();
        // Reads the count back through the layer, so a profile that did not take effect stops the
        // helper here.
        ASSERT_EQ(count, ZAZ_FsNumberOfPhysicalDrives());
    }

    // Plain joining: boxPath must begin with a slash, as in "/mnt".
    std::string path(const std::string& boxPath) const { return m_root + boxPath; }

    // The path goes to the shell in single quotes, so it must not contain one itself.
    void makeFolder(const std::string& boxPath) {
        std::string command = "mkdir -p '" + path(boxPath) + "'";
        ASSERT_EQ(0, system(command.c_str()));
    }

    void writeFile(const std::string& boxPath, const std::string& text) {
        std::string full = path(boxPath);
        std::string command = "mkdir -p '" + full.substr(0, full.rfind('/')) + "'";
        ASSERT_EQ(0, system(command.c_str()));
        std::ofstream out(full, std::ios::binary);
        out << text;
    }

    // A missing file reads as an empty string; exists() tells the two apart.
    std::string readFile(const std::string& boxPath) const {
        std::ifstream in(path(boxPath), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool exists(const std::string& boxPath) const {
        // lstat does not follow links, so a link whose target is gone still counts as existing.
        struct stat info;
        return lstat(path(boxPath).c_str(), &info) == 0;
    }

    // The calls the stand-in tools recorded, one line each, the root folder written as <root>.
    std::vector<std::string> toolCalls() const {
        std::vector<std::string> calls;
        std::istringstream lines(readFile("/var/log/standin-tools.log"));
        std::string line;
        while (std::getline(lines, line)) {
            // The search can go on from the same place because "<root>" does not contain the
            // folder's name. A path of several folders in one line is replaced throughout.
            for (size_t at = line.find(m_root); at != std::string::npos; at = line.find(m_root, at)) {
                line.replace(at, m_root.size(), "<root>");
            }
            calls.push_back(line);
        }
        return calls;
    }

    // The result of unlink is ignored, so this may be called before any tool has written the log.
    void clearToolCalls() { unlink(path("/var/log/standin-tools.log").c_str()); }

    // Plugs in a disk with FAT partitions of 1000 KiB numbered 1 to count (0: unpartitioned).
    void plugFatDisk(const char* disk, int count, bool readOnly = false) {
        std::vector<PlatPartition> partitions;
        // The unpartitioned disk is one entry numbered 0 over all 4000. Otherwise four partitions
        // of 1000 fill the disk, so count should not exceed 4.
        if (count == 0) partitions.push_back(PlatPartition{0, "vfat", 4000, readOnly});
        for (int number = 1; number <= count; ++number) partitions.push_back(PlatPartition{number, "vfat", 1000, readOnly});
        ASSERT_TRUE(plat_plug_disk(disk, 4000, partitions.data(), static_cast<unsigned>(partitions.size())));
    }

    std::string m_root;
    RootVariable m_rootVariable;
    std::string m_path;
};

#endif
