// The result of a command that its sender waits for (at most 1500 ms). The command thread deletes
// the lock once the sender has passed getResult(), whichever side comes first.
#ifndef DAVED_COMMANDRESULTLOCK_H
#define DAVED_COMMANDRESULTLOCK_H

#include "utilities/os/zidad_os.h"

#include <atomic>

class CommandResultLock {
public:
    enum { WAIT_MS = 1500 };
    CommandResultLock();
    ~CommandResultLock();
    bool isValid() const { return m_semaphore != nullptr; }
    void setResult(bool result);
    // The command's result, or true when it did not come within the wait.
    bool getResult();
    bool isDestroyable() const { return m_destroyable.load(); }

    // The command side: sets the result, waits until the sender is done and deletes the lock.
    static void complete(CommandResultLock* lock, bool result);

private:
    CommandResultLock(const CommandResultLock&) = delete;
    CommandResultLock& operator=(const CommandResultLock&) = delete;
    ZIDAD_Semaphore m_semaphore;
    std::atomic<bool> m_result;
    std::atomic<bool> m_destroyable;
};

#endif
