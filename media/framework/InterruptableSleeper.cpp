#include "media/framework/InterruptableSleeper.h"

#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_os.h"

namespace Media {
namespace {
QuoltTracer s_tracer("InterruptableSleeper", false);
enum : uint32_t { STEP_MS = 500, PASSED_LIMIT_MS = 14400000 };
}  // namespace

bool InterruptableSleeper::sleep(uint32_t ms) {
    if (ms < STEP_MS) {
        ZIDAD_Sleep(ms);
        return true;
    }
    ZIDAD_Time_t deadline = ZIDAD_TimeAdd(ZIDAD_Time(), ms);
    for (;;) {
        if (m_cancelled) return false;
        uint32_t remaining = ZIDAD_TimeSubtract(deadline, ZIDAD_Time());
        if (m_paused) {
            ZIDAD_Sleep(STEP_MS);
            continue;
        }
        if (remaining > PASSED_LIMIT_MS || remaining == 0) break;
        if (remaining < STEP_MS) {
            ZIDAD_Sleep(remaining);
            break;
        }
        ZIDAD_Sleep(STEP_MS);
    }
    return !m_cancelled;
}

}  // namespace Media
