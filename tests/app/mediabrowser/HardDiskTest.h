// The fixture of the media browser's tests on the porting layer's drives: a root folder of the
// test's own with the hard disk (fixed drive 0) ready and its recordings folder made.
#ifndef TESTS_APP_MEDIABROWSER_HARDDISKTEST_H
#define TESTS_APP_MEDIABROWSER_HARDDISKTEST_H

#include "porting/system/zaz_filesystem.h"
#include "tests/porting/system/PortingTestSupport.h"

class HardDiskTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        setFixedDrives(1);
        zaz_fs_set_initialised(true);
        makeFolder("/mnt/sda2/DVR/RECS");
    }
    void TearDown() override {
        zaz_fs_set_initialised(false);
        PortingRootTest::TearDown();
    }
};

#endif
