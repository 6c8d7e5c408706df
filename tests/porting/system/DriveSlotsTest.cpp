// Drive numbers and the removable slots' records.
#include "porting/system/zaz_drive_slots.h"

#include "PortingTestSupport.h"

namespace {

using DriveSlotsTest = PortingRootTest;

// One fixed drive moves the removable range from 0..8 to 1..9, because removable numbers start
// after the fixed ones. getMaxDeviceNumber answers 8 both times, so it must not be derived from
// the shifted range.
TEST_F(DriveSlotsTest, DriveNumbersFollowTheFixedDriveCount) {
    EXPECT_EQ(0, ZAZ_FsNumberOfPhysicalDrives());
    EXPECT_EQ(0, ZAZ_GetFirstRemovableDriveNumber());
    EXPECT_EQ(8, zaz_getLastRemovableDriveNumber());
    EXPECT_EQ(8, getMaxDeviceNumber());
    setFixedDrives(1);
    EXPECT_EQ(1, ZAZ_GetFirstRemovableDriveNumber());
    EXPECT_EQ(9, zaz_getLastRemovableDriveNumber());
    EXPECT_EQ(8, getMaxDeviceNumber());
}

TEST_F(DriveSlotsTest, ASlotNeverMountedHoldsNothing) {
    for (uint8_t slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(FS_NONE, getUsbFS(slot));
        EXPECT_EQ(0xFFFFFFFFu, getUsbMountFlags(slot));
        EXPECT_EQ(0u, getUsbConnected(slot));
        EXPECT_STREQ("", getUsbMountPoint(slot));
        EXPECT_STREQ("", ZAZ_GetUsbMountPoint(slot));
        EXPECT_STREQ("", getUsbDeviceNode(slot));
        // The number is set even for a slot that never held a drive.
        EXPECT_EQ(slot, zaz_removable_slots[slot].driveNumber);
    }
    // Only slots 0 to 7 exist. Indexes 8 and 200 must give the same empty answers as an unused
    // slot instead of reading beyond the records.
    EXPECT_STREQ("", getUsbMountPoint(8));
    EXPECT_EQ(FS_NONE, getUsbFS(200));
    EXPECT_EQ(0xFFFFFFFFu, getUsbMountFlags(8));
}

TEST_F(DriveSlotsTest, TypesDetectionSwitchAndMountBase) {
    const char* const names[] = {"vfat", "ntfs", "ext3", "ext2", "ubifs"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(names[i], gfs_types[i]);
    EXPECT_TRUE(zaz_getUsbDetectionState());
    setUsbDetectionState(false);
    EXPECT_FALSE(zaz_getUsbDetectionState());
    // Enabling removable devices also turns detection back on after the switch-off above.
    EXPECT_TRUE(ZAZ_EnableRemovableDevice(true));
    EXPECT_TRUE(zaz_getUsbDetectionState());
    EXPECT_EQ(path("/mnt"), zaz_GetUsbMountPointBase());
}

}  // namespace
