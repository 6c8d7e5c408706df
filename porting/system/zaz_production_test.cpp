#include "porting/system/zaz_production_test.h"

#include "utilities/os/quolt_root.h"

#include <cstdio>

int ZAZ_TestHDCPKey() {
    FILE* file = std::fopen(quoltRootPath("/root/rootfs_rarely_rw/hdcp_keys.bin").c_str(), "rb");
    if (file == nullptr) return 0;
    std::fclose(file);
    return 1;
}
