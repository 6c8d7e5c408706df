// A named thread that runs queued commands one after another, in the order they were queued, and
// deletes each one after it has run. Any thread may queue commands; only the command thread runs
// them, so the commands of one thread never run at the same time.
//
// Life: constructed -> initialise() -> running -> terminateAndWaitForExit() -> terminated (no
// thread; the queue is kept and new commands are deleted at once) -> restartTerminatedThread()
// -> running again. Termination must not be started from a command of the same thread.
#ifndef UTILITIES_COMMANDTHREAD_H
#define UTILITIES_COMMANDTHREAD_H

#include "utilities/AnyCommandThread.h"
#include "utilities/QuoltString.h"
#include "utilities/ZidadPointerQueue.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>

class CommandThread : public AnyCommandThread, public ZidadThreadTarget {
public:
    // The command that ends the thread: commands queued before it run, those behind it are
    // deleted unrun.
    class ExitThreadCommand : public AnyCommand {
    public:
        explicit ExitThreadCommand(CommandThread& thread) : m_thread(thread) {}
        void execute() override;
        void breakExecution() override {}

    private:
        CommandThread& m_thread;
    };

    CommandThread();

    // Refused (false, cmd deleted) when terminated, or when cmd cannot be queued. Otherwise
    // calls cmd's breakExecution(), then queues cmd, waiting without limit for room.
    bool enqueueCommand(AnyCommand* cmd) override;
    // Terminates the thread; commands still queued are deleted unrun.
    ~CommandThread() override;

    // Keeps name, priority and stack size, creates the queue of queueLength commands and starts
    // the thread; true when the thread runs. When the queue cannot be made nothing is started;
    // when only the thread fails, commands are accepted but do not run.
    virtual bool initialise(const char* name, ZIDAD_TaskPriority priority, int stackSize,
                            int queueLength);
    // Queues the exit command, waits until the thread has ended and marks the object terminated.
    virtual bool terminateAndWaitForExit();
    // terminateAndWaitForExit(), then marks the object terminated and releases the thread.
    virtual bool terminateAndWaitForTermination();
    // Starts a new thread on the same queue after a termination; commands still queued then run
    // on it. False when the thread cannot be started (or one still runs, or there is no queue).
    virtual bool restartTerminatedThread();
    // The thread's body: runs commands until the exit command has run.
    void threadMain() override;
    // Asks the thread to end after the running command; runs on the command thread.
    virtual bool requestExit();

    const quolt::String& name() const { return m_name; }
    bool isStarted() const { return m_started; }
    bool isTerminated() const { return m_terminated.load(); }

protected:
    // Keeps what a later (re)start of the thread uses.
    void keepSettings(const char* name, ZIDAD_TaskPriority priority, int stackSize);
    // Starts the thread on threadMain() with the kept name, stack size and priority.
    bool startThread();
    // Puts an exit command in the queue, waiting for room while the thread still runs.
    void queueExitCommand();
    // Takes every command left in queue without waiting and deletes it unrun.
    static void discardCommands(ZidadPointerQueue& queue);

    bool m_started;
    ZidadPointerQueue m_queue;
    std::atomic<bool> m_exitRequested;  // written and read on the command thread
    ZidadThread m_thread;
    int m_stackSize;
    quolt::String m_name;
    ZIDAD_TaskPriority m_priority;
    std::atomic<bool> m_terminated;  // read by every thread that queues commands

private:
    CommandThread(const CommandThread&) = delete;
    CommandThread& operator=(const CommandThread&) = delete;
};

#endif
