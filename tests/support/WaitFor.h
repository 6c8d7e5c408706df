// Waiting in tests for a condition another thread brings about, with a generous bound instead of a
// sleep of a guessed length.
#ifndef TESTS_SUPPORT_WAITFOR_H
#define TESTS_SUPPORT_WAITFOR_H

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// True once the condition holds, false when it still does not after timeoutMs. The default only
// ends a hung test: a loaded machine under a sanitizer can take many seconds for what takes
// milliseconds alone.
inline bool waitFor(const std::function<bool()>& condition, unsigned timeoutMs = 60000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testsupport

#endif
