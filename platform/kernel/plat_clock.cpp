/*
 * Keeps a virtual time of day as a base value plus the monotonic time elapsed since it was set,
 * with one mutex guarding the state that the functions share.
 */
#include "platform/kernel/plat_clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace {

std::mutex s_mutex;
bool s_set = false;
uint32_t s_setSeconds = 0;
std::chrono::steady_clock::time_point s_setAt;

}  // namespace

void plat_set_time_of_day(uint32_t utcSeconds) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_set = true;
    s_setSeconds = utcSeconds;
    s_setAt = std::chrono::steady_clock::now();
}

uint32_t plat_time_of_day() {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_set) return static_cast<uint32_t>(std::time(nullptr));
    // Elapsed time is cut to whole seconds: set to 1000 and read 2.9 s later, the clock gives
    // 1002.
    auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - s_setAt).count();
    return s_setSeconds + static_cast<uint32_t>(elapsed);
}

bool plat_time_of_day_was_set() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_set;
}

void plat_reset_time_of_day() {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_set = false;
}
