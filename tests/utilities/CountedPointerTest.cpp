#include "utilities/CountedPointer.h"
#include "utilities/CountedPointerHelper.h"
#include "utilities/CountedPointerOfquolt_String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// An object that counts its destructions.
struct Tracked {
    static std::atomic<int> destroyed;
    explicit Tracked(int v) : value(v) {}
    ~Tracked() { ++destroyed; }
    int value;
};
std::atomic<int> Tracked::destroyed{0};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfTracked, Tracked);

class CountedPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CountedPointerHelper::initialise();
        Tracked::destroyed = 0;
    }
};

TEST_F(CountedPointerTest, ANullRawPointerStillGetsACountOfOne) {
    CountedPointerOfTracked p(nullptr);
    EXPECT_EQ(1, p.count());
    EXPECT_TRUE(p.isNull());
    CountedPointerOfTracked copy(p);
    EXPECT_EQ(2, p.count());
    // Destroying both frees the count alone (leak-checked in the sanitizer build).
}

TEST_F(CountedPointerTest, AnEmptyPointerHasNoCount) {
    CountedPointerOfTracked empty;
    EXPECT_EQ(0, empty.count());
    CountedPointerOfTracked copy(empty);
    EXPECT_EQ(0, copy.count());
    EXPECT_TRUE(copy.isNull());
}

TEST_F(CountedPointerTest, TheObjectIsFreedOnceAfterTheLastOfThreeHoldersInAnyOrder) {
    std::vector<int> order = {0, 1, 2};
    do {
        Tracked::destroyed = 0;
        CountedPointerOfTracked* holders[3];
        holders[0] = new CountedPointerOfTracked(new Tracked(7));
        holders[1] = new CountedPointerOfTracked(*holders[0]);
        holders[2] = new CountedPointerOfTracked(*holders[1]);
        EXPECT_EQ(3, holders[order[0]]->count());
        EXPECT_EQ(7, (*holders[2])->value);
        delete holders[order[0]];
        delete holders[order[1]];
        EXPECT_EQ(0, Tracked::destroyed);
        EXPECT_EQ(1, holders[order[2]]->count());
        delete holders[order[2]];
        EXPECT_EQ(1, Tracked::destroyed);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(CountedPointerTest, AssignmentMovesTheShareAndSelfAssignmentChangesNothing) {
    CountedPointerOfTracked a(new Tracked(1));
    CountedPointerOfTracked b(new Tracked(2));
    CountedPointerOfTracked& alias = a;
    a = alias;
    EXPECT_EQ(1, a.count());
    EXPECT_EQ(1, a->value);

    CountedPointerOfTracked c(a);
    c = b;  // c leaves a's object
    EXPECT_EQ(1, a.count());
    EXPECT_EQ(2, b.count());
    EXPECT_EQ(c, b);
    EXPECT_NE(c, a);
    a = b;  // the last holder of the first object lets it go
    EXPECT_EQ(1, Tracked::destroyed);
    EXPECT_EQ(3, b.count());
    a.reset();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(2, b.count());
}

TEST_F(CountedPointerTest, ByteStringsAreSharedByTheirNamedCountedPointer) {
    CountedPointerOfquolt_String icon(new quolt::String("PNG data"));
    CountedPointerOfquolt_String kept = icon;
    kept->append("!");
    EXPECT_TRUE(*icon == "PNG data!");
    EXPECT_EQ(2, icon.count());
}

// Eight threads copy and drop counted pointers to one object 100,000 times each; the counts
// must come out exact: nothing freed early, nothing leaked, the object freed once.
TEST_F(CountedPointerTest, CountsSurviveEightThreadsCopyingAndDropping) {
    const int threads = 8;
    const int rounds = 100000;
    CountedPointerOfTracked shared(new Tracked(42));
    std::atomic<bool> wrongValue{false};
    {
        std::vector<std::thread> workers;
        std::vector<CountedPointerOfTracked> own(threads, shared);
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                CountedPointerOfTracked mine(own[t]);
                CountedPointerOfTracked other;
                for (int i = 0; i < rounds; ++i) {
                    CountedPointerOfTracked copy(mine);
                    if (copy->value != 42) wrongValue = true;
                    if (i % 2 == 0) {
                        other = copy;
                    } else {
                        other.reset();
                    }
                }
            });
        }
        for (std::thread& w : workers) w.join();
        EXPECT_EQ(threads + 1, shared.count());
    }
    EXPECT_FALSE(wrongValue);
    EXPECT_EQ(1, shared.count());
    EXPECT_EQ(0, Tracked::destroyed);
    shared.reset();
    EXPECT_EQ(1, Tracked::destroyed);
}

// The same, with the last holder on whichever thread finishes last.
TEST_F(CountedPointerTest, TheLastHolderOnAnyThreadFreesTheObjectOnce) {
    const int threads = 8;
    const int rounds = 100000;
    std::vector<std::thread> workers;
    {
        CountedPointerOfTracked origin(new Tracked(5));
        for (int t = 0; t < threads; ++t) {
            CountedPointerOfTracked handed(origin);
            workers.emplace_back([handed] {
                CountedPointerOfTracked mine(handed);
                for (int i = 0; i < rounds; ++i) {
                    CountedPointerOfTracked copy(mine);
                    mine = copy;
                }
            });
        }
    }
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(1, Tracked::destroyed);
}

TEST_F(CountedPointerTest, AllCountsShareTheOneGlobalLock) {
    CountedPointerOfTracked p(new Tracked(3));
    std::atomic<bool> copied{false};
    CountedPointerHelper::lock();
    std::thread other([&] {
        CountedPointerOfTracked copy(p);
        copied = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(copied) << "a count changed while the shared lock was held";
    CountedPointerHelper::unlock();
    other.join();
    EXPECT_TRUE(copied);
    EXPECT_EQ(1, p.count());
}

// The exchange of two holders (how the UI bridge replaces a stored target handle) waits for the
// shared lock and changes no count.
TEST_F(CountedPointerTest, SwapExchangesTheHoldersUnderTheGlobalLockWithoutChangingCounts) {
    CountedPointerOfTracked a(new Tracked(1));
    CountedPointerOfTracked b(new Tracked(2));
    CountedPointerOfTracked alsoB(b);
    std::atomic<bool> swapped{false};
    CountedPointerHelper::lock();
    std::thread other([&] {
        a.swap(b);
        swapped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(swapped) << "the exchange ran while the shared lock was held";
    CountedPointerHelper::unlock();
    other.join();
    ASSERT_TRUE(swapped);
    EXPECT_EQ(2, a->value);
    EXPECT_EQ(1, b->value);
    EXPECT_EQ(2, a.count()) << "a now shares alsoB's object";
    EXPECT_EQ(1, b.count());
    CountedPointerOfTracked empty;
    b.swap(empty);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(1, empty->value);
    EXPECT_EQ(0, Tracked::destroyed);
}

TEST_F(CountedPointerTest, ALockMissingAtTheFirstCopyIsCreatedThen) {
    CountedPointerHelper::terminate();
    CountedPointerHelper::terminate();  // a second terminate is harmless
    {
        CountedPointerOfTracked p(new Tracked(9));
        CountedPointerOfTracked copy(p);
        EXPECT_EQ(2, p.count());
    }
    EXPECT_EQ(1, Tracked::destroyed);
    CountedPointerHelper::initialise();
    CountedPointerHelper::initialise();
    CountedPointerHelper::terminate();
}

}  // namespace
