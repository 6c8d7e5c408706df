/*
 * Keeps only a start reading; elapsed time is the clock's present value minus it.
 */
#include "utilities/RelativeTime.h"

namespace quolt {

RelativeTime::RelativeTime() : m_start(ZIDAD_Time()) {}

void RelativeTime::RestartTiming() { m_start = ZIDAD_Time(); }

unsigned RelativeTime::TimeElapsed() const { return ZIDAD_TimeSubtract(ZIDAD_Time(), m_start); }

}  // namespace quolt
