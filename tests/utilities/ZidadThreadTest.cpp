/*
 * Tests a thread wrapper that runs a function or a target object, and a task base class with
 * cooperative termination. The code under test runs on another thread, so it leaves its findings
 * in a record or in task members that the test reads after the thread has ended or after an atomic
 * tells that they are written. Whatever the thread uses must outlive it.
 */
#include "utilities/QuoltTask.h"
#include "utilities/ZidadThread.h"

#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using testsupport::Gate;

namespace {

// thread and name are plain fields, so a test reads them only after the thread has finished. The
// atomic fields may be polled while it runs.
struct EntryRecord {
    std::atomic<int> calls{0};
    pthread_t thread{};
    char name[16] = {0};
    std::atomic<pid_t> tid{0};
    Gate* gate = nullptr;
    std::atomic<bool> returned{false};
    unsigned delayMs = 0;
};

void recordingEntry(void* arg) {
    EntryRecord* record = static_cast<EntryRecord*>(arg);
    record->thread = pthread_self();
    pthread_getname_np(pthread_self(), record->name, sizeof record->name);
    // getpriority() needs the kernel's id of the thread, which a pthread_t does not give. Storing
    // it also tells a polling test that the thread is running.
    record->tid = static_cast<pid_t>(syscall(SYS_gettid));
    record->calls++;
    if (record->gate != nullptr) record->gate->wait();
    if (record->delayMs != 0) ZIDAD_Sleep(record->delayMs);
    // Set as the last step, so true means that any gate and delay are already behind the thread.
    record->returned = true;
}

class RecordingTarget : public ZidadThreadTarget {
public:
    void threadMain() override { recordingEntry(&record); }
    EntryRecord record;
};

}  // namespace

TEST(ZidadThread, RunsTheEntryFunctionOnANamedThreadOfItsOwn) {
    EntryRecord record;
    ZidadThread thread;
    ASSERT_TRUE(thread.initialise(recordingEntry, &record, 0, 2, "wrapper-entry"));
    thread.waitForExit();
    EXPECT_TRUE(record.returned);
    EXPECT_EQ(1, record.calls);
    EXPECT_FALSE(pthread_equal(record.thread, pthread_self()));
    EXPECT_STREQ("wrapper-entry", record.name);
}

TEST(ZidadThread, RunsTheThreadMainOfATarget) {
    RecordingTarget target;
    ZidadThread thread;
    ASSERT_TRUE(thread.initialise(&target, 0x10000, 3, "wrapper-target"));
    // Returns after threadMain() has finished, which is what makes the plain name field readable
    // below.
    thread.terminate();
    EXPECT_FALSE(thread.isStarted());
    EXPECT_EQ(1, target.record.calls);
    EXPECT_STREQ("wrapper-target", target.record.name);
    EXPECT_FALSE(thread.initialise(static_cast<ZidadThreadTarget*>(nullptr), 0, 3, "none"));
}

TEST(ZidadThread, DestroyingBlocksUntilTheEntryFunctionHasReturned) {
    EntryRecord record;
    record.delayMs = 100;
    {
        // The inner scope destroys the wrapper while the record still exists. If the destructor
        // did not wait, the 100 ms delay would leave returned false at the check.
        ZidadThread thread;
        ASSERT_TRUE(thread.initialise(recordingEntry, &record, 0, 2, "slow"));
    }
    EXPECT_TRUE(record.returned);
}

TEST(ZidadThread, SetPriorityChangesTheNiceValueOfThatThread) {
    Gate gate;
    EntryRecord record;
    record.gate = &gate;
    ZidadThread thread;
    EXPECT_EQ(-1, thread.setPriority(0));  // no thread yet
    ASSERT_TRUE(thread.initialise(recordingEntry, &record, 0, 5, "prio"));
    ASSERT_TRUE(testsupport::eventually([&] { return record.tid != 0; }));
    ASSERT_EQ(0, thread.setPriority(0));
    // getpriority() can return -1 as a valid nice value, so errno is cleared beforehand to tell
    // that from an error.
    errno = 0;
    EXPECT_EQ(19, getpriority(PRIO_PROCESS, static_cast<id_t>(record.tid.load())));
    // The entry function is parked at the gate; unless it is opened, the wrapper's destructor
    // would wait for it forever.
    gate.open();
}

namespace {

// A task whose body counts its starts and loops until termination is requested.
class CountingTask : public QuoltTask {
public:
    explicit CountingTask(unsigned stackSize = 0) : QuoltTask("counting-task", stackSize, 2) {}
    // The thread uses this class's members and its threadMain(), so it has to end here, before
    // they are destroyed and the base destructor runs.
    ~CountingTask() override { requestTerminateAndWait(); }

    void threadMain() override {
        // The name is written before starts is raised, so a test that has seen starts reach 1 may
        // read it.
        pthread_getname_np(pthread_self(), name, sizeof name);
        starts++;
        while (!terminateRequested()) ZIDAD_Sleep(1);
        finished = true;
    }

    std::atomic<int> starts{0};
    std::atomic<bool> finished{false};
    char name[16] = {0};
};

// Lowers the address-space limit for its lifetime so that a large thread stack cannot be mapped.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(unsigned long long headroomBytes) {
        getrlimit(RLIMIT_AS, &m_saved);
        unsigned long long used = 0;
        if (FILE* status = fopen("/proc/self/status", "r")) {
            char line[256];
            while (fgets(line, sizeof line, status) != nullptr) {
                unsigned long long kb = 0;
                // The value is reported in kB and turned into bytes, the unit of RLIMIT_AS. If no
                // line matches, used stays 0 and the limit is not applied.
                if (sscanf(line, "VmSize: %llu kB", &kb) == 1) used = kb * 1024ull;
            }
            fclose(status);
        }
        rlimit lowered = m_saved;
        // Lowers the soft limit alone. The hard limit stays as it was, so the destructor can raise
        // the soft one again without privileges.
        lowered.rlim_cur = static_cast<rlim_t>(used + headroomBytes);
        m_applied = used != 0 && setrlimit(RLIMIT_AS, &lowered) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_saved); }
    bool applied() const { return m_applied; }

private:
    rlimit m_saved;
    bool m_applied = false;
};

}  // namespace

TEST(QuoltTask, RunStartsThreadMainOnceAndTheDestructorEndsIt) {
    auto task = std::make_unique<CountingTask>();
    EXPECT_FALSE(task->isStarted());
    ASSERT_TRUE(task->run());
    EXPECT_TRUE(task->run());  // already running: nothing more starts
    ASSERT_TRUE(testsupport::eventually([&] { return task->starts == 1; }));
    EXPECT_STREQ("counting-task", task->name);
    EXPECT_FALSE(task->terminateRequested());
    // A second pointer to the same task, valid only until the reset below destroys it.
    CountingTask* raw = task.get();
    task->requestTerminate();
    EXPECT_TRUE(raw->terminateRequested());
    task.reset();  // returns only once threadMain() has returned
}

TEST(QuoltTask, RunReportsFailureWhenNoThreadCouldBeStarted) {
    // A 1 GiB stack cannot be mapped within 256 MiB of free address space.
    CountingTask task(0x40000000u);
    {
        // The limit covers just the failing run(). Leaving the scope restores the old one, which
        // the second run() needs in order to map its stack.
        AddressSpaceLimit limit(256ull << 20);
        if (!limit.applied()) GTEST_SKIP() << "cannot lower the address-space limit here";
        EXPECT_FALSE(task.run());
    }
    EXPECT_FALSE(task.isStarted());
    EXPECT_EQ(0, task.starts);
    // The task holds no thread, so it can still be started once the space is back.
    ASSERT_TRUE(task.run());
    EXPECT_TRUE(testsupport::eventually([&] { return task.starts == 1; }));
}
