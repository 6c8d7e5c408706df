// The holder of the process-wide download engines: the host's calls reach an engine on their own
// threads (the control task's) while the DSM-CC engine's end destroys it, so a use taken before
// the destroy keeps the engine until the use ends; once the destroy has begun, no use finds it.
#include "update/HeldImage.h"

#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct Engine {
    explicit Engine(std::atomic<int>& deleted) : deleted(deleted) {}
    ~Engine() { deleted.fetch_add(1); }
    std::atomic<int>& deleted;
    int calls = 0;
};

TEST(EngineInstance, ADestroyWaitsForTheUsesTakenBeforeItAndThenDeletesTheEngineOnce) {
    std::atomic<int> deleted(0);
    EngineInstance<Engine> instance;
    EXPECT_FALSE(instance.use()) << "no engine before one is made";
    EngineInstance<Engine>::Use first = instance.useOrMake([&] { return new Engine(deleted); });
    ASSERT_TRUE(first);
    EngineInstance<Engine>::Use second = instance.use();
    ASSERT_EQ(first.get(), second.get());

    std::atomic<bool> destroyed(false);
    std::thread destroyer([&] {
        instance.destroy();
        destroyed = true;
    });
    // The destroy has begun once the engine is no longer handed out.
    ASSERT_TRUE(testsupport::waitFor([&] { return instance.get() == nullptr; }));
    EXPECT_FALSE(instance.use());
    EXPECT_EQ(0, deleted.load()) << "the engine stands while uses last";
    ++first->calls;
    { EngineInstance<Engine>::Use ended = std::move(first); }
    EXPECT_FALSE(first);
    EXPECT_EQ(0, deleted.load()) << "one use still lasts";
    ++second->calls;
    { EngineInstance<Engine>::Use ended = std::move(second); }
    destroyer.join();
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(1, deleted.load());

    // A new engine may be made after the destroy.
    EngineInstance<Engine>::Use again = instance.useOrMake([&] { return new Engine(deleted); });
    ASSERT_TRUE(again);
    EXPECT_EQ(0, again->calls);
    { EngineInstance<Engine>::Use ended = std::move(again); }
    instance.destroy();
    EXPECT_EQ(2, deleted.load());
}

TEST(EngineInstance, AnEngineThatCannotBeMadeGivesAnEmptyUseAndTheDestroyDoesNotWait) {
    EngineInstance<Engine> instance;
    EngineInstance<Engine>::Use none = instance.useOrMake([] { return static_cast<Engine*>(nullptr); });
    EXPECT_FALSE(none);
    instance.destroy();
    EXPECT_EQ(nullptr, instance.get());
}

}  // namespace
