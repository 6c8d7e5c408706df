#include "ivra/publishers/TimeChangePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/TimeChangePublisher", false);

}  // namespace

void TimeChangePublisher::setTime(DateTime time) { notify(&AnyTimeChangeListener::setTime, time); }

void TimeChangePublisher::setTimeOffset(bool negative, unsigned int hours, unsigned int minutes) {
    notify(&AnyTimeChangeListener::setTimeOffset, negative, hours, minutes);
}
