// The private copy of an interaction-channel stream's decryption data: every part of the engine's
// record copied, or the copy stopping at the first part that is null or empty (not valid then,
// the parts before it kept); cleared when the media player stops.
#include "slx/av/SolvaneIcsDecryptionData.h"

#include <gtest/gtest.h>

namespace {

TEST(SolvaneIcsDecryptionData, CopiesEveryPartOrStopsAtTheFirstItCannotCopy) {
    const int pids[] = {0x100, 0x101};
    const unsigned char iv[] = {1, 2, 3, 4};
    const unsigned char odd[] = {5, 6};
    const unsigned char even[] = {7, 8, 9};
    const DIRU_IcsDecryptionKey none = {0, nullptr};
    const DIRU_IcsDecryptionKey emptyKey = {0, iv};
    struct Case {
        const char* what;
        DIRU_IcsDecryptionData data;
        bool valid;
        size_t pidCount;
        size_t keyLengths[3];
    };
    const Case cases[] = {
        {"all four parts", {pids, 2, {4, iv}, {2, odd}, {3, even}}, true, 2, {4, 2, 3}},
        {"no PIDs", {nullptr, 2, {4, iv}, {2, odd}, {3, even}}, false, 0, {0, 0, 0}},
        {"a PID count of 0", {pids, 0, {4, iv}, {2, odd}, {3, even}}, false, 0, {0, 0, 0}},
        {"no initialisation vector", {pids, 2, none, {2, odd}, {3, even}}, false, 2, {0, 0, 0}},
        {"an empty odd key", {pids, 1, {4, iv}, emptyKey, {3, even}}, false, 1, {4, 0, 0}},
        {"no even key", {pids, 2, {4, iv}, {2, odd}, none}, false, 2, {4, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolvaneIcsDecryptionData copy;
        EXPECT_FALSE(copy.isValid());
        EXPECT_EQ(c.valid, copy.copy(&c.data));
        EXPECT_EQ(c.valid, copy.isValid());
        EXPECT_EQ(c.pidCount, copy.encryptedPids.size());
        for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(c.keyLengths[k], copy.keys[k].size()) << k;
        EXPECT_EQ(c.pidCount > 0, copy.isPidEncrypted(0x100));
    }
    SolvaneIcsDecryptionData copy;
    EXPECT_FALSE(copy.copy(nullptr));
    EXPECT_FALSE(copy.isPidEncrypted(0x100));
}

TEST(SolvaneIcsDecryptionData, AKeptCopyIsItsOwnAndAClearForgetsIt) {
    int pids[] = {0x1F5, 0x1F6};
    unsigned char iv[] = {1, 2, 3, 4};
    unsigned char odd[] = {5, 6};
    unsigned char even[] = {7, 8};
    DIRU_IcsDecryptionData data = {pids, 2, {4, iv}, {2, odd}, {2, even}};
    SolvaneIcsDecryptionData copy;
    ASSERT_TRUE(copy.copy(&data));
    // The engine's record changes or goes: the copy does not.
    pids[0] = 0x300;
    odd[0] = 0xFF;
    EXPECT_TRUE(copy.isPidEncrypted(0x1F5));
    EXPECT_TRUE(copy.isPidEncrypted(0x1F6));
    EXPECT_FALSE(copy.isPidEncrypted(0x300));
    EXPECT_EQ((SolvaneIcsDecryptionData::KeyBlock{1, 2, 3, 4}), copy.keys[SolvaneIcsDecryptionData::IV]);
    EXPECT_EQ((SolvaneIcsDecryptionData::KeyBlock{5, 6}), copy.keys[SolvaneIcsDecryptionData::ODD_KEY]);
    EXPECT_EQ((SolvaneIcsDecryptionData::KeyBlock{7, 8}), copy.keys[SolvaneIcsDecryptionData::EVEN_KEY]);
    // A later copy that fails is not valid, whatever the earlier one was.
    DIRU_IcsDecryptionData broken = {pids, 2, {4, iv}, {0, nullptr}, {2, even}};
    EXPECT_FALSE(copy.copy(&broken));
    EXPECT_FALSE(copy.isValid());
    ASSERT_TRUE(copy.copy(&data));
    copy.clear();
    EXPECT_FALSE(copy.isValid());
    EXPECT_FALSE(copy.isPidEncrypted(0x1F6));
    for (const SolvaneIcsDecryptionData::KeyBlock& key : copy.keys) EXPECT_TRUE(key.empty());
}

}  // namespace
