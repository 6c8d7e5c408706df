// A data store of the test's own: block files in a temporary root folder, the store started on
// them, and a power cycle that throws away everything the process knows and starts again from
// the files.
#ifndef TESTS_PROFILE_STOREFIXTURE_H
#define TESTS_PROFILE_STOREFIXTURE_H

#include "porting/system/zaz_nvram.h"
#include "profile/nvds/NVDS.h"
#include "profile/nvds/NVDSPrivate.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <vector>

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root.makeFolder("/root/rootfs_frequent_rw");
        ZAZ_NonVolatileTestSetPowerBudget(-1);
        ZAZ_NonVolatileTestSetSync(0);
        ICENVRAM_Init();
        NVShutDown();
        ASSERT_TRUE(NVDS_StartUp());
    }
    void TearDown() override {
        NVDS_ShutDown();
        ZAZ_NonVolatileTestSetPowerBudget(-1);
        ZAZ_NonVolatileTestSetSync(1);
    }

    // The power comes back: memory is lost, the store starts again from the block files.
    bool powerCycle() {
        NVDS_ShutDown();
        ZAZ_NonVolatileTestSetPowerBudget(-1);
        ICENVRAM_Init();
        return NVDS_StartUp();
    }

    std::string blockFile(unsigned block) const {
        return root.at("/root/rootfs_frequent_rw/flash_files" + std::to_string(block) + ".bin");
    }
    std::vector<unsigned char> readFile(unsigned block) const {
        std::vector<unsigned char> bytes;
        int fd = open(blockFile(block).c_str(), O_RDONLY);
        if (fd < 0) return bytes;
        struct stat st;
        if (fstat(fd, &st) == 0) {
            bytes.resize(static_cast<size_t>(st.st_size));
            if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) bytes.clear();
        }
        close(fd);
        return bytes;
    }
    void writeFile(unsigned block, const std::vector<unsigned char>& bytes) const {
        int fd = open(blockFile(block).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        EXPECT_EQ(static_cast<ssize_t>(bytes.size()), write(fd, bytes.data(), bytes.size()));
        close(fd);
    }
    std::vector<std::vector<unsigned char>> snapshot() const {
        std::vector<std::vector<unsigned char>> files;
        for (unsigned b = 0; b < ZAZ_NONVOLATILE_BLOCKS; ++b) files.push_back(readFile(b));
        return files;
    }
    void restore(const std::vector<std::vector<unsigned char>>& files) const {
        for (unsigned b = 0; b < files.size(); ++b) writeFile(b, files[b]);
    }

    // Whether the key index is in ascending order of client, then key.
    static bool indexSorted() {
        for (uint32_t i = 1; i < NVNumberOfKeys(); ++i) {
            const NVElement* a = NVElementArray(static_cast<int>(i - 1));
            const NVElement* b = NVElementArray(static_cast<int>(i));
            if (a->client > b->client || (a->client == b->client && a->key >= b->key)) return false;
        }
        return true;
    }

    static std::vector<unsigned char> readValue(uint16_t client, uint32_t key) {
        uint32_t size = 0;
        if (!NVDS_ValueSize(client, key, size)) return {};
        std::vector<unsigned char> value(size);
        if (!NVDS_ReadValue(client, key, 0, size, value.data())) return {};
        return value;
    }

    TempRoot root;
};

#endif
