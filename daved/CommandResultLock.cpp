/*
 * Passes a command's result to the waiting sender through an atomic value and a semaphore. Storing
 * m_destroyable is the sender's last access to the object, and complete() deletes it only after
 * seeing that store.
 */
#include "daved/CommandResultLock.h"

#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("daved/CommandResultLock", false);
}

CommandResultLock::CommandResultLock() : m_semaphore(ZIDAD_SemaphoreCreate(0)), m_result(true), m_destroyable(false) {
    if (!m_semaphore) trace_output(&s_tracer, 1, 1, 0, trace_string("no semaphore\n"));
}

CommandResultLock::~CommandResultLock() {
    if (m_semaphore) ZIDAD_SemaphoreDestroy(m_semaphore);
}

void CommandResultLock::setResult(bool result) {
    m_result.store(result);
    if (m_semaphore) ZIDAD_SemaphoreSignal(m_semaphore);
}

bool CommandResultLock::getResult() {
    if (m_semaphore) {
        if (!ZIDAD_SemaphoreWaitTimeout(m_semaphore, WAIT_MS))
            trace_output(&s_tracer, 2, 1, 0, trace_string("no answer within %d ms: taken as handled\n", int(WAIT_MS)));
        ZIDAD_SemaphoreSignal(m_semaphore);
    }
    // m_result starts as true, so a wait that ran out reads true unless the result was stored in
    // the meantime.
    bool result = m_result.load();
    m_destroyable.store(true);
    return result;
}

void CommandResultLock::complete(CommandResultLock* lock, bool result) {
    if (!lock) return;
    lock->setResult(result);
    while (!lock->isDestroyable()) ZIDAD_Sleep(10);
    delete lock;
}
