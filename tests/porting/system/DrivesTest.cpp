// Drives and partitions: initialisation, the exact tool command lines of partitioning,
// formatting and repairs (from the stand-in tools' records), the rebuild of a first partition that
// ran out of inodes, partition figures, the hard disk's start and stop, and the free-inode monitor.
#include "porting/system/zaz_drives.h"

#include "porting/system/zaz_filesystem.h"
#include "utilities/os/zidad_debug.h"

#include "PortingTestSupport.h"

#include <atomic>

namespace {

// Adds the fixed-disk layout that many of these tests start from; the slot tests plug their own
// sticks instead.
class DrivesTest : public PortingRootTest {
protected:
    // A fixed disk sda of 1000000 KiB with two ext2 partitions.
    void plugFixedDisk(unsigned long firstInodes = 0, unsigned long firstFreeInodes = 0) {
        // Must come with the disk: with one fixed drive, drive 0 means sda, and removable slots
        // are numbered from 1.
        setFixedDrives(1);
        PlatPartition partitions[] = {{1, "ext2", 400000, false}, {2, "ext2", 500000, false}};
        // A failed ASSERT here leaves only this helper, not the calling test, which would then go
        // on without a disk.
        ASSERT_TRUE(plat_plug_disk("sda", 1000000, partitions, 2));
        // Both attributes are set only for a non-zero inode total, so a free count passed with a
        // total of 0 has no effect.
        if (firstInodes != 0) {
            plat_set_block_attribute("sda1", "inodes", std::to_string(firstInodes).c_str());
            plat_set_block_attribute("sda1", "ifree", std::to_string(firstFreeInodes).c_str());
        }
    }
};

TEST_F(DrivesTest, OnlyTheFirstInitialisationWorks) {
    // The refused call with 5 still counts as the first one. The next call with 2 returns 1
    // without doing the work, so a result of 1 alone does not prove that the file system is
    // initialised; ZAZ_FsIsInitialised does. Only zaz_drives_reset lets a later call run in full.
    EXPECT_EQ(0, ZAZ_FileSystemInit(5));
    EXPECT_FALSE(ZAZ_FsIsInitialised());
    EXPECT_EQ(1, ZAZ_FileSystemInit(2));
    EXPECT_FALSE(ZAZ_FsIsInitialised());  // returned at once

    zaz_drives_reset();
    EXPECT_EQ(1, ZAZ_FileSystemInit(2));
    EXPECT_TRUE(ZAZ_FsIsInitialised());
    const DebugCommand* command = DebugCommandList::instance().find("FNI");
    ASSERT_NE(nullptr, command);
    EXPECT_STREQ("Fake dorevo_free_inodes_running_low", command->description);
    EXPECT_EQ(ZIDAD_DEBUG_PARAM_NONE, command->type);
    // Without a "backup" flash partition the archive lies in the rarely written file system.
    EXPECT_EQ(-1, zaz_fs_backup_partition());
    EXPECT_EQ(path("/root/rootfs_rarely_rw/backup.tar"), zaz_fs_backup_archive());
}

TEST_F(DrivesTest, FormattingARemovableDriveIntoOnePartition) {
    plugFatDisk("sdb", 2);
    ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    // The partition's contents are kept as a folder under its device name, so this file stands for
    // old data that formatting has to wipe.
    writeFile("/dev/sdb1/old", "old");
    ZAZ_FsPartitionStatBuffer records[1] = {};
    // The size stays 0, which means the rest of the drive: fdisk gets an empty line for the end of
    // the partition. A size of 2000 would send +2000K there.
    records[0].letter = 'a';
    ASSERT_EQ(0, ZAZ_FsFormatDrive(0, 1, records));
    // The first fdisk run deletes each partition found, here 1 and 2, and writes the empty table.
    // The second creates partition 1 and sets its type to b, and only then is the new partition
    // formatted. Each run ends in w, without which fdisk would drop its changes.
    EXPECT_EQ((std::vector<std::string>{
                  "fdisk <root>/dev/sdb <<< d\\n1\\nd\\n2\\np\\nw\\n",
                  "fdisk <root>/dev/sdb <<< n\\np\\n1\\n\\n\\nt\\n1\\nbp\\nw\\n",
                  "mkdosfs -v -F 32 <root>/dev/sdb1",
              }),
              toolCalls());
    EXPECT_TRUE(zaz_getUsbDetectionState());  // detection runs again
    EXPECT_EQ(0u, getUsbConnected(0));        // unmounted for formatting
    EXPECT_EQ("vfat", plat_get_block_attribute("sdb1", "type"));
    EXPECT_EQ("0", plat_get_block_attribute("sdb2", "present"));
    EXPECT_FALSE(exists("/dev/sdb1/old"));
    EXPECT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
}

TEST_F(DrivesTest, FormattingAnUnpartitionedStickFormatsTheWholeDevice) {
    plugFatDisk("sdb", 0);
    // Mounted as sdb without a partition number, which is why the formatting below targets sdb and
    // not sdb1.
    ASSERT_TRUE(do_mount(0, "sdb", path("/mnt/sdb").c_str()));
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    ZAZ_FsPartitionStatBuffer records[1] = {};
    records[0].letter = 'a';
    records[0].sizeKb = 2000;
    ASSERT_EQ(0, ZAZ_FsFormatDrive(0, 1, records));
    // With no partitions to delete, the first fdisk run only prints and writes the table. mkdosfs
    // gets the extra -I because it otherwise declines to put a file system on a whole disk.
    EXPECT_EQ((std::vector<std::string>{
                  "fdisk <root>/dev/sdb <<< p\\nw\\n",
                  "fdisk <root>/dev/sdb <<< n\\np\\n1\\n\\n+2000K\\nt\\n1\\nbp\\nw\\n",
                  "mkdosfs -v -I -F 32 <root>/dev/sdb",
              }),
              toolCalls());
}

TEST_F(DrivesTest, FormattingTheFixedDiskIntoTwoPartitions) {
    plugFixedDisk();
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    ASSERT_TRUE(plat_is_mounted(path("/mnt/sda1").c_str()));
    // Drops whatever initialisation ran, so the comparison below covers the formatting commands
    // alone.
    clearToolCalls();
    ZAZ_FsPartitionStatBuffer records[2] = {};
    records[0].letter = 'a';
    records[0].sizeKb = 102400;
    // Size 0 again: partition b takes what is left after the 102400 KiB of a.
    records[1].letter = 'b';
    ASSERT_EQ(0, ZAZ_FsFormatDrive(0, 2, records));
    // Unlike the removable drive, the fixed disk needs a third fdisk run. It enters expert mode
    // with x, moves the data start of partition 1 to sector 64 and of partition 2 to sector 614400
    // with b, and goes back with r before writing. This must precede mke2fs, since a file system
    // made earlier would lie at the old start.
    EXPECT_EQ((std::vector<std::string>{
                  "fdisk <root>/dev/sda <<< d\\n1\\nd\\n2\\np\\nw\\n",
                  "fdisk <root>/dev/sda <<< n\\np\\n1\\n\\n+102400K\\nn\\np\\n2\\n\\n\\np\\nw\\n",
                  "fdisk <root>/dev/sda <<< p\\nx\\nb\\n1\\n64\\nY\\nb\\n2\\n614400\\nY\\nr\\np\\nw\\n",
                  "mke2fs -N 50000 <root>/dev/sda1",
                  "mke2fs -N 50000 <root>/dev/sda2",
              }),
              toolCalls());
    // Partition 2's data starts at sector 614400.
    EXPECT_EQ("614400", plat_get_block_attribute("sda2", "data_start"));
    EXPECT_EQ("102400", plat_get_block_attribute("sda1", "size_kb"));
    // Formatting unmounts the disk on its way, so a finished run must leave both partitions
    // mounted and the interface usable without a new ZAZ_FileSystemInit.
    EXPECT_TRUE(ZAZ_FsIsInitialised());
    EXPECT_TRUE(plat_is_mounted(path("/mnt/sda1").c_str(), path("/dev/sda1").c_str()));
    EXPECT_TRUE(plat_is_mounted(path("/mnt/sda2").c_str(), path("/dev/sda2").c_str()));
    EXPECT_EQ("50000", plat_get_block_attribute("sda2", "inodes"));
}

TEST_F(DrivesTest, FormattingRefusesAndReportsFailures) {
    plugFixedDisk();
    ZAZ_FsPartitionStatBuffer records[3] = {};
    EXPECT_EQ(13, ZAZ_FsFormatDrive(0, 1, records));  // not initialised
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    // Three records are too many for a drive; the count is refused with 7.
    EXPECT_EQ(7, ZAZ_FsFormatDrive(0, 3, records));
    makeFolder("/sys/quolt/fail");
    writeFile("/sys/quolt/fail/fdisk", "1");
    records[0].letter = 'a';
    records[0].sizeKb = 1000;
    EXPECT_EQ(13, ZAZ_FsFormatDrive(0, 1, records));
    // The fdisk failure is still in place, yet the result changes from 13 to 9. The partition list
    // is therefore read before the first fdisk run.
    unlink(path("/proc/partitions").c_str());
    EXPECT_EQ(9, ZAZ_FsFormatDrive(0, 1, records));
}

// A first partition that runs out of inodes is saved, rebuilt with more inodes and filled again.
TEST_F(DrivesTest, AFirstPartitionShortOfInodesIsRebuilt) {
    // Of 20000 inodes 50 are free, few enough for initialisation to rebuild. Twice 20000 is 40000,
    // which is below the minimum, so mke2fs is asked for 50000.
    plugFixedDisk(20000, 50);
    writeFile("/dev/sda1/quolt/RECSINFO/RECS.INF", "recordings");
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    EXPECT_EQ((std::vector<std::string>{"mke2fs -N 50000 <root>/dev/sda1"}), toolCalls());
    EXPECT_EQ("recordings", readFile("/dev/sda1/quolt/RECSINFO/RECS.INF"));
    // The copy saved on the second partition is removed once the first is filled again.
    EXPECT_FALSE(exists("/dev/sda2/bckp"));
    EXPECT_EQ("50000", plat_get_block_attribute("sda1", "inodes"));
    EXPECT_TRUE(plat_is_mounted(path("/mnt/sda1").c_str()));

    // Twice the inodes it had, when that is more than 50000.
    struct Case {
        const char* inodes;
        const char* call;
    };
    // 40000 doubles to 80000, which is above 50000 and is used. 10 doubles to 20, so 50000
    // applies.
    const Case cases[] = {{"40000", "mke2fs -N 80000 <root>/dev/sda1"}, {"10", "mke2fs -N 50000 <root>/dev/sda1"}};
    for (const Case& c : cases) {
        clearToolCalls();
        plat_set_block_attribute("sda1", "inodes", c.inodes);
        // Written anew in each round because a successful rebuild uses the saved copy up. That is
        // also why the last call of this test, made without a new copy, returns 0.
        writeFile("/dev/sda2/bckp/quolt/x", "saved");
        EXPECT_EQ(1, zaz_recover_problematic_partition());
        EXPECT_EQ(std::vector<std::string>{c.call}, toolCalls());
        EXPECT_EQ("saved", readFile("/dev/sda1/quolt/x"));
    }

    // Without a saved copy the rebuild fails.
    plat_set_block_attribute("sda1", "inodes", "10");
    EXPECT_EQ(0, zaz_recover_problematic_partition());
}

TEST_F(DrivesTest, PartitionFiguresComeFromThePartitionListAndTheMountedFileSystems) {
    plugFixedDisk();
    // The 7 is a marker that shows whether a failing call touches the caller's variable.
    uint32_t kb = 7;
    ZAZ_FsPartitionStatBuffer record;
    // Before initialisation the figures fail with 13, while the partition count has no error code
    // and simply answers 0.
    EXPECT_EQ(13, ZAZ_FsPartitionStatistics(0, 'b', &record));
    EXPECT_EQ(13, ZAZ_FsPartitionFreeSpaceKb(0, 'a', &kb));
    EXPECT_EQ(13, ZAZ_FsDriveSizeKb(1, &kb));
    EXPECT_EQ(0, ZAZ_FsNumberOfPartitions(0));
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));

    ASSERT_EQ(0, ZAZ_FsPartitionStatistics(0, 'b', &record));
    EXPECT_EQ('b', record.letter);
    EXPECT_EQ(500000u, record.sizeKb);
    EXPECT_STREQ("Drive 0 Part b", record.description);
    EXPECT_EQ(0u, record.count1);
    plat_set_block_attribute("sda1", "free_kb", "1234");
    ASSERT_EQ(0, ZAZ_FsPartitionFreeSpaceKb(0, 'a', &kb));
    // 1234 / 4 gives 308 whole blocks, and 308 * 4 is 1232.
    EXPECT_EQ(1232u, kb);  // whole blocks of 4 KiB
    kb = 7;
    EXPECT_EQ(13, ZAZ_FsPartitionFreeSpaceKb(0, 'c', &kb));  // no partition 3 to mount
    EXPECT_EQ(7u, kb);
    EXPECT_EQ(2, ZAZ_FsNumberOfPartitions(0));

    // Here number 1 gives the size of sda, while the partition calls above address the same disk
    // as drive 0. Number 0 gives a figure that does not come from the plugged disk.
    ASSERT_EQ(0, ZAZ_FsDriveSizeKb(1, &kb));
    EXPECT_EQ(1000000u, kb);
    ASSERT_EQ(0, ZAZ_FsDriveSizeKb(0, &kb));
    EXPECT_EQ(163883008u, kb);
    unlink(path("/proc/partitions").c_str());
    // An unreadable partition list gives -1 here, distinct from the 13 of an uninitialised file
    // system.
    EXPECT_EQ(-1, ZAZ_FsDriveSizeKb(1, &kb));
    EXPECT_EQ(0, ZAZ_FsNumberOfPartitions(0));
}

TEST_F(DrivesTest, RepairsRunTheCheckerOfTheFileSystemAndMountAgain) {
    // No fixed drive is set, so drive numbers 0, 1 and 2 are the slots that do_mount fills below.
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    plugFatDisk("sdb", 1);
    ASSERT_TRUE(do_mount(0, "sdb1", path("/mnt/sdb1").c_str()));
    EXPECT_TRUE(ZAZ_FsCheckRepair(0));
    PlatPartition ext[] = {{1, "ext3", 1000, false}};
    ASSERT_TRUE(plat_plug_disk("sdc", 1000, ext, 1));
    ASSERT_TRUE(do_mount(1, "sdc1", path("/mnt/sdc1").c_str()));
    EXPECT_TRUE(ZAZ_FsCheckRepair(1));
    // The mounted type selects the checker. Both options, -a and -p, repair without asking
    // questions, as nobody is there to answer.
    EXPECT_EQ((std::vector<std::string>{"dosfsck -a <root>/dev/sdb1", "fsck.ext3 -p <root>/dev/sdc1"}), toolCalls());
    EXPECT_TRUE(plat_is_mounted(path("/mnt/sdb1").c_str(), path("/dev/sdb1").c_str()));
    // The search starts at the mount point, so it pins the type and the options of the mount made
    // after the repair.
    EXPECT_NE(std::string::npos, readFile("/proc/mounts").find(path("/mnt/sdb1") + " vfat rw,nosuid,nodev,noexec,noatime,nodiratime,usefree"));

    makeFolder("/sys/quolt/fail");
    writeFile("/sys/quolt/fail/dosfsck", "4");
    EXPECT_FALSE(ZAZ_FsCheckRepair(0));

    // An NTFS drive is not repaired, nor unmounted.
    clearToolCalls();
    PlatPartition ntfs[] = {{1, "ntfs", 1000, false}};
    ASSERT_TRUE(plat_plug_disk("sdd", 1000, ntfs, 1));
    ASSERT_TRUE(do_mount(2, "sdd1", path("/mnt/sdd1").c_str()));
    EXPECT_FALSE(ZAZ_FsCheckRepair(2));
    EXPECT_TRUE(toolCalls().empty());
    EXPECT_TRUE(plat_is_mounted(path("/mnt/sdd1").c_str()));
    EXPECT_FALSE(ZAZ_FsCheckRepair(5));  // empty slot
    EXPECT_TRUE(ZAZ_FsIsUSBAvailable());
    EXPECT_FALSE(ZAZ_FsIsFormatNeeded());
}

TEST_F(DrivesTest, TheHardDiskStopsIntoStandbyAndStartsAgain) {
    plugFixedDisk();
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    testing::internal::CaptureStdout();
    // Both partitions have to be unmounted before hdparm -y puts the disk into standby, since a
    // later access would spin it up again.
    EXPECT_EQ(0, ZAZ_P_stopHDD());
    EXPECT_EQ("unmounting HDD\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(std::vector<std::string>{"hdparm -y <root>/dev/sda"}, toolCalls());
    EXPECT_FALSE(plat_is_mounted(path("/mnt/sda1").c_str()));
    EXPECT_FALSE(plat_is_mounted(path("/mnt/sda2").c_str()));

    testing::internal::CaptureStdout();
    EXPECT_EQ(1, ZAZ_P_startHDD());
    // Starting is repeatable: the second call returns 1 as well, and prints its message although
    // nothing is left to mount.
    EXPECT_EQ(1, ZAZ_P_startHDD());  // mounted already
    EXPECT_EQ("mounting HDD\nmounting HDD\n", testing::internal::GetCapturedStdout());

    // A first partition in use is detached lazily and the second is left alone.
    plat_set_block_attribute("sda1", "busy", "1");
    testing::internal::CaptureStdout();
    ZAZ_P_stopHDD();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(plat_is_mounted(path("/mnt/sda1").c_str()));
    EXPECT_TRUE(plat_is_mounted(path("/mnt/sda2").c_str()));
}

// Written by the callback while the test thread polls them, hence atomic. They outlive a single
// test, so each user must reset the counter first.
std::atomic<int> g_inodeEvents{0};
std::atomic<int> g_lastEvent{-1};

void inodeCallback(void*, int event, void*, int) {
    // The event is stored before the counter rises, so a test that sees a non-zero count also
    // reads the event belonging to it.
    g_lastEvent = event;
    ++g_inodeEvents;
}

bool waitForInodeEvent() {
    // Stops at the first event, so the 2000 rounds are only the upper bound for a monitor that
    // never reports.
    for (int i = 0; i < 2000 && g_inodeEvents == 0; ++i) ZIDAD_Sleep(10);
    return g_inodeEvents > 0;
}

TEST_F(DrivesTest, TheInodeMonitorTellsTheRecorderOnceAndPauses) {
    // A count left by an earlier test would end the wait at once.
    g_inodeEvents = 0;
    plugFatDisk("sda", 1);
    plat_set_block_attribute("sda1", "ifree", "99");
    ASSERT_TRUE(do_mount(0, "sda1", path("/mnt/sda1").c_str()));
    // Registered before initialisation, so that the monitor finds a receiver from its first look
    // at the partition with 99 free inodes.
    dorevo_set_inode_notify_callback(inodeCallback, nullptr, 1);
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    ASSERT_TRUE(waitForInodeEvent());
    EXPECT_EQ(DOREVO_EVENT_FREE_INODES_LOW, g_lastEvent);
    // The pause may follow the callback by a moment, so it is polled for and not expected at once.
    for (int i = 0; i < 100 && !zaz_free_inodes_monitor_paused(); ++i) ZIDAD_Sleep(10);
    EXPECT_TRUE(zaz_free_inodes_monitor_paused());
    EXPECT_EQ(99, zaz_getFreeInodes(path("/mnt/sda1").c_str()));
    EXPECT_EQ(-1, zaz_getFreeInodes(path("/mnt/none").c_str()));
    zaz_resume_free_inodes_monitor();
    EXPECT_FALSE(zaz_free_inodes_monitor_paused());
}

TEST_F(DrivesTest, ThePretendedShortageOfTheConsoleCommandIsReported) {
    g_inodeEvents = 0;
    dorevo_set_inode_notify_callback(inodeCallback, nullptr, 1);
    // No disk is plugged in this test, so the event can only come from the pretended shortage.
    fakeNoFreeInodesDvrError();
    ASSERT_EQ(1, ZAZ_FileSystemInit(2));
    ASSERT_TRUE(waitForInodeEvent());
    // The result tells whether there was a receiver: 1 with a callback set, 0 after it is removed.
    EXPECT_EQ(1, zaz_notify_mw());
    dorevo_set_inode_notify_callback(nullptr, nullptr, 0);
    EXPECT_EQ(0, zaz_notify_mw());
}

}  // namespace
