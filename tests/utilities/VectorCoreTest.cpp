/*
 * Checks a growable array by what it does to its elements: how capacity grows, which copies and
 * destructions happen in which order, and which position an insert or erase returns. Probe
 * elements report to a static log and a static live count, so the fixture resets both before a
 * test and demands a live count of zero afterwards. A test usually fills an array, which also
 * empties the log, performs one operation and compares the log with the exact expected sequence.
 * Further tests use arrays of plain values, of strings and the untyped core directly.
 */
#include "utilities/BasicArrays.h"
#include "utilities/TypedArray.h"
#include "utilities/VectorCore.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace vectorcoretest {

namespace {

// An element that logs every copy-construction and destruction the core asks of it.
struct Probe {
    // Entries are a letter and the id: "c3" for a copy construction of probe 3, "a3" for an
    // assignment and "d3" for a destruction.
    static std::vector<std::string> log;
    static int live;

    // Counts the new object but logs nothing, so a temporary such as Probe(4) pushed into an array
    // shows up as "c4" for the stored copy and "d4" for the temporary.
    explicit Probe(int id_) : id(id_) { ++live; }
    Probe(const Probe& other) : id(other.id) {
        ++live;
        log.push_back("c" + std::to_string(id));
    }
    Probe& operator=(const Probe& other) {
        id = other.id;
        log.push_back("a" + std::to_string(id));
        return *this;
    }
    ~Probe() {
        --live;
        log.push_back("d" + std::to_string(id));
    }
    int id;
};

std::vector<std::string> Probe::log;
int Probe::live = 0;

QUOLT_DECLARE_ARRAY(ArrayOfProbe, Probe);

class VectorCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::log.clear();
        Probe::live = 0;
    }
    // Runs after the test body has returned, when its local arrays and probes are already
    // destroyed, so a count above zero is a missed destruction and one below zero a surplus one.
    void TearDown() override { EXPECT_EQ(0, Probe::live) << "elements leaked or destroyed twice"; }

    // Fills an array with probes 0 .. n-1 and forgets the log of doing so.
    static void fill(ArrayOfProbe& a, int n) {
        for (int i = 0; i < n; ++i) a.push_back(Probe(i));
        // Without this the pushes' own copies, relocations and temporaries would mix with what the
        // test measures. The array keeps its doubled capacity: 2 for two probes, 4 for three, 8
        // for five.
        Probe::log.clear();
    }
    static std::vector<int> ids(const ArrayOfProbe& a) {
        std::vector<int> out;
        for (const Probe& p : a) out.push_back(p.id);
        return out;
    }
    static int countOf(char kind) {
        int n = 0;
        for (const std::string& e : Probe::log) n += e[0] == kind ? 1 : 0;
        return n;
    }
};

typedef std::vector<std::string> Log;

TEST_F(VectorCoreTest, PushingDoublesTheCapacityFromOneAndRelocatesByOneCopyAndOneDestroy) {
    ArrayOfProbe a;
    EXPECT_EQ(0u, a.capacity());
    EXPECT_EQ(nullptr, a.begin());
    std::vector<unsigned> capacities;
    for (int i = 0; i < 9; ++i) {
        a.push_back(Probe(i));
        capacities.push_back(a.capacity());
    }
    EXPECT_EQ((std::vector<unsigned>{1, 2, 4, 4, 8, 8, 8, 8, 16}), capacities);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}), ids(a));
    // 9 pushes, each one copy of the pushed value plus the temporary's destruction; growths
    // 1->2, 2->4, 4->8 and 8->16 relocate 1 + 2 + 4 + 8 elements by one copy and one destroy each.
    EXPECT_EQ(9 + 15, countOf('c'));
    EXPECT_EQ(9 + 15, countOf('d'));
    // Relocation and insertion build elements in raw slots by copy construction; an assignment
    // here would mean writing over an element that already exists.
    EXPECT_EQ(0, countOf('a'));
    EXPECT_EQ(9, Probe::live);
}

TEST_F(VectorCoreTest, GrowthCopiesEachElementIntoItsNewSlotThenDestroysTheOldOneInOrder) {
    ArrayOfProbe a;
    fill(a, 2);
    // A named value outlives the push, so no "d7" from a temporary ends up in the log.
    Probe v(7);
    Probe::log.clear();
    a.push_back(v);
    // The array is full at two of two, so this push grows it to 4. Copy and destroy alternate per
    // element; copying all before destroying any would give c0, c1, d0, d1 instead.
    EXPECT_EQ((Log{"c0", "d0", "c1", "d1", "c7"}), Probe::log);
}

TEST_F(VectorCoreTest, ReserveAllocatesExactlyAndOnlyWhenAskedForMore) {
    ArrayOfProbe a;
    fill(a, 5);
    ASSERT_EQ(8u, a.capacity());
    const Probe* storage = a.begin();
    // Requests below or equal to the present capacity of 8 must leave the storage where it is, so
    // pointers into the array stay valid.
    a.reserve(3);
    a.reserve(8);
    EXPECT_EQ(8u, a.capacity());
    EXPECT_EQ(storage, a.begin());
    EXPECT_TRUE(Probe::log.empty());
    // One more than the capacity gives exactly 9 slots, not the 16 that doubling would, and
    // relocates the five elements by one copy and one destroy each.
    a.reserve(9);
    EXPECT_EQ(9u, a.capacity());
    EXPECT_EQ(5, countOf('c'));
    EXPECT_EQ(5, countOf('d'));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), ids(a));
}

TEST_F(VectorCoreTest, ResizeDestroysTheTailInOrderAndGrowsWithCopiesWithoutReallocating) {
    ArrayOfProbe a;
    fill(a, 5);
    const Probe* storage = a.begin();
    Probe v(9);
    Probe::log.clear();
    // Shrinking ignores the fill value and keeps all 8 slots, which lets the next resize to 7 add
    // its five copies in place.
    a.resize(2, v);
    EXPECT_EQ((Log{"d2", "d3", "d4"}), Probe::log);
    EXPECT_EQ(2u, a.size());
    EXPECT_EQ(8u, a.capacity());

    Probe::log.clear();
    a.resize(7, v);
    EXPECT_EQ((Log{"c9", "c9", "c9", "c9", "c9"}), Probe::log);
    EXPECT_EQ(storage, a.begin());
    EXPECT_EQ((std::vector<int>{0, 1, 9, 9, 9, 9, 9}), ids(a));

    Probe::log.clear();
    a.resize(11, v);  // beyond the capacity: exactly 11 slots
    EXPECT_EQ(11u, a.capacity());
    // Seven existing elements are relocated and four new slots are filled from v, which makes 11
    // copies but only 7 destructions.
    EXPECT_EQ(7 + 4, countOf('c'));
    EXPECT_EQ(7, countOf('d'));
}

TEST_F(VectorCoreTest, EraseDestroysTheRangeInOrderAndMovesTheTailWithoutCopies) {
    ArrayOfProbe a;
    fill(a, 5);
    Probe* first = a.begin();
    // An empty range is legal: it returns the given position and touches no element.
    EXPECT_EQ(first, a.erase(first, first));
    EXPECT_EQ(5u, a.size());
    EXPECT_TRUE(Probe::log.empty());

    Probe* at = a.erase(a.begin() + 1, a.begin() + 3);
    EXPECT_EQ(a.begin() + 1, at);
    // Probes 3 and 4 slide from slots 3 and 4 to slots 1 and 2 without a log entry. They are
    // neither copied nor destroyed, so element types must tolerate having their bytes moved.
    EXPECT_EQ((Log{"d1", "d2"}), Probe::log);
    EXPECT_EQ((std::vector<int>{0, 3, 4}), ids(a));

    Probe::log.clear();
    a.erase(a.begin());
    EXPECT_EQ((Log{"d0"}), Probe::log);
    EXPECT_EQ((std::vector<int>{3, 4}), ids(a));

    const Probe* storage = a.begin();
    // Erasing everything empties the array but keeps its storage, unlike clear(), which gives the
    // storage back.
    a.erase(a.begin(), a.end());
    EXPECT_EQ(0u, a.size());
    EXPECT_EQ(8u, a.capacity());
    EXPECT_EQ(storage, a.begin());
}

TEST_F(VectorCoreTest, PopBackRemovesTheLastAndDoesNothingWhenEmpty) {
    ArrayOfProbe a;
    a.pop_back();
    EXPECT_TRUE(Probe::log.empty());
    fill(a, 2);
    a.pop_back();
    EXPECT_EQ((Log{"d1"}), Probe::log);
    // The first of these two calls removes probe 0 and the second meets an empty array. A size
    // that wrapped below zero would show in the check that follows.
    a.pop_back();
    a.pop_back();
    EXPECT_EQ(0u, a.size());
    EXPECT_EQ(2u, a.capacity());
}

TEST_F(VectorCoreTest, InsertPlacesCopiesAndReturnsTheDocumentedPositions) {
    ArrayOfProbe a;
    fill(a, 3);  // capacity 4
    Probe v(7);
    Probe::log.clear();

    // At the end: like push_back, no growth needed.
    Probe* p = a.insert(a.end(), v);
    EXPECT_EQ(a.begin() + 3, p);
    EXPECT_EQ((Log{"c7"}), Probe::log);

    // No elements: null and nothing changes.
    Probe::log.clear();
    EXPECT_EQ(nullptr, a.insert(a.begin(), 0u, v));
    EXPECT_EQ(4u, a.size());
    EXPECT_TRUE(Probe::log.empty());

    // In the middle of a full array: grows to 8, the tail moves by bytes, one copy of v.
    p = a.insert(a.begin() + 1, Probe(5));
    EXPECT_EQ(8u, a.capacity());
    EXPECT_EQ(a.begin() + 1, p);
    EXPECT_EQ((std::vector<int>{0, 5, 1, 2, 7}), ids(a));

    // n copies: the position returned is where the last one went in.
    p = a.insert(a.begin() + 2, 2u, Probe(6));
    // The two sixes occupy slots 2 and 3, and the result is slot 2, the position asked for. The
    // range insert further down returns the slot of its last element instead, so callers cannot
    // treat the two results alike.
    EXPECT_EQ(a.begin() + 2, p);
    EXPECT_EQ((std::vector<int>{0, 5, 6, 6, 1, 2, 7}), ids(a));

    // A range: in order, returning the last inserted.
    ArrayOfProbe b;
    fill(b, 3);
    // Seven elements plus three exceed the capacity of 8. Reserving first, and clearing the log
    // after it, keeps the relocation out of the expected sequence.
    a.reserve(16);
    Probe::log.clear();
    p = a.insert(a.begin() + 1, b.begin(), b.end());
    EXPECT_EQ(a.begin() + 3, p);
    EXPECT_EQ((Log{"c0", "c1", "c2"}), Probe::log);
    EXPECT_EQ((std::vector<int>{0, 0, 1, 2, 5, 6, 6, 1, 2, 7}), ids(a));
}

TEST_F(VectorCoreTest, RangeInsertIntoAFullArrayGrowsByDoublingAndKeepsOrder) {
    ArrayOfInt a;
    const int head[] = {1, 2};
    a.assign(head, head + 2);
    const int more[] = {10, 11, 12};
    int* last = a.insert(a.begin() + 1, more, more + 3);
    EXPECT_EQ(a.begin() + 3, last);
    // Five elements are needed in an array of capacity 2, so doubling goes through 4 to 8, where
    // an exact fit would give 5.
    EXPECT_EQ(8u, a.capacity());
    EXPECT_EQ((std::vector<int>{1, 10, 11, 12, 2}), std::vector<int>(a.begin(), a.end()));
    EXPECT_EQ(nullptr, a.insert(a.begin(), more, more));
}

TEST_F(VectorCoreTest, ACopyHasTheSourcesCapacityAndConstructsEachElementOnce) {
    ArrayOfProbe a;
    fill(a, 3);
    // Raises the capacity above the 4 that three pushes give, so a copy that merely pushed the
    // elements again would be told apart from one that takes over the source's capacity.
    a.reserve(8);
    Probe::log.clear();
    ArrayOfProbe b(a);
    EXPECT_EQ(8u, b.capacity());
    EXPECT_EQ(3u, b.size());
    EXPECT_EQ((Log{"c0", "c1", "c2"}), Probe::log);
    EXPECT_NE(a.begin(), b.begin());

    // Assignment: the old elements go, the copies come, each once.
    ArrayOfProbe c;
    fill(c, 2);
    c = a;
    EXPECT_EQ(3, countOf('c'));
    EXPECT_EQ(2, countOf('d'));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), ids(c));
    EXPECT_EQ(8u, c.capacity());

    Probe::log.clear();
    // Self-assignment has to be recognised before the old elements are destroyed, since they are
    // also the source.
    c = c;
    EXPECT_TRUE(Probe::log.empty());

    ArrayOfProbe empty;
    ArrayOfProbe copyOfEmpty(empty);
    EXPECT_EQ(0u, copyOfEmpty.capacity());
    EXPECT_EQ(nullptr, copyOfEmpty.begin());
}

TEST_F(VectorCoreTest, ClearReleasesTheStorageAndTheNextPushStartsAtCapacityOne) {
    ArrayOfProbe a;
    fill(a, 5);
    a.clear();
    EXPECT_EQ((Log{"d0", "d1", "d2", "d3", "d4"}), Probe::log);
    EXPECT_EQ(0u, a.size());
    EXPECT_EQ(0u, a.capacity());
    EXPECT_EQ(nullptr, a.begin());
    a.push_back(Probe(1));
    EXPECT_EQ(1u, a.capacity());
}

TEST_F(VectorCoreTest, AssignReservesExactlyForCopiesAndDoublesForRanges) {
    ArrayOfInt a;
    a.assign(5, 3);
    EXPECT_EQ(5u, a.capacity());
    EXPECT_EQ((std::vector<int>{3, 3, 3, 3, 3}), std::vector<int>(a.begin(), a.end()));
    const int values[] = {1, 2, 3, 4, 5};
    // The capacity goes from 5 to 8 although five slots would have sufficed: the range is added
    // from an empty start, through 1, 2 and 4 to 8.
    a.assign(values, values + 5);
    EXPECT_EQ(8u, a.capacity());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), std::vector<int>(a.begin(), a.end()));
    // An empty range leaves no storage behind, the same state as after clear().
    a.assign(values, values);
    EXPECT_EQ(0u, a.size());
    EXPECT_EQ(0u, a.capacity());
}

TEST_F(VectorCoreTest, SwapExchangesContentsAndCapacity) {
    // Constructing from a count reserves exactly 3 slots, a capacity that pushing cannot reach, so
    // it identifies the storage after the swap.
    ArrayOfInt a(3u, 1);
    ArrayOfInt b;
    b.push_back(9);
    a.swap(b);
    EXPECT_EQ(1u, a.size());
    EXPECT_EQ(9, a[0]);
    EXPECT_EQ(3u, b.capacity());
}

// Adding an element of the array to itself must copy it before the storage is replaced or
// shifted (the byte strings free their text on destruction, so a stale read shows under ASan
// and as a wrong value here).
TEST_F(VectorCoreTest, ValuesTakenFromTheSameArrayAreCopiedBeforeTheArrayChanges) {
    ArrayOfquolt_String a;
    a.push_back("alpha");
    a.push_back("beta");
    // Being full guarantees that the next push replaces the storage its own argument refers to.
    ASSERT_EQ(a.size(), a.capacity());
    a.push_back(a[0]);
    // The array is now alpha, beta, alpha. Inserting its last element at the front gives alpha,
    // alpha, beta, alpha, and the shift moves the very slot the argument refers to.
    a.insert(a.begin(), a.back());
    a.insert(a.begin() + 1, 2u, a[2]);
    ASSERT_EQ(6u, a.size());
    const char* expected[] = {"alpha", "beta", "beta", "alpha", "beta", "alpha"};
    for (unsigned i = 0; i < a.size(); ++i) EXPECT_STREQ(expected[i], a[i].charArray()) << i;

    // The source range, the two betas in slots 1 and 2, lies in the part that shifts, so its
    // values have to be taken first. The result starts beta, beta, alpha, which makes a[2] an
    // alpha for the resize below.
    a.insert(a.begin(), a.begin() + 1, a.begin() + 3);
    EXPECT_STREQ("beta", a[0].charArray());
    EXPECT_STREQ("beta", a[1].charArray());
    EXPECT_EQ(8u, a.size());

    a.resize(20, a[2]);
    EXPECT_STREQ("alpha", a[19].charArray());
    a.assign(3, a[1]);
    EXPECT_EQ(3u, a.size());
    EXPECT_STREQ("beta", a[2].charArray());
    a.assign(a.begin() + 1, a.end());
    EXPECT_EQ(2u, a.size());
    EXPECT_STREQ("beta", a[0].charArray());
}

TEST(TypedArray, NamedArraysAreDistinctClassesOverOneCore) {
    static_assert(!std::is_same<ArrayOfInt, VectorOfint>::value, "each name is its own class");
    static_assert(std::is_base_of<quolt::TypedArray<int>, ArrayOfInt>::value, "typed face over the core");

    VectorOfint v;
    for (int i = 0; i < 100; ++i) v.push_back(i * i);
    EXPECT_EQ(100u, v.size());
    // Doubling from 1 passes 64 and stops at 128 for a hundred pushes.
    EXPECT_EQ(128u, v.capacity());
    EXPECT_EQ(81, v[9]);
    EXPECT_EQ(9801, v.back());
    EXPECT_EQ(9u, v.idx(&v[9]));
    int sum = 0;
    for (int x : v) sum += x;
    EXPECT_EQ(328350, sum);

    ArrayOfUnsigned u(4u, 7u);
    u.erase(u.begin() + 1);
    EXPECT_EQ(3u, u.size());
    // Without a fill value the three added elements are zero, not copies of the earlier sevens.
    u.resize(6);
    EXPECT_EQ(0u, u[5]);

    ArrayOfVoidPtr ptrs;
    ptrs.push_back(&sum);
    EXPECT_EQ(&sum, ptrs.front());
}

TEST(VectorCore, TheTraitsAreCarriedWithCopies) {
    VectorCore::Traits traits = ArrayOfInt::traits();
    EXPECT_EQ(sizeof(int), traits.elementSize);
    VectorCore a(traits);
    int seven = 7;
    a.push_back(&seven);
    VectorCore::Traits other = quolt::TypedArray<double>::traits();
    VectorCore b(other);
    // b starts with the traits of double. The assignment must replace them together with the
    // storage, or b would step through and copy int elements as if they were doubles.
    b = a;
    EXPECT_EQ(sizeof(int), b.traits().elementSize);
    EXPECT_EQ(traits.assign, b.traits().assign);
    EXPECT_EQ(7, *static_cast<int*>(b.at(0)));
    EXPECT_EQ(b.end(), b.addressOf(b.begin(), 1));
}

}  // namespace

}  // namespace vectorcoretest
