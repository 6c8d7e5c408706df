// Removable drives: the detection thread over the simulated partition list, the slots it fills
// and empties, the callback reports, mounting with the right options, remounting, and the copies
// and removals on drives.
#include "porting/system/zaz_removable.h"

#include "porting/system/zaz_filesystem.h"

#include "PortingTestSupport.h"
#include "tests/support/WaitFor.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <sys/mount.h>

namespace {

struct Report {
    int status;
    std::string name;
    int drive;
    int type;
    void* data;
};

// What the callback heard, on the detection thread.
struct Reports {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Report> list;

    // Waits (at most 30 s) until n reports came.
    bool waitFor(size_t n) {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(30), [&] { return list.size() >= n; });
    }
    std::vector<Report> copy() {
        std::lock_guard<std::mutex> hold(lock);
        return list;
    }
};

Reports* g_reports = nullptr;

void callback(void* data, ZAZ_RemovableDeviceStatus status, const char* name, ZAZ_RemovableDeviceType type,
              uint8_t drive, fs_type_t fsType) {
    EXPECT_EQ(ZAZ_REMOVABLE_USB_MASS_STORAGE, type);
    std::lock_guard<std::mutex> hold(g_reports->lock);
    g_reports->list.push_back(Report{status, name, drive, fsType, data});
    g_reports->changed.notify_all();
}

class RemovableTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        g_reports = &m_reports;
    }
    void TearDown() override {
        PortingRootTest::TearDown();
        g_reports = nullptr;
    }

    std::string mountLine(const std::string& device) {
        std::istringstream lines(readFile("/proc/mounts"));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.compare(0, path("/dev/" + device).size() + 1, path("/dev/" + device) + " ") == 0) return line;
        }
        return std::string();
    }

    // Waits (at most 30 s) until the slot holds the state.
    bool waitForSlot(uint8_t slot, uint32_t state) {
        for (int i = 0; i < 3000 && getUsbConnected(slot) != state; ++i) ZIDAD_Sleep(10);
        return getUsbConnected(slot) == state;
    }

    Reports m_reports;
    int m_data = 0;
};

TEST_F(RemovableTest, PluggingFillsSlotsAndUnpluggingEmptiesThem) {
    plugFatDisk("sdb", 2);
    ASSERT_TRUE(ZAZ_RemovableDeviceInit(&m_data, callback));
    ASSERT_TRUE(m_reports.waitFor(2));
    std::vector<Report> reports = m_reports.copy();
    EXPECT_EQ(1, reports[0].status);
    EXPECT_EQ("usb0", reports[0].name);
    EXPECT_EQ(0, reports[0].drive);
    EXPECT_EQ(FS_VFAT, reports[0].type);
    EXPECT_EQ(&m_data, reports[0].data);
    EXPECT_EQ(1, reports[1].status);
    EXPECT_EQ("usb1", reports[1].name);
    EXPECT_STREQ("sdb1", getUsbDeviceNode(0));  // the first partition takes the first slot
    EXPECT_STREQ("sdb2", getUsbDeviceNode(1));
    EXPECT_EQ(path("/mnt/sdb1"), getUsbMountPoint(0));
    EXPECT_EQ(FS_VFAT, getUsbFS(0));
    EXPECT_EQ(static_cast<uint32_t>(MS_NOSUID | MS_NODEV | MS_NOEXEC | MS_NOATIME | MS_NODIRATIME), getUsbMountFlags(0));
    EXPECT_EQ(path("/dev/sdb1") + " " + path("/mnt/sdb1") +
                  " vfat rw,nosuid,nodev,noexec,noatime,nodiratime,usefree,utf8,shortname=mixed 0 0",
              mountLine("sdb1"));
    EXPECT_EQ("", mountLine("sdb"));  // the whole disk of a partitioned stick is not mounted

    // Files on the stick are reached through the slot's drive number.
    writeFile("/dev/sdb2/movie.ts", "ts");
    zaz_fs_set_initialised(true);
    std::unique_ptr<ZAZ_FsStatBuffer> info(new ZAZ_FsStatBuffer);
    ASSERT_EQ(0, ZAZ_FsStatFile("1,a:/movie.ts", info.get()));
    EXPECT_EQ(2u, info->sizeLow);

    ASSERT_TRUE(plat_unplug_disk("sdb"));
    ASSERT_TRUE(m_reports.waitFor(4));
    reports = m_reports.copy();
    EXPECT_EQ(2, reports[2].status);
    EXPECT_EQ(2, reports[3].status);
    // Each under the name it was connected under, in whichever order the thread came to them.
    std::set<std::string> names = {reports[2].name, reports[3].name};
    EXPECT_EQ((std::set<std::string>{"usb0", "usb1"}), names);
    for (const Report& report : {reports[2], reports[3]}) EXPECT_EQ(report.name, "usb" + std::to_string(report.drive));
    EXPECT_EQ(0u, getUsbConnected(0));
    EXPECT_EQ(0u, getUsbConnected(1));
    EXPECT_EQ("", readFile("/proc/mounts"));
    EXPECT_EQ("ts", readFile("/dev/sdb2/movie.ts"));  // the stick keeps its files
}

// With nothing plugged in the passes of probes stop once one found nothing; a stick plugged in
// then is still found, and so is a second one plugged in once the first is in its slot.
TEST_F(RemovableTest, AStickPluggedInAfterPassesThatFoundNothingIsFound) {
    ASSERT_TRUE(ZAZ_RemovableDeviceInit(nullptr, callback));
    ASSERT_TRUE(testsupport::waitFor([] { return zaz_removable_probe_passes_left_out() >= 2; }, 30000));
    plugFatDisk("sdc", 1);
    ASSERT_TRUE(m_reports.waitFor(1));
    EXPECT_STREQ("sdc1", getUsbDeviceNode(0));
    unsigned leftOut = zaz_removable_probe_passes_left_out();
    ASSERT_TRUE(testsupport::waitFor([&] { return zaz_removable_probe_passes_left_out() >= leftOut + 2; }, 30000));
    plugFatDisk("sdd", 0);
    ASSERT_TRUE(m_reports.waitFor(2));
    EXPECT_STREQ("sdd", getUsbDeviceNode(1));
}

// A stick made of a folder of the test's, plugged in by hand with the console's helper tool, then
// again write-protected.
TEST_F(RemovableTest, AFolderPluggedInByHandBecomesADrive) {
    writeFile("/stick/photos/a.jpg", "jpeg");
    std::string plug = "quolt-usb plug sdc '" + path("/stick") + "'";
    ASSERT_EQ(0, system(plug.c_str()));
    ASSERT_TRUE(ZAZ_RemovableDeviceInit(nullptr, callback));
    ASSERT_TRUE(m_reports.waitFor(1));
    EXPECT_STREQ("sdc1", getUsbDeviceNode(0));
    EXPECT_EQ("jpeg", readFile("/mnt/sdc1/photos/a.jpg"));
    writeFile("/mnt/sdc1/photos/b.jpg", "written on the drive");
    EXPECT_EQ("written on the drive", readFile("/stick/photos/b.jpg"));

    ASSERT_EQ(0, system("quolt-usb unplug sdc"));
    ASSERT_TRUE(m_reports.waitFor(2));
    EXPECT_EQ(2, m_reports.copy()[1].status);
    EXPECT_EQ("jpeg", readFile("/stick/photos/a.jpg"));
    EXPECT_NE(0, system("quolt-usb plug 2>/dev/null"));

    // Write-protected ("--read-only"): mounted read-only, and told as connected read-only (0).
    plug = "quolt-usb plug sdc --read-only '" + path("/stick") + "'";
    ASSERT_EQ(0, system(plug.c_str()));
    ASSERT_TRUE(m_reports.waitFor(3));
    EXPECT_EQ(0, m_reports.copy()[2].status);
    EXPECT_NE(0u, getUsbMountFlags(0) & MS_RDONLY);
    EXPECT_NE(std::string::npos, mountLine("sdc1").find(" vfat ro,")) << mountLine("sdc1");
    EXPECT_EQ("jpeg", readFile("/mnt/sdc1/photos/a.jpg"));
}

TEST_F(RemovableTest, EightSlotsFillAndTheNinthDriveWaitsForAFreeSlot) {
    for (const char* disk : {"sda", "sdb", "sdc", "sdd"}) plugFatDisk(disk, 2);
    plugFatDisk("sde", 1);
    ASSERT_TRUE(ZAZ_RemovableDeviceInit(nullptr, callback));
    ASSERT_TRUE(m_reports.waitFor(8));
    ZIDAD_Sleep(300);  // several more passes over the slots
    std::vector<Report> reports = m_reports.copy();
    ASSERT_EQ(8u, reports.size());
    for (uint8_t slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(1u, getUsbConnected(slot));
        EXPECT_EQ("usb" + std::to_string(slot), reports[slot].name);
    }
    EXPECT_EQ("", mountLine("sde1"));

    ASSERT_TRUE(plat_unplug_disk("sda"));
    ASSERT_TRUE(m_reports.waitFor(11));  // two removals, then the waiting drive
    reports = m_reports.copy();
    EXPECT_EQ(1, reports[10].status);
    EXPECT_STREQ("sde1", getUsbDeviceNode(static_cast<uint8_t>(reports[10].drive)));
}

TEST_F(RemovableTest, WithAFixedDiskDiskAIsNeverProbedAndSlotZeroStaysFree) {
    setFixedDrives(1);
    PlatPartition fixed[] = {{1, "ext2", 1000, false}, {2, "ext2", 1000, false}};
    ASSERT_TRUE(plat_plug_disk("sda", 2000, fixed, 2));
    plugFatDisk("sdb", 1);
    EXPECT_EQ(1, ZAZ_GetFirstRemovableDriveNumber());
    ASSERT_TRUE(ZAZ_RemovableDeviceInit(nullptr, callback));
    ASSERT_TRUE(m_reports.waitFor(1));
    EXPECT_EQ("usb1", m_reports.copy()[0].name);
    EXPECT_STREQ("sdb1", getUsbDeviceNode(1));
    EXPECT_EQ(0u, getUsbConnected(0));
    EXPECT_EQ("", mountLine("sda1"));
}

TEST_F(RemovableTest, MountOptionsFollowTheMedium) {
    plugFatDisk("sdb", 0);  // an unpartitioned stick
    ASSERT_TRUE(do_mount(2, "sdb", path("/mnt/sdb").c_str()));
    EXPECT_EQ(path("/mnt/sdb"), getUsbMountPoint(2));
    EXPECT_EQ(2, zaz_removable_slots[2].driveNumber);

    plugFatDisk("sdc", 1, true);  // write-protected: once more read-only, keeping every protection
    ASSERT_TRUE(do_mount(3, "sdc1", path("/mnt/sdc1").c_str()));
    EXPECT_EQ(static_cast<uint32_t>(MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC | MS_NOATIME | MS_NODIRATIME),
              getUsbMountFlags(3));
    EXPECT_EQ(0u, mountLine("sdc1").find(path("/dev/sdc1") + " " + path("/mnt/sdc1") +
                                         " vfat ro,nosuid,nodev,noexec,noatime,nodiratime,usefree"))
        << mountLine("sdc1");
    // Made writable and read-only again, it keeps them too.
    EXPECT_FALSE(ZAZ_EnableWritingToDevice(3));
    EXPECT_TRUE(ZAZ_DisableWritingToDevice(3));
    EXPECT_NE(std::string::npos, mountLine("sdc1").find(" vfat ro,nosuid,nodev,noexec,")) << mountLine("sdc1");

    PlatPartition ntfs[] = {{1, "ntfs", 1000, false}};
    ASSERT_TRUE(plat_plug_disk("sdd", 1000, ntfs, 1));
    ASSERT_TRUE(do_mount(4, "sdd1", path("/mnt/sdd1").c_str()));
    EXPECT_EQ(FS_NTFS, getUsbFS(4));
    char expected[96];
    snprintf(expected, sizeof expected, " ntfs ro,nosuid,nodev,noexec,noatime,nodiratime,uid=%d,gid=%d,umask=027,nls=utf8 ",
             static_cast<int>(getuid()), static_cast<int>(getgid()));
    EXPECT_NE(std::string::npos, mountLine("sdd1").find(expected)) << mountLine("sdd1");

    PlatPartition unknown[] = {{1, "none", 1000, false}};
    ASSERT_TRUE(plat_plug_disk("sde", 1000, unknown, 1));
    EXPECT_FALSE(do_mount(5, "sde1", path("/mnt/sde1").c_str()));
    EXPECT_EQ(0u, getUsbConnected(5));
    EXPECT_EQ(FS_NONE, getUsbFS(5));
    EXPECT_EQ(0xFFFFFFFFu, getUsbMountFlags(5));

    testing::internal::CaptureStdout();
    EXPECT_FALSE(do_mount(8, "sdb", path("/mnt/sdb").c_str()));
    EXPECT_EQ("Wrong removable device number 8!\n", testing::internal::GetCapturedStdout());
}

// Something else mounted at the mount point that cannot be unmounted: the slot stays empty.
TEST_F(RemovableTest, ABusyMountPointIsNotTakenAsMounted) {
    plugFatDisk("sdb", 1);
    plugFatDisk("sdc", 1);
    std::string mountPoint = path("/mnt/sdb1");
    makeFolder("/mnt/sdb1");
    ASSERT_EQ(0, plat_mount(path("/dev/sdc1").c_str(), mountPoint.c_str(), "vfat", 0, nullptr));
    ASSERT_TRUE(plat_set_block_attribute("sdc1", "busy", "1"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(do_mount(0, "sdb1", mountPoint.c_str()));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, getUsbConnected(0));
    EXPECT_TRUE(plat_is_mounted(mountPoint.c_str(), path("/dev/sdc1").c_str()));

    // Once it can be unmounted, the drive takes its place.
    ASSERT_TRUE(plat_set_block_attribute("sdc1", "busy", "0"));
    EXPECT_TRUE(do_mount(0, "sdb1", mountPoint.c_str()));
    EXPECT_TRUE(plat_is_mounted(mountPoint.c_str(), path("/dev/sdb1").c_str()));

    // The same drive mounted there already is the slot's.
    zaz_clear_slot(0);
    EXPECT_TRUE(do_mount(0, "sdb1", mountPoint.c_str()));
    EXPECT_EQ(FS_VFAT, getUsbFS(0));
}

// A drive whose mount flags are not known keeps nosuid, nodev and noexec when it is mounted again.
TEST_F(RemovableTest, ARemountWithoutKnownFlagsKeepsTheSafeOnes) {
    plugFatDisk("sdb", 1);
    ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
    zaz_removable_slots[0].mountFlags = 0xFFFFFFFFu;
    EXPECT_TRUE(ZAZ_DisableWritingToDevice(0));
    EXPECT_EQ(0u, mountLine("sdb1").find(path("/dev/sdb1") + " " + path("/mnt/sdb1") + " vfat ro,nosuid,nodev,noexec")) << mountLine("sdb1");
    zaz_removable_slots[0].mountFlags = 0xFFFFFFFFu;
    EXPECT_TRUE(ZAZ_EnableWritingToDevice(0));
    EXPECT_EQ(0u, mountLine("sdb1").find(path("/dev/sdb1") + " " + path("/mnt/sdb1") + " vfat rw,nosuid,nodev,noexec")) << mountLine("sdb1");
}

TEST_F(RemovableTest, RemountingSwitchesBetweenReadOnlyAndWritable) {
    plugFatDisk("sdb", 1);
    ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
    EXPECT_TRUE(ZAZ_DisableWritingToDevice(0));
    EXPECT_EQ(0u, mountLine("sdb1").find(path("/dev/sdb1") + " " + path("/mnt/sdb1") + " vfat ro,nosuid"));
    EXPECT_TRUE(ZAZ_EnableWritingToDevice(0));
    EXPECT_EQ(0u, mountLine("sdb1").find(path("/dev/sdb1") + " " + path("/mnt/sdb1") + " vfat rw,nosuid"));

    struct Case {
        uint8_t drive;
        bool enable;
        const char* message;
    };
    PlatPartition ntfs[] = {{1, "ntfs", 1000, false}};
    ASSERT_TRUE(plat_plug_disk("sdc", 1000, ntfs, 1));
    ASSERT_TRUE(do_mount(1, "sdc1", path("/mnt/sdc1").c_str()));
    const Case refused[] = {
        {8, true, "ZAZ_REMOVABLE ERROR:  ZAZ_EnableWritingToDevice() Drive number (8) outside of legitimate bounds.\n"},
        {3, false, "ZAZ_REMOVABLE ERROR:  ZAZ_DisableWritingToDevice() Drive number (3) not connected.\n"},
        {1, true, "ZAZ_REMOVABLE ERROR:  ZAZ_EnableWritingToDevice() Drive number (1) is NTFS, it can't be put to RW mode.\n"},
    };
    for (const Case& c : refused) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.enable ? ZAZ_EnableWritingToDevice(c.drive) : ZAZ_DisableWritingToDevice(c.drive));
        EXPECT_EQ(c.message, testing::internal::GetCapturedStdout());
    }
    EXPECT_TRUE(ZAZ_DisableWritingToDevice(1));  // NTFS is read-only already

    // A write-protected medium cannot be made writable.
    ASSERT_TRUE(plat_set_block_attribute("sdb1", "ro", "1"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ZAZ_EnableWritingToDevice(0));
    EXPECT_EQ("ZAZ_REMOVABLE ERROR:  ZAZ_EnableWritingToDevice() Remounting failed with error 30\n",
              testing::internal::GetCapturedStdout());
}

TEST_F(RemovableTest, CrashLogsAndSettingsFilesAreReallyCopied) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(zaz_CopyCrashLogtoUSB());
    EXPECT_FALSE(ZAZ_CopyFilesToRemovableDevice());
    EXPECT_FALSE(ZAZ_CopyFilesFromRemovableDevice());
    EXPECT_EQ("Usb device not found to copy the crash log and application executable",
              testing::internal::GetCapturedStdout());

    plugFatDisk("sdb", 1);
    ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ZAZ_CopyFilesToRemovableDevice());  // nothing to copy
    // The NVRAM blocks are the files "flash_files<N>.bin" beside the folder "flash_files".
    writeFile("/root/rootfs_frequent_rw/flash_files/settings.bin", "not a block");
    EXPECT_FALSE(ZAZ_CopyFilesToRemovableDevice());
    writeFile("/root/rootfs_frequent_rw/flash_files0.bin", "B0");
    writeFile("/root/rootfs_frequent_rw/flash_files7.bin", "B7");
    EXPECT_TRUE(ZAZ_CopyFilesToRemovableDevice());
    EXPECT_EQ("B0", readFile("/dev/sdb1/flash_files/flash_files0.bin"));
    EXPECT_EQ("B7", readFile("/dev/sdb1/flash_files/flash_files7.bin"));
    EXPECT_FALSE(exists("/dev/sdb1/flash_files/flash_files1.bin"));
    EXPECT_FALSE(exists("/dev/sdb1/flash_files/settings.bin"));
    writeFile("/dev/sdb1/flash_files/flash_files0.bin", "C0");
    writeFile("/dev/sdb1/flash_files/flash_files3.bin", "C3");
    EXPECT_TRUE(ZAZ_CopyFilesFromRemovableDevice());
    EXPECT_EQ("C0", readFile("/root/rootfs_frequent_rw/flash_files0.bin"));
    EXPECT_EQ("C3", readFile("/root/rootfs_frequent_rw/flash_files3.bin"));
    EXPECT_EQ("B7", readFile("/root/rootfs_frequent_rw/flash_files7.bin"));
    EXPECT_FALSE(zaz_CopyCompressedNvmToRemovableDevice());

    writeFile("/mnt/db/backtrace_log.1", "crash 1");
    writeFile("/mnt/db/backtrace_log.2", "crash 2");
    writeFile("/mnt/db/other", "not a log");
    EXPECT_TRUE(zaz_CopyCrashLogtoUSB());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("usb mount path :  " + path("/mnt/sdb1") + "\n")) << out;
    EXPECT_NE(std::string::npos, out.find("cp -f " + path("/mnt/db/backtrace_log") + "* " + path("/mnt/sdb1"))) << out;
    EXPECT_EQ("crash 1", readFile("/dev/sdb1/backtrace_log.1"));
    EXPECT_EQ("crash 2", readFile("/dev/sdb1/backtrace_log.2"));
    EXPECT_FALSE(exists("/dev/sdb1/other"));
    EXPECT_FALSE(plat_is_mounted(path("/mnt/sdb1").c_str()));  // unmounted afterwards
}

TEST_F(RemovableTest, RemovalOnEveryDriveStaysInsideTheDrives) {
    zaz_fs_set_initialised(true);
    plugFatDisk("sdb", 2);
    ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
    ASSERT_TRUE(do_mount(1, "sdb2", path("/mnt/sdb2").c_str()));
    writeFile("/dev/sdb1/old/a", "1");
    writeFile("/dev/sdb2/old/b/c", "2");
    writeFile("/mnt/precious", "keep");
    EXPECT_EQ(0, ZAZ_RemoveFromDevice("old"));
    EXPECT_FALSE(exists("/dev/sdb1/old"));
    EXPECT_FALSE(exists("/dev/sdb2/old"));

    testing::internal::CaptureStdout();
    EXPECT_NE(0, ZAZ_RemoveFromDevice("../precious"));
    EXPECT_EQ("Removing failed for : " + path("/mnt/sdb1") + "/../precious \n", testing::internal::GetCapturedStdout());
    EXPECT_EQ("keep", readFile("/mnt/precious"));
}

TEST_F(RemovableTest, ProfileFilesOnTheFirstDrive) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ZAZ_CheckProfileExistenceOnUSB());
    EXPECT_EQ("ZAZ_REMOVABLE ERROR:  ZAZ_CheckProfileExistenceOnUSB() Removable device is not available.",
              testing::internal::GetCapturedStdout());
    plugFatDisk("sdb", 1);
    ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
    EXPECT_FALSE(ZAZ_CheckProfileExistenceOnUSB());
    writeFile("/dev/sdb1/swprofile.bin", "p");
    EXPECT_TRUE(ZAZ_CheckProfileExistenceOnUSB());

    // The profile files cannot be handled on this box: the drive is left writable.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(PerformUSBOperations());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Could not copy profiles from removable device"));
    EXPECT_TRUE(ZAZ_RefreshDevices());
}

}  // namespace
