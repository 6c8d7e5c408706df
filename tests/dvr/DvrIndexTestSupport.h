// The recording drive of the DVR tests: a fixed disk of two partitions in a root folder of the
// test's own, the file system started and the DVR folders made; the python reader of the
// recordings index and its backups.
#ifndef TESTS_DVR_DVRINDEXTESTSUPPORT_H
#define TESTS_DVR_DVRINDEXTESTSUPPORT_H

#include "dvr/DvrDriveConfiguration.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_drives.h"
#include "tests/dvr/DvrRecordingSamples.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "tests/support/BuildPaths.h"

#include <cstdio>
#include <map>
#include <string>

namespace dvrindextest {

class DriveTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        DvrDriveConfiguration::deleteInstance();
        setFixedDrives(1);
        PlatPartition partitions[] = {{1, "ext2", 400000, false}, {2, "ext2", 4000000, false}};
        ASSERT_TRUE(plat_plug_disk("sda", 5000000, partitions, 2));
        ASSERT_EQ(1, ZAZ_FileSystemInit(2));
        ZAZ_FsCreateDirectory("0,a:/DVR");
        ZAZ_FsCreateDirectory("0,a:/DVR/RECSINFO");
        ZAZ_FsCreateDirectory("0,b:/DVR");
        ZAZ_FsCreateDirectory("0,b:/DVR/RECS");
    }
    void TearDown() override {
        DvrDriveConfiguration::deleteInstance();
        PortingRootTest::TearDown();
    }

    static std::string platformPath(const char* specification) {
        char path[ZAZ_FS_PATH_SIZE] = {0};
        ZAZ_FsFilespecToPlatformPath(specification, path);
        return path;
    }
    static std::string indexPath() { return platformPath("0,a:/DVR/RECSINFO/RECS.INF"); }
    static bool exists(const char* specification) {
        ZAZ_FsStatBuffer stat;
        return ZAZ_FsStatFile(specification, &stat) == ZAZ_FS_OK;
    }
};

// What the python reader reads in the index and its backups, "key" to "value"; "exit" holds its
// exit status.
inline std::map<std::string, std::string> readIndex(const std::string& path) {
    std::map<std::string, std::string> values;
    std::string command = "/usr/bin/python3 '" + std::string(quoltBuildPath("QUOLT_DVR_PEERS")) + "/recs_inf.py' '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return values;
    std::string line;
    int c;
    while ((c = std::fgetc(pipe)) != EOF) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        line.clear();
    }
    int status = pclose(pipe);
    values["exit"] = std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return values;
}

}  // namespace dvrindextest

#endif
