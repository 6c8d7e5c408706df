// The object registry of a group: insertion, lookup, removal, free numbers, registry references
// and engine references, with the chains' bound.
#include "mheg/engine/RegistryTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace registrytabletest {

// Checks a hash table that files object numbers in 503 chains by remainder, and the references
// packed from it. A registry reference is chain * 64 + position in the chain, so it names a place,
// not an object, and can change when an earlier entry goes. Engine references put the group's
// number above bit 16 and resolve through the same table. The fixture gives each of its tests a
// freshly initialised table; the group number test needs none.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { llhinit(&table); }
    void TearDown() override { llterminate(&table); }
    // Made-up addresses, compared here but never dereferenced; the 0x1000 keeps object(0) from
    // being null.
    Root* object(int n) { return reinterpret_cast<Root*>(static_cast<uintptr_t>(0x1000 + n)); }

    RegistryTable table;
};

TEST_F(Registry, InsertLookupAndRemove) {
    EXPECT_TRUE(llhinsert(&table, 5, object(5)));
    EXPECT_FALSE(llhinsert(&table, 5, object(6)));  // the first stays
    EXPECT_EQ(object(5), llhlookup(&table, 5)->object);
    EXPECT_FALSE(llhinsert(&table, -1, object(1)));
    EXPECT_EQ(nullptr, llhlookup(&table, -1));
    EXPECT_EQ(nullptr, llhlookup(&table, 6));
    EXPECT_TRUE(llhinsert(&table, 5 + 503, object(508)));  // same chain, after 5
    EXPECT_EQ(5 * 64 + 1, llhMakeRef(&table, 508));
    EXPECT_TRUE(llhremove(&table, 5));
    EXPECT_FALSE(llhremove(&table, 5));
    // With 5 gone, 508 moves up from position 1 to 0, so its reference drops from 321 to 320: a
    // reference kept across a removal may name another object or none.
    EXPECT_EQ(5 * 64, llhMakeRef(&table, 508));
    EXPECT_EQ(object(508), llhRefToEntry(&table, 5 * 64)->object);
}

TEST_F(Registry, FreeNumbersAndReferences) {
    EXPECT_EQ(888, llhFreeEntry(&table));
    llhinsert(&table, 888, object(888));
    llhinsert(&table, 889, object(889));
    EXPECT_EQ(890, llhFreeEntry(&table));
    struct Case {
        int number;
        int reference;
    };
    llhinsert(&table, 1, object(1));
    // 888 falls in chain 385, giving 24640. Absent and negative numbers both give 32192, which is
    // 503 * 64, one past the last chain.
    for (const Case& c : {Case{1, 64}, Case{888, (888 % 503) * 64}, Case{2, 32192}, Case{-4, 32192}}) {
        EXPECT_EQ(c.reference, llhMakeRef(&table, c.number)) << c.number;
    }
    EXPECT_EQ(nullptr, llhRefToEntry(&table, 64 + 1));  // past the end of chain 1
    EXPECT_EQ(nullptr, llhRefToEntry(&table, 32192));   // slot 503: no such slot
    EXPECT_EQ(nullptr, llhRefToEntry(&table, 1023 * 64));
    EXPECT_EQ(object(1), llhRefToEntry(&table, 64)->object);
}

TEST_F(Registry, AChainHoldsAtMost63Objects) {
    // The numbers 7, 510, 1013 and so on all leave remainder 7, so they fill a single chain.
    for (int i = 0; i < RegistryTable::kChainLimit; ++i) ASSERT_TRUE(llhinsert(&table, 7 + 503 * i, object(i))) << i;
    EXPECT_FALSE(llhinsert(&table, 7 + 503 * RegistryTable::kChainLimit, object(99)));
    EXPECT_EQ(7 * 64 + 62, llhMakeRef(&table, 7 + 503 * 62));
}

TEST_F(Registry, EngineReferencesNameTheGroupAndItsObjects) {
    llhinsert(&table, 503, object(503));  // heads chain 0: registry reference 0
    llhinsert(&table, 12, object(12));
    unsigned group = 77;
    EXPECT_EQ(77u << 16, mhegGroupEngineRef(group));
    // The registry reference here is 0, so merely adding it to the shifted group would give the
    // group's own reference.
    unsigned head = mhegObjectEngineRef(group, &table, 503);
    EXPECT_NE(mhegGroupEngineRef(group), head) << "an object never reads as its group";
    EXPECT_EQ(group, mhegEngineRefGroup(head));
    EXPECT_EQ(object(503), mhegEngineRefEntry(&table, head)->object);
    EXPECT_EQ(object(12), mhegEngineRefEntry(&table, mhegObjectEngineRef(group, &table, 12))->object);
    EXPECT_EQ(nullptr, mhegEngineRefEntry(&table, mhegGroupEngineRef(group)));
    EXPECT_EQ(mhegGroupEngineRef(group), mhegObjectEngineRef(group, &table, 13));  // absent: the group
}

TEST(GroupNumbers, RunFrom1To8191AndRoundAgain) {
    // The count may already have advanced in this process, so any starting number is accepted.
    unsigned first = nextMhegGroupNumber();
    unsigned previous = first;
    for (int i = 1; i < 8191; ++i) {
        unsigned number = nextMhegGroupNumber();
        // After 8191 comes 1, never 0.
        EXPECT_EQ(previous == 8191 ? 1u : previous + 1, number);
        EXPECT_GE(number, 1u);
        EXPECT_LE(number, 8191u);
        previous = number;
    }
    EXPECT_EQ(first, nextMhegGroupNumber()) << "8191 numbers later the first comes again";
}

}  // namespace registrytabletest
