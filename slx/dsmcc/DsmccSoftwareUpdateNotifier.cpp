#include "slx/dsmcc/DsmccSoftwareUpdateNotifier.h"

#include "slx/dsmcc/DsmccTransportStream.h"
#include "utilities/QuoltTracer.h"

#include <atomic>

static QuoltTracer s_tracer("oad_softwareupdatemonitor", false);
static std::atomic<DsmccSoftwareUpdateForward> s_forward{nullptr};

void DsmccSoftwareUpdateNotifier::setForward(DsmccSoftwareUpdateForward forward) { s_forward.store(forward); }

void DsmccSoftwareUpdateNotifier::notifySoftwareUpdateDetected(int downloadType, unsigned softwareVersion,
                                                               unsigned numberOfTexts,
                                                               const DIRU_SoftwareUpdateMessageText* texts,
                                                               unsigned numberOfSchedules,
                                                               const DIRU_SoftwareUpdateSchedule* schedules) {
    m_detections.fetch_add(1);
    trace_output(&s_tracer, 4, 1, 0,
                 trace_string("software update detected on source %d: type %d, version %u\n", m_stream.sourceId(),
                              downloadType, softwareVersion));
    if (DsmccSoftwareUpdateForward forward = s_forward.load()) {
        forward(m_stream.sourceId(), downloadType, softwareVersion, numberOfTexts, texts, numberOfSchedules, schedules);
    }
}
