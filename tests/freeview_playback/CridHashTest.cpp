#include "freeview_playback/CridHash.h"

#include <gtest/gtest.h>

TEST(CridHash, EmptyTextIsTheSeedMagnitude) {
    EXPECT_EQ(0, cridHash("", 0));
    EXPECT_EQ(12345, cridHash("", -12345));
}
