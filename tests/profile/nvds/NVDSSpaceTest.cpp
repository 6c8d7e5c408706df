// Space management: filling the store, reclaiming deleted space, and start-up on damaged block
// files.
#include "profile/nvds/NVDS.h"

#include "profile/nvds/NVDSDevice.h"
#include "profile/nvds/NVDSPrivate.h"
#include "profile/nvds/NVDSStore.h"
#include "tests/profile/nvds/StoreFixture.h"
#include "utilities/os/zidad_debug.h"

#include <map>
#include <random>

namespace {

class NVDSSpaceTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        ZIDAD_DebugDisable();
    }
    void TearDown() override {
        ZIDAD_DebugEnable();
        StoreFixture::TearDown();
    }

    static std::vector<unsigned char> valueFor(uint32_t key, size_t size) {
        std::vector<unsigned char> value(size);
        for (size_t i = 0; i < size; ++i) value[i] = static_cast<unsigned char>(key * 31 + i);
        return value;
    }

    // Writes new keys of the client from `first` on until the store refuses; the number written.
    static uint32_t fill(uint16_t client, uint32_t first, size_t size, std::map<uint32_t, size_t>& written) {
        uint32_t key = first;
        for (;; ++key) {
            std::vector<unsigned char> value = valueFor(key, size);
            if (!NVDS_WriteCompleteValue(client, key, static_cast<uint32_t>(size), value.data())) break;
            written[key] = size;
        }
        return key - first;
    }

    static void expectAllReadBack(uint16_t client, const std::map<uint32_t, size_t>& written) {
        ASSERT_EQ(written.size(), NVDS_NumberOfKeys());
        ASSERT_TRUE(indexSorted());
        for (const auto& entry : written) {
            ASSERT_EQ(valueFor(entry.first, entry.second), readValue(client, entry.first)) << entry.first;
        }
    }
};

TEST_F(NVDSSpaceTest, FillDeleteHalfAndFillAgainReclaimsTheSpace) {
    std::map<uint32_t, size_t> written;
    uint32_t first = fill(7, 0, 1000, written);
    // Seven of the eight blocks hold values: one block's worth stays free for moving values.
    EXPECT_GT(first, 400u);
    expectAllReadBack(7, written);

    // Every other key: the deleted space is scattered over all blocks.
    for (uint32_t key = 0; key < first; key += 2) {
        ASSERT_TRUE(NVDS_DeleteKey(7, key));
        written.erase(key);
    }
    uint32_t second = fill(7, first, 1000, written);
    EXPECT_GT(second, first * 4 / 10);
    expectAllReadBack(7, written);

    // Once more, with values of another size and after a restart.
    ASSERT_TRUE(powerCycle());
    expectAllReadBack(7, written);
    std::vector<uint32_t> keys;
    for (const auto& entry : written) keys.push_back(entry.first);
    uint32_t deleted = 0;
    for (size_t i = 0; i < keys.size(); i += 2, ++deleted) {
        ASSERT_TRUE(NVDS_DeleteKey(7, keys[i]));
        written.erase(keys[i]);
    }
    uint32_t third = fill(7, first + second, 300, written);
    printf("filled %u values of 1000 bytes, %u more after deleting half, %u of 300 bytes after deleting half again\n",
           first, second, third);
    // A value of 300 bytes takes 81 words, one of 1000 bytes 256.
    EXPECT_GT(third, deleted * 256 / 81 * 9 / 10);
    expectAllReadBack(7, written);
    ASSERT_TRUE(powerCycle());
    expectAllReadBack(7, written);
}

// A block that holds only deleted values and its free tail is erased when no other block has
// room, and the next value goes there.
TEST_F(NVDSSpaceTest, BlockOfDeletedValuesIsErasedAndReused) {
    std::map<uint32_t, size_t> written;
    fill(8, 0, 2000, written);
    ASSERT_FALSE(written.empty());
    uint16_t full = NVElementArray(0)->block;
    for (int p = static_cast<int>(NVNumberOfKeys()) - 1; p >= 0; --p) {
        const NVElement* e = NVElementArray(p);
        if (e->block == full) {
            uint32_t key = e->key;
            ASSERT_TRUE(NVDS_DeleteKey(8, key));
            written.erase(key);
        }
    }
    EXPECT_EQ(0u, NVStatistics(full)->usedWords());
    std::vector<unsigned char> value = valueFor(99999, 2000);
    ASSERT_TRUE(NVDS_WriteCompleteValue(8, 99999, 2000, value.data()));
    written[99999] = 2000;
    EXPECT_EQ(full, NVElementArray(NVFind(8, 99999, false))->block);
    EXPECT_EQ(NVLogicalSegmentSize(2000), NVStatistics(full)->usedWords());
    expectAllReadBack(8, written);
}

TEST_F(NVDSSpaceTest, LargestValueFillsAnEmptyBlockAndCanBeRewritten) {
    const uint32_t largest = 65504;
    std::vector<unsigned char> value = valueFor(1, largest);
    ASSERT_TRUE(NVDS_WriteCompleteValue(1, 1, largest, value.data()));
    EXPECT_FALSE(NVDS_WriteCompleteValue(1, 2, largest + 1, value.data()));
    for (int round = 0; round < 20; ++round) {
        value[round] ^= 0xFF;
        ASSERT_TRUE(NVDS_WriteCompleteValue(1, 1, largest, value.data())) << round;
    }
    ASSERT_TRUE(powerCycle());
    EXPECT_EQ(value, readValue(1, 1));
}

// Damaged block files at start-up: the store starts, keeps what is sound and takes new values.
TEST_F(NVDSSpaceTest, DamagedBlockFilesGiveAUsableStore) {
    std::mt19937 random(99);
    std::map<uint32_t, size_t> written;
    for (uint32_t key = 0; key < 200; ++key) {
        std::vector<unsigned char> value = valueFor(key, 700);
        ASSERT_TRUE(NVDS_WriteCompleteValue(2, key, 700, value.data()));
        written[key] = 700;
    }
    std::vector<std::vector<unsigned char>> sound = snapshot();

    enum Damage { RANDOM, TRUNCATED, ZERO, EMPTY, RANDOM_SEGMENTS };
    for (int damage : {RANDOM, TRUNCATED, ZERO, EMPTY, RANDOM_SEGMENTS}) {
        for (unsigned damaged : {1u, 8u}) {
            std::vector<std::vector<unsigned char>> files = sound;
            for (unsigned b = 8 - damaged; b < 8; ++b) {
                std::vector<unsigned char>& f = files[b];
                switch (damage) {
                case RANDOM:
                    for (auto& c : f) c = static_cast<unsigned char>(random());
                    break;
                case TRUNCATED:
                    f.resize(1 + random() % 30000);
                    break;
                case ZERO:
                    std::fill(f.begin(), f.end(), 0);
                    break;
                case EMPTY:
                    f.clear();
                    break;
                case RANDOM_SEGMENTS:
                    // A block in use whose segments are noise, some of them marked valid.
                    for (size_t i = 8; i < f.size(); ++i) f[i] = static_cast<unsigned char>(random());
                    for (size_t w = 2; w + 6 < f.size() / 4; w += 1 + random() % 300) {
                        uint32_t valid = NV_SEGMENT_VALID;
                        memcpy(&f[w * 4], &valid, 4);
                    }
                    break;
                }
            }
            restore(files);
            ASSERT_TRUE(powerCycle()) << damage;
            ASSERT_TRUE(indexSorted());
            // Whatever came back is a value that was written, never noise.
            uint32_t recovered = 0;
            for (const auto& entry : written) {
                if (!NVDS_KeyExists(2, entry.first)) continue;
                ASSERT_EQ(valueFor(entry.first, entry.second), readValue(2, entry.first)) << damage;
                ++recovered;
            }
            EXPECT_EQ(recovered, NVDS_NumberOfKeys());
            if (damaged == 1) {
                EXPECT_GT(recovered, 0u);
            }
            // And the store takes new values.
            std::vector<unsigned char> value = valueFor(5000, 3000);
            ASSERT_TRUE(NVDS_WriteCompleteValue(3, 5000, 3000, value.data())) << damage;
            ASSERT_TRUE(powerCycle());
            EXPECT_EQ(value, readValue(3, 5000)) << damage;
        }
    }
}

}  // namespace
