#include "slx/dsmcc/ReportError.h"

#include "utilities/QuoltTracer.h"

#include <atomic>

static QuoltTracer s_tracer("dsmcc", false);

namespace {
std::atomic<unsigned> s_counts[16];
}

void ReportError::reportErrorToDiru(int errorEvent, unsigned detail) {
    trace_output(&s_tracer, 4, 1, 0, trace_string("error event %d (detail 0x%x)\n", errorEvent, detail));
    if (errorEvent >= 0 && errorEvent < 16) s_counts[errorEvent].fetch_add(1);
}

unsigned ReportError::count(int errorEvent) {
    return errorEvent >= 0 && errorEvent < 16 ? s_counts[errorEvent].load() : 0;
}
