// A platform that refuses a filter bank (its switch in the root folder) gives no bank; the
// switch names the sources it refuses, or refuses every source when it names none.
#include "porting/media/zaz_section_filter.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

void refuse(const TempRoot& root, const char* sources) {
    root.makeFolder("/sys/quolt/refuse");
    std::ofstream(root.at("/sys/quolt/refuse/ZAZ_FilterBankInit")) << sources;
}

}  // namespace

TEST(FilterBankRefusal, TheSwitchRefusesTheSourcesItNames) {
    TempRoot root;
    refuse(root, "8\n");
    EXPECT_EQ(nullptr, ZAZ_FilterBankInit(8));
    ZAZ_FilterBankHandle tuner = ZAZ_FilterBankInit(1);
    EXPECT_NE(nullptr, tuner);
    ZAZ_FilterBankReset(1);

    refuse(root, "");
    EXPECT_EQ(nullptr, ZAZ_FilterBankInit(0));
    EXPECT_EQ(nullptr, ZAZ_FilterBankInit(1));

    // Without the switch the banks are built again.
    std::remove(root.at("/sys/quolt/refuse/ZAZ_FilterBankInit").c_str());
    EXPECT_NE(nullptr, ZAZ_FilterBankInit(8));
    ZAZ_FilterBankReset(8);
}
