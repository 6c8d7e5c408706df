#include "mheg/host/FreesatMhegFilesystemProvider.h"

#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("mheg_fs_freesat", false);

bool FreesatMhegFilesystemProvider::initialise() {
    if (!m_hybrid.initialise()) return false;
    trace_output(&s_tracer, 2, 1, 0, trace_string("file systems not initialised: %s absent\n", absentMember()));
    return false;
}
