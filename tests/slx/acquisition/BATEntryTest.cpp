/*
 * Checks the start values of an entry, then that its copies in an array refer to one table, which
 * outlives the array as long as the original entry holds it.
 */
#include "slx/acquisition/BATEntry.h"

#include <gtest/gtest.h>

TEST(BATEntry, ANewEntryHasNoTableAndIsNotValidating) {
    BATEntry entry;
    EXPECT_EQ(nullptr, entry.bat.get());
    EXPECT_FALSE(entry.validating);
}

TEST(BATEntry, CopiesInAnArrayShareTheTable) {
    BATEntry entry;
    entry.bat = CountedPointerOfBAT(new BAT(0x11, 0x1234));
    entry.validating = true;
    entry.address = TransportStreamAddress(11778000u, false, 27500u, 1, CODE_RATE_UNKNOWN, MODULATION_QPSK, NETWORK_SATELLITE);
    ArrayOfBATEntry entries;
    entries.push_back(entry);
    entries.push_back(entry);
    ASSERT_EQ(2u, entries.size());
    // Comparing the addresses shows that push_back copied the reference and not the table.
    EXPECT_EQ(entry.bat.get(), entries[1].bat.get());
    EXPECT_EQ(0x1234u, entries[0].bat->bouquetId());
    EXPECT_TRUE(entries[1].validating);
    EXPECT_TRUE(entries[1].address == entry.address);
    entries.clear();
    EXPECT_EQ(0x1234u, entry.bat->bouquetId());  // the entry's own reference keeps the table
}
