#include "utilities/SynchronousCommand.h"

#include "utilities/os/zidad_os.h"

#include <atomic>
#include <sched.h>

namespace {

// The wrapper doSyncCommand queues: it runs the caller's command, records that it ran, and
// releases the waiting caller when the thread deletes it, whether it ran or not.
class SynchronousCommand : public AnyCommand {
public:
    SynchronousCommand(AnyCommand* command, ZIDAD_Semaphore semaphore, bool* executed,
                       std::atomic<bool>* released)
        : m_command(command), m_semaphore(semaphore), m_executed(executed), m_released(released) {}

    ~SynchronousCommand() override {
        ZIDAD_SemaphoreSignal(m_semaphore);
        // The caller destroys the semaphore as soon as it may: only after this store, which is
        // the wrapper's last touch of anything the caller owns.
        m_released->store(true, std::memory_order_release);
    }

    void execute() override {
        m_command->execute();
        *m_executed = true;
    }

private:
    AnyCommand* m_command;  // not owned
    ZIDAD_Semaphore m_semaphore;
    bool* m_executed;
    std::atomic<bool>* m_released;
};

// Waits until the wrapper has finished signalling: the semaphore wakes the caller as soon as the
// count rises, while the signalling thread may still be about to wake waiters through it.
void waitUntilReleased(const std::atomic<bool>& released) {
    while (!released.load(std::memory_order_acquire)) sched_yield();
}

}  // namespace

bool doSyncCommand(AnyCommandThread& thread, AnyCommand* cmd) {
    if (cmd == nullptr) return false;
    ZIDAD_Semaphore semaphore = ZIDAD_SemaphoreCreate(0);
    if (semaphore == nullptr) {
        delete cmd;
        return false;
    }
    bool executed = false;
    std::atomic<bool> released(false);
    if (!thread.enqueueCommand(new SynchronousCommand(cmd, semaphore, &executed, &released))) {
        waitUntilReleased(released);
        ZIDAD_SemaphoreDestroy(semaphore);
        delete cmd;
        return false;
    }
    ZIDAD_SemaphoreWait(semaphore);
    waitUntilReleased(released);
    ZIDAD_SemaphoreDestroy(semaphore);
    delete cmd;
    return executed;
}
