// Deadlines on the monotonic clock, shared by the semaphores and the queue counters.
#ifndef UTILITIES_OS_ZIDAD_CLOCK_H
#define UTILITIES_OS_ZIDAD_CLOCK_H

#include <ctime>

namespace zidad {

// Fills deadline with now + ms on CLOCK_MONOTONIC; false when the clock cannot be read.
bool monotonicDeadline(unsigned ms, timespec& deadline);

// Initialises a condition variable that waits on CLOCK_MONOTONIC; 0 or an error number.
int initMonotonicCondition(pthread_cond_t* condition);

}  // namespace zidad

#endif
