// The data store of a benchmark: block files in a root folder of the benchmark's own (removed at
// exit), and a started store with no keys.
#ifndef BENCH_BENCHSTORE_H
#define BENCH_BENCHSTORE_H

#include "porting/system/zaz_nvram.h"
#include "profile/nvds/NVDS.h"
#include "tests/support/TempRoot.h"
#include "utilities/os/zidad_debug.h"

// A root folder with the flash file system's folder.
class BenchRoot : public TempRoot {
public:
    BenchRoot() {
        makeFolder("/root/rootfs_frequent_rw");
        ZIDAD_DebugDisable();
    }
    ~BenchRoot() { NVDS_ShutDown(); }
};

inline BenchRoot& benchRoot() {
    static BenchRoot root;
    return root;
}

// A started store with no keys.
inline void freshStore() {
    benchRoot();
    NVDS_ShutDown();
    ICENVRAM_Init();
    NVDS_StartUp();
    NVDS_DeleteAllKeys();
}

#endif
