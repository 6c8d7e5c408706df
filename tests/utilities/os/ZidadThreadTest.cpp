#include "utilities/os/zidad_os.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct ThreadFacts {
    std::atomic<bool> done{false};
    int nice = -100;
    size_t stackSize = 0;
    std::string osName;
};

void recordFacts(void* p) {
    ThreadFacts* facts = static_cast<ThreadFacts*>(p);
    pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    errno = 0;
    facts->nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstacksize(&attr, &facts->stackSize);
        pthread_attr_destroy(&attr);
    }
    std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::getline(comm, facts->osName);
    facts->done = true;
}

void doNothing(void*) {}

}  // namespace

TEST(ZidadOsThread, NamesArePassedToTheOperatingSystemAndKeptToThirtyNineCharacters) {
    const char* longName = "a_fifty_character_thread_name_that_is_too_long_xyz";
    ASSERT_EQ(50u, strlen(longName));
    ThreadFacts facts;
    ZIDAD_Thread thread = ZIDAD_ThreadCreate(recordFacts, &facts, 0, 2, longName);
    ASSERT_NE(nullptr, thread);
    ZIDAD_ThreadWaitForExit(thread);
    EXPECT_EQ(std::string(longName, 39), ZIDAD_ThreadGetName(thread));
    EXPECT_EQ(std::string(longName, 15), facts.osName);  // Linux keeps 15 characters
    ZIDAD_ThreadDelete(thread);

    ZIDAD_Thread unnamed = ZIDAD_ThreadCreate(doNothing, nullptr, 0, 2, nullptr);
    ASSERT_NE(nullptr, unnamed);
    EXPECT_STREQ("unnamed", ZIDAD_ThreadGetName(unnamed));
    ZIDAD_ThreadDelete(unnamed);
}

TEST(ZidadOsThread, PrioritiesMapToNiceValues) {
    const int expected[] = {19, 17, 15, 13, 11, 9, 0};
    for (int priority = 0; priority <= 6; ++priority) {
        EXPECT_EQ(expected[priority], ZIDAD_PriorityToNice(priority)) << priority;
    }
    EXPECT_EQ(0, ZIDAD_PriorityToNice(-1));

    // A thread applies its own nice value when it starts. Raising a priority needs privileges the
    // test may lack, so check the lowering ones, which any process may make.
    int processNice = getpriority(PRIO_PROCESS, 0);
    for (int priority = 0; priority <= 5; ++priority) {
        int nice = ZIDAD_PriorityToNice(priority);
        if (nice < processNice) continue;
        ThreadFacts facts;
        ZIDAD_Thread thread = ZIDAD_ThreadCreate(recordFacts, &facts, 0, priority, "prio");
        ASSERT_NE(nullptr, thread);
        ZIDAD_ThreadDelete(thread);
        EXPECT_EQ(nice, facts.nice) << "priority " << priority;
    }
}

// Under AddressSanitizer every stack is four times as large: its frames take that much more room
// (under ThreadSanitizer too, whose thread attributes do not tell it).
TEST(ZidadOsThread, SmallStacksAreRaisedToAQuarterMegabyte) {
#ifdef QUOLT_SANITIZE_THREAD
    GTEST_SKIP() << "ThreadSanitizer gives every thread a stack of its own choosing";
#endif
#ifdef __SANITIZE_ADDRESS__
    const size_t kStackScale = 4;
#else
    const size_t kStackScale = 1;
#endif
    struct Case {
        unsigned requested;
        size_t atLeast;
        size_t below;
    } cases[] = {{0, 0x40000, 0x48000}, {4096, 0x40000, 0x48000}, {0x80000, 0x80000, 0x88000}};
    for (const Case& c : cases) {
        ThreadFacts facts;
        ZIDAD_Thread thread = ZIDAD_ThreadCreate(recordFacts, &facts, c.requested, 3, "stack");
        ASSERT_NE(nullptr, thread);
        ZIDAD_ThreadDelete(thread);
        EXPECT_GE(facts.stackSize, c.atLeast * kStackScale) << c.requested;
        EXPECT_LT(facts.stackSize, c.below * kStackScale) << c.requested;
    }
}

TEST(ZidadOsThread, WaitForExitReturnsSoonAfterTheEntryFunctionReturns) {
    ZIDAD_Thread thread = ZIDAD_ThreadCreate([](void*) { ZIDAD_Sleep(50); }, nullptr, 0, 2, "sleeper");
    ASSERT_NE(nullptr, thread);
    EXPECT_FALSE(ZIDAD_ThreadHasFinished(thread));
    ZIDAD_ThreadWaitForExit(thread);
    EXPECT_TRUE(ZIDAD_ThreadHasFinished(thread));
    // Waiting again on a finished thread, and on null, returns at once.
    ZIDAD_ThreadWaitForExit(thread);
    ZIDAD_ThreadWaitForExit(nullptr);
    ZIDAD_ThreadDelete(thread);
    ZIDAD_ThreadDelete(nullptr);
}

TEST(ZidadTime, AdditionAndSubtractionWrapAround) {
    EXPECT_EQ(10u, ZIDAD_TimeSubtract(5, 0xFFFFFFFBu));
    EXPECT_EQ(1u, ZIDAD_TimeAdd(0xFFFFFFFFu, 2));
    ZIDAD_Time_t before = ZIDAD_Time();
    ZIDAD_Sleep(20);
    EXPECT_GE(ZIDAD_TimeSubtract(ZIDAD_Time(), before), 20u);
}

TEST(ZidadTime, TestOffsetShiftsTheClock) {
    ZIDAD_Time_t before = ZIDAD_Time();
    ZIDAD_TimeSetTestOffset(0x80000000u);
    ZIDAD_Time_t shifted = ZIDAD_Time();
    ZIDAD_TimeSetTestOffset(0);
    EXPECT_GE(ZIDAD_TimeSubtract(shifted, before), 0x80000000u);
    EXPECT_LT(ZIDAD_TimeSubtract(shifted, before), 0x80000000u + 1000u);
}

// The recent clock is the same clock as of the last tick: never ahead of a reading taken after
// it, never behind one taken before it by more than a tick, and shifted by the test offset too.
TEST(ZidadTime, RecentClockFollowsTheClock) {
    for (uint32_t offset : {0u, 0xFFFFFF00u}) {
        ZIDAD_TimeSetTestOffset(offset);
        for (int i = 0; i < 1000; ++i) {
            ZIDAD_Time_t before = ZIDAD_Time();
            ZIDAD_Time_t recent = ZIDAD_TimeRecent();
            ZIDAD_Time_t after = ZIDAD_Time();
            // Within [before - 1000, after], measured from the window's start across the wrap.
            EXPECT_LE(ZIDAD_TimeSubtract(recent, before - 1000u), ZIDAD_TimeSubtract(after, before - 1000u)) << offset;
        }
    }
    ZIDAD_TimeSetTestOffset(0);
}

TEST(ZidadOsSemaphore, CountsUnitsAndTimesOut) {
    ZIDAD_Semaphore semaphore = ZIDAD_SemaphoreCreate(2);
    ASSERT_NE(nullptr, semaphore);
    EXPECT_EQ(0, ZIDAD_SemaphoreWait(semaphore));
    EXPECT_TRUE(ZIDAD_SemaphoreWaitTimeout(semaphore, 0));
    // Count now 0: a zero time-out does not block, a short one waits about that long.
    EXPECT_FALSE(ZIDAD_SemaphoreWaitTimeout(semaphore, 0));
    ZIDAD_Time_t start = ZIDAD_Time();
    EXPECT_FALSE(ZIDAD_SemaphoreWaitTimeout(semaphore, 999));
    EXPECT_GE(ZIDAD_TimeSubtract(ZIDAD_Time(), start), 990u);

    ZIDAD_Thread signaller = ZIDAD_ThreadCreate(
        [](void* s) {
            ZIDAD_Sleep(30);
            ZIDAD_SemaphoreSignal(static_cast<ZIDAD_Semaphore>(s));
        },
        semaphore, 0, 2, "signaller");
    EXPECT_TRUE(ZIDAD_SemaphoreWaitTimeout(semaphore, 5000));
    ZIDAD_ThreadDelete(signaller);
    ZIDAD_SemaphoreDestroy(semaphore);
    ZIDAD_SemaphoreDestroy(nullptr);
}

TEST(ZidadMutex, RecursiveMutexMayBeLockedAgainByItsOwner) {
    ZIDAD_Mutex recursive = ZIDAD_MutexCreateRecursive();
    ASSERT_NE(nullptr, recursive);
    ZIDAD_MutexLock(recursive);
    ZIDAD_MutexLock(recursive);
    EXPECT_EQ(0, ZIDAD_MutexUnlock(recursive));
    EXPECT_EQ(0, ZIDAD_MutexUnlock(recursive));
    ZIDAD_MutexDestroy(recursive);

    ZIDAD_Mutex plain = ZIDAD_MutexCreate();
    ASSERT_NE(nullptr, plain);
    ZIDAD_MutexLock(plain);
    EXPECT_EQ(0, ZIDAD_MutexUnlock(plain));
    ZIDAD_MutexDestroy(plain);
    ZIDAD_MutexDestroy(nullptr);
}
