// The thread on which porting-layer call-backs reach middleware objects. A call-back posts an
// event with signalCallback() from whatever thread it runs on; the monitor's thread takes the
// events one at a time, in posting order, and calls handleCallback() of the AnyCallbackHandler
// in word 1 (events whose word 1 is null are taken and ignored).
#ifndef UTILITIES_CALLBACKMONITOR_H
#define UTILITIES_CALLBACKMONITOR_H

#include "utilities/AnyCallbackMonitor.h"
#include "utilities/QuoltString.h"
#include "utilities/ZidadThread.h"

class CallbackMonitor : public AnyCallbackMonitor {
public:
    // Word 0 of the message that ends the monitor's thread.
    static constexpr uintptr_t StopCode = 0x7FFFFF00u;

    CallbackMonitor();
    // Stops the thread (when there is a queue) and destroys the queue.
    ~CallbackMonitor() override;

    // Creates the queue of queueLength events and keeps name, stack size and priority for run();
    // true when the queue was created.
    bool initialise(const char* name, int queueLength, int stackSize, ZIDAD_TaskPriority priority);

    bool run() override;
    void stop() override;
    bool signalCallback(const ZIDAD_Message& message) override;
    bool signalCallbackWithin(const ZIDAD_Message& message, int timeoutMs) override;
    bool isRunning() const override;

private:
    CallbackMonitor(const CallbackMonitor&) = delete;
    CallbackMonitor& operator=(const CallbackMonitor&) = delete;

    static void threadEntry(void* self);
    void threadLoop();

    ZidadThread m_thread;
    ZIDAD_MessageQueue* m_queue;
    quolt::String m_name;
    int m_stackSize;
    ZIDAD_TaskPriority m_priority;
};

#endif
