// The handle of a timer started through the control task's timer services (kept here for the
// code that includes it from the set-top core).
#include "utilities/TimerServicesHandle.h"
