#include "media/framework/DefaultClock.h"

#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_os.h"

namespace Media {
namespace {
QuoltTracer s_tracer("DefaultClock", false);
}

void DefaultClock::start(uint32_t ms) { m_origin = ZIDAD_TimeSubtract(ZIDAD_Time(), ms); }

bool DefaultClock::getTime(uint32_t& ms) {
    ms = ZIDAD_TimeSubtract(ZIDAD_Time(), m_origin);
    return true;
}

}  // namespace Media
