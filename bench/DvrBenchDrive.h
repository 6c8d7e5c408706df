// The recording drive of the DVR benchmarks: a root folder of its own with a fixed disk of two
// partitions (the hardware profile declaring one fixed drive), the file system started and the
// DVR folders made. The root lies under /tmp unless another base folder is given.
#ifndef BENCH_DVRBENCHDRIVE_H
#define BENCH_DVRBENCHDRIVE_H

#include "platform/kernel/plat_block.h"
#include "porting/system/zaz_drives.h"
#include "porting/system/zaz_filesystem.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempRoot.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

class DvrBenchDrive {
public:
    explicit DvrBenchDrive(const std::string& base = "/tmp") : m_root(base) {
        std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "/usr/bin:/bin";
        setenv("PATH", (std::string(quoltBuildPath("QUOLT_STANDIN_TOOLS")) + ":" + path).c_str(), 1);
        mkdir((m_root.path() + "/mnt").c_str(), 0755);
        mkdir((m_root.path() + "/proc").c_str(), 0755);
        ProfileImageBuilder builder("hwprofile");
        builder.setNumber("DVR", "NumberOfPhysicalDrives", 1);
        std::vector<uint8_t> image = builder.build();
        void* loaded = malloc(image.size());
        memcpy(loaded, image.data(), image.size());
        ProfileManager::getInstance().attachProfile(new ROMProfile(static_cast<ROMProfileHeader*>(loaded), image.size(), false));
        PlatPartition partitions[] = {{1, "ext2", 400000, false}, {2, "ext2", 4000000, false}};
        m_ready = plat_plug_disk("sda", 5000000, partitions, 2) && ZAZ_FileSystemInit(2) == 1;
        for (const char* folder : {"0,a:/DVR", "0,a:/DVR/RECSINFO", "0,b:/DVR", "0,b:/DVR/RECS"}) ZAZ_FsCreateDirectory(folder);
    }
    bool ready() const { return m_ready; }
    const std::string& rootPath() const { return m_root.path(); }

private:
    TempRoot m_root;
    bool m_ready = false;
};

#endif
