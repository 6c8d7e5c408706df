#include "ivra/publishers/DvrPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/DvrPublisher", false);

}  // namespace

void DvrPublisher::dvrStatus(const IVRAReminder* event, int recordingId, unsigned int timeShiftBufferSeconds, DOREVO_RecordingsMode mode, DvrStatus reason) {
    notify(&AnyDvrListener::dvrStatus, event, recordingId, timeShiftBufferSeconds, mode, reason);
}
