// A command thread with a second, high-priority queue: a command whose isHighPriority() is true
// runs before every ordinary command that has not yet started. Neither queue waits for room: a
// full queue refuses the command at once.
#ifndef UTILITIES_PRIORITISEDCOMMANDTHREAD_H
#define UTILITIES_PRIORITISEDCOMMANDTHREAD_H

#include "utilities/CommandThread.h"

class PrioritisedCommandThread : public CommandThread {
public:
    // Queued on the ordinary queue behind a high-priority command, to wake a thread that waits
    // there; it does nothing.
    class DummyCommand : public AnyCommand {
    public:
        void execute() override {}
        void breakExecution() override {}
    };

    PrioritisedCommandThread() {}
    // Terminates the thread; commands still queued in either queue are deleted unrun.
    ~PrioritisedCommandThread() override;

    // As CommandThread::initialise, with both queues of queueLength commands (nothing starts
    // when either cannot be made).
    bool initialise(const char* name, ZIDAD_TaskPriority priority, int stackSize,
                    int queueLength) override;
    // Queues cmd without waiting, on the queue its priority names; true when it will run,
    // false (cmd deleted) when terminated or the queue is full.
    bool enqueueCommand(AnyCommand* cmd) override;
    // The thread's body: high-priority commands first, until the exit command has run.
    void threadMain() override;

private:
    ZidadPointerQueue m_highPriorityQueue;
};

#endif
