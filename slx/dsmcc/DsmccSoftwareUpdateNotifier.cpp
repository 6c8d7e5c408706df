#include "slx/dsmcc/DsmccSoftwareUpdateNotifier.h"

#include "slx/dsmcc/DsmccTransportStream.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("oad_softwareupdatemonitor", false);

void DsmccSoftwareUpdateNotifier::notifySoftwareUpdateDetected(int downloadType, unsigned softwareVersion,
                                                               unsigned, const DIRU_SoftwareUpdateMessageText*,
                                                               unsigned, const DIRU_SoftwareUpdateSchedule*) {
    m_detections.fetch_add(1);
    trace_output(&s_tracer, 4, 1, 0,
                 trace_string("software update detected on source %d: type %d, version %u\n", m_stream.sourceId(),
                              downloadType, softwareVersion));
}
