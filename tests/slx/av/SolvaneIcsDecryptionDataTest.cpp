// The MHEG client's copy of an interaction-channel stream's keys: valid only when the PIDs and all
// three key blocks were copied, the parts before a failure kept, and nothing left after clear.
#include "slx/av/SolvaneIcsDecryptionData.h"

#include <gtest/gtest.h>

#include <string>

namespace solvaneicsdecryptiondatatest {

const int kPids[] = {0x1F5, 0x1F6};
const unsigned char kIv[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const unsigned char kOdd[16] = {0x11};
const unsigned char kEven[16] = {0x22};

DIRU_IcsDecryptionData whole() { return DIRU_IcsDecryptionData{kPids, 2, {16, kIv}, {16, kOdd}, {16, kEven}}; }

TEST(SolvaneIcsDecryptionData, CopyCases) {
    struct Case {
        const char* what;
        DIRU_IcsDecryptionData data;
        bool valid;
        unsigned pids, iv, odd, even;  // what is held afterwards
    } cases[] = {
        {"every part", whole(), true, 2, 16, 16, 16},
        {"no PIDs", {kPids, 0, {16, kIv}, {16, kOdd}, {16, kEven}}, false, 0, 0, 0, 0},
        {"a null PID array", {nullptr, 2, {16, kIv}, {16, kOdd}, {16, kEven}}, false, 0, 0, 0, 0},
        {"an empty vector", {kPids, 2, {0, kIv}, {16, kOdd}, {16, kEven}}, false, 2, 0, 0, 0},
        {"an odd key of length 0", {kPids, 2, {16, kIv}, {0, kOdd}, {16, kEven}}, false, 2, 16, 0, 0},
        {"a missing even key", {kPids, 1, {16, kIv}, {16, kOdd}, {16, nullptr}}, false, 1, 16, 16, 0},
    };
    for (const Case& c : cases) {
        SolvaneIcsDecryptionData data;
        EXPECT_EQ(c.valid, data.copy(&c.data)) << c.what;
        EXPECT_EQ(c.valid, data.isValid()) << c.what;
        EXPECT_EQ(c.pids, data.encryptedPids.size()) << c.what;
        EXPECT_EQ(c.iv, data.keys[SolvaneIcsDecryptionData::INITIALISATION_VECTOR].size()) << c.what;
        EXPECT_EQ(c.odd, data.keys[SolvaneIcsDecryptionData::ODD_KEY].size()) << c.what;
        EXPECT_EQ(c.even, data.keys[SolvaneIcsDecryptionData::EVEN_KEY].size()) << c.what;
    }
    SolvaneIcsDecryptionData data;
    EXPECT_FALSE(data.copy(nullptr));
    EXPECT_FALSE(data.isValid());
}

TEST(SolvaneIcsDecryptionData, KeepsItsOwnCopyAndClears) {
    SolvaneIcsDecryptionData data;
    EXPECT_FALSE(data.isValid());
    EXPECT_FALSE(data.isPidEncrypted(0x1F5));
    int pids[] = {0x1F5, 0x1F6};
    unsigned char iv[16] = {9};
    DIRU_IcsDecryptionData engine{pids, 2, {16, iv}, {16, kOdd}, {16, kEven}};
    ASSERT_TRUE(data.copy(&engine));
    // The engine's record may change or go: the copy stays.
    pids[0] = 0x100;
    iv[0] = 0;
    EXPECT_TRUE(data.isPidEncrypted(0x1F5));
    EXPECT_TRUE(data.isPidEncrypted(0x1F6));
    EXPECT_FALSE(data.isPidEncrypted(0x100));
    EXPECT_EQ(9, data.keys[SolvaneIcsDecryptionData::INITIALISATION_VECTOR][0]);
    EXPECT_EQ(0x22, data.keys[SolvaneIcsDecryptionData::EVEN_KEY][0]);
    // A failed update leaves the data not valid.
    DIRU_IcsDecryptionData broken = whole();
    broken.evenKey.length = 0;
    EXPECT_FALSE(data.copy(&broken));
    EXPECT_FALSE(data.isValid());
    data.clear();
    EXPECT_FALSE(data.isValid());
    for (int pid : {0x1F5, 0x1F6, 0x100, 0}) EXPECT_FALSE(data.isPidEncrypted(pid)) << pid;
    for (const SolvaneIcsDecryptionData::KeyBlock& key : data.keys) EXPECT_TRUE(key.empty());
}

}  // namespace solvaneicsdecryptiondatatest
