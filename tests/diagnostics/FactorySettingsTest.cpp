// The factory reset over a persistent storage that can or cannot delete its keys.
#include "diagnostics/FactorySettings.h"
#include "profile/nvds/AnyPersistentStorage.h"

#include <gtest/gtest.h>

namespace {

class ClearableStorage : public AnyPersistentStorage {
public:
    explicit ClearableStorage(bool clears) : m_clears(clears) {}
    bool read(uint16_t, uint32_t, uint32_t, uint32_t, void*) const override { return false; }
    bool write(uint16_t, uint32_t, uint32_t, uint32_t, const void*) override { return false; }
    bool writeCompleteValue(uint16_t, uint32_t, uint32_t, const void*) override { return false; }
    bool size(uint16_t, uint32_t, uint32_t& size) const override {
        size = 0;
        return false;
    }
    bool exists(uint16_t, uint32_t) const override { return false; }
    bool remove(uint16_t, uint32_t) override { return false; }
    bool removeAll(uint16_t) override { return false; }
    bool clear() override {
        ++clears;
        return m_clears;
    }
    bool backup() override { return false; }
    bool restoreFromBackup() override { return false; }

    int clears = 0;

private:
    bool m_clears;
};

std::string run(bool* result) {
    testing::internal::CaptureStdout();
    *result = factorySettings(nullptr, nullptr);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(FactorySettingsTest, RestoredOnlyWhenTheStorageIsCleared) {
    struct Case {
        const char* name;
        bool hasStorage;
        bool clears;
        bool result;
        const char* output;
    } cases[] = {
        {"cleared", true, true, true, "#*Restored factory settings.\n"},
        {"delete failed", true, false, false, "#*NVDS_DeleteAllKeys() returns unsuccessfully!\n"},
        {"no storage", false, false, false, "#*NVDS_DeleteAllKeys() returns unsuccessfully!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearableStorage storage(c.clears);
        setFactorySettingsStorage(c.hasStorage ? &storage : nullptr);
        bool result = !c.result;
        EXPECT_EQ(c.output, run(&result));
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.hasStorage ? 1 : 0, storage.clears);
    }
    setFactorySettingsStorage(nullptr);
}
