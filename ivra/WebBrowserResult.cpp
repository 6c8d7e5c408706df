/*
 * Hands one answer between threads: the result is stored before the signal, so the woken waiter
 * reads it.
 */
#include "ivra/WebBrowserResult.h"

void WebBrowserResult::success() {
    m_result.store(true);
    m_semaphore.signal();
}

void WebBrowserResult::failed() {
    m_result.store(false);
    m_semaphore.signal();
}

bool WebBrowserResult::isOkay() {
    m_semaphore.wait();
    return m_result.load();
}
