// Persistent storage for the acquisition tests: the real data store on block files in a root
// folder of the test's own (with a restart that starts the store again from its files), and a
// storage in memory that counts its writes and can be told to fail.
#ifndef TESTS_SLX_STORAGETESTSUPPORT_H
#define TESTS_SLX_STORAGETESTSUPPORT_H

#include "porting/system/zaz_nvram.h"
#include "profile/nvds/AnyPersistentStorage.h"
#include "profile/nvds/NVDS.h"
#include "profile/nvds/NVDSAdapter.h"
#include "profile/nvds/NVDSPrivate.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace storagetest {

// The data store started on block files under a root of its own.
class DataStore {
public:
    DataStore() {
        m_root.makeFolder("/root/rootfs_frequent_rw");
        ZAZ_NonVolatileTestSetPowerBudget(-1);
        ZAZ_NonVolatileTestSetSync(0);
        ICENVRAM_Init();
        NVShutDown();
        m_started = NVDS_StartUp();
    }
    ~DataStore() {
        NVDS_ShutDown();
        ZAZ_NonVolatileTestSetSync(1);
    }
    bool started() const { return m_started; }
    // The receiver restarts: the store forgets what it holds in memory and reads its files again.
    bool restart() {
        NVDS_ShutDown();
        ICENVRAM_Init();
        return NVDS_StartUp();
    }
    NVDSAdapter& storage() { return m_adapter; }

private:
    TempRoot m_root;
    bool m_started;
    NVDSAdapter m_adapter;
};

// Writes the table's values to files in folder ("header.bin" for key 0xFFFFFFFF, "<key>.bin"
// for the keys 0 to lastKey that exist; with lastKey -1 the keys from 0 until the first missing
// one), runs the python reader script (a path under tests/) on the folder with the arguments, and
// returns the lines it prints.
inline std::vector<std::string> readWithPython(const AnyPersistentStorage& storage, uint16_t table, const std::string& folder,
                                               const std::string& script, const std::string& arguments, int lastKey = -1) {
    std::string made = "mkdir -p '" + folder + "'";
    EXPECT_EQ(0, std::system(made.c_str()));
    auto dump = [&](uint32_t key, const std::string& name) {
        uint32_t size = 0;
        if (!storage.size(table, key, size)) return false;
        std::string bytes(size, '\0');
        EXPECT_TRUE(storage.read(table, key, 0, size, &bytes[0]));
        std::ofstream(folder + "/" + name + ".bin", std::ios::binary).write(bytes.data(), size);
        return true;
    };
    dump(0xFFFFFFFFu, "header");
    if (lastKey < 0) {
        for (uint32_t key = 0; dump(key, std::to_string(key)); ++key) {
        }
    } else {
        for (uint32_t key = 0; key <= static_cast<uint32_t>(lastKey); ++key) dump(key, std::to_string(key));
    }
    std::string command = "/usr/bin/python3 " + std::string(QUOLT_FIXTURES_DIR) + "/../" + script + " '" + folder + "' " + arguments + " 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    std::string text;
    for (int c; (c = fgetc(pipe)) != EOF;) {
        if (c != '\n') {
            text.push_back(static_cast<char>(c));
            continue;
        }
        lines.push_back(text);
        text.clear();
    }
    if (!text.empty()) lines.push_back(text);
    EXPECT_EQ(0, pclose(pipe));
    return lines;
}

}  // namespace storagetest

#endif
