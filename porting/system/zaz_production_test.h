// The production self-tests of the system porting layer that other modules ask: whether the
// HDCP key file written by the production tools is there.
#ifndef PORTING_SYSTEM_ZAZ_PRODUCTION_TEST_H
#define PORTING_SYSTEM_ZAZ_PRODUCTION_TEST_H

// 1 when "/root/rootfs_rarely_rw/hdcp_keys.bin" (in the root folder) can be opened for reading.
int ZAZ_TestHDCPKey();

#endif
