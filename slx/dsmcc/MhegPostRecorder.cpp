/*
 * The post methods reduce their arguments to a kind, a path, a number and a reference, and pass
 * them to record, which traces the post and appends it under the mutex. The readers take the same
 * mutex and hand out copies, which stay valid while further posts arrive.
 */
#include "slx/dsmcc/MhegPostRecorder.h"

#include "slx/dsmcc/FileReference.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("dsmcc/mheg_interface", false);

void MhegPostRecorder::record(const char* kind, const std::string& path, int value, const std::string& reference) {
    trace_output(&s_tracer, 4, 1, 0,
                 trace_string("MHEG engine absent: %s %s %d not delivered\n", kind, path.c_str(), value));
    ZidadMutexLock lock(m_mutex);
    // At 1024 posts the oldest makes room, so the list keeps the newest ones and stops growing.
    if (m_posts.size() >= 1024) m_posts.erase(m_posts.begin());
    m_posts.push_back(Post{kind, path, value, reference});
}

void MhegPostRecorder::terminateApplication(bool flag1, bool flag2) {
    // Packs both flags into one number, flag1 as 1 and flag2 as 2: false and true give 2, both
    // true give 3.
    record("terminate", "", (flag1 ? 1 : 0) | (flag2 ? 2 : 0));
}

void MhegPostRecorder::networkBootInfo(int action) { record("networkboot", "", action); }

void MhegPostRecorder::bootApplicationAvailable(const char* source, const char* name, int serviceIndex) {
    FileReference parsed(name);
    // The name is parsed alone first, so that its directories and file name can be joined to the
    // source; a null source counts as empty.
    FileReference reference(source ? source : "", "//", parsed.path(false), parsed.filename());
    if (!parsed.isValid() || !reference.isValid() || !reference.isFile()) {
        trace_output(&s_tracer, 4, 1, 0, trace_string("boot application name is no valid reference: not posted\n"));
        return;
    }
    record("boot", "/" + parsed.path(false) + parsed.filename(), serviceIndex, reference.charArray());
}

bool MhegPostRecorder::start() {
    record("start", "", 0);
    return true;
}

bool MhegPostRecorder::stop() {
    record("stop", "", 0);
    return true;
}

void MhegPostRecorder::notifyMhegAvailable(int value) { record("available", "", value); }

void MhegPostRecorder::gotDataService(int serviceIndex) { record("dataservice", "", serviceIndex); }

void MhegPostRecorder::nonDestructiveTuneOK() { record("tuneok", "", 0); }

std::vector<MhegPostRecorder::Post> MhegPostRecorder::posts() {
    ZidadMutexLock lock(m_mutex);
    return m_posts;
}

bool MhegPostRecorder::lastBootApplication(std::string& path, int& serviceIndex) {
    ZidadMutexLock lock(m_mutex);
    // Searches from the newest post back. When no boot post is left in the list, path and
    // serviceIndex keep the caller's values.
    for (auto it = m_posts.rbegin(); it != m_posts.rend(); ++it) {
        if (it->kind != "boot") continue;
        path = it->path;
        serviceIndex = it->value;
        return true;
    }
    return false;
}
