// The factory reset over a persistent storage that can or cannot delete its keys.
#include "diagnostics/FactorySettings.h"
#include "tests/diagnostics/ClearableStorage.h"

#include <gtest/gtest.h>

namespace {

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
