// See DavedSecurity.h.
#include "daved/DavedSecurity.h"

#include "daved/PluginExports.h"
#include "platform/browser/engine/DavedEngine.h"
#include "platform/browser/hbbtv/DavedHbbTv.h"
#include "platform/browser/media/OipfNatives.h"
#include "utilities/QuoltTracer.h"

namespace {

// Answers the engine's question whether a window's page may have an object, going by the address
// the engine holds for that window. The origin and type passed in are only traced and do not
// affect the answer.
QuoltTracer s_tracer("daved/security", false);

}  // namespace

extern "C" {

void davedSecurityAnchor() {}

int native_SecurityAllowAccess(const char* origin, const char* mimeType, void* window, int* allowed) {
    if (!allowed) return 4;
    *allowed = 0;
    // The window's own address, as the engine knows it (not the page's word).
    char url[2048] = "";
    GOGI_DavedWindow* w = static_cast<GOGI_DavedWindow*>(window);
    // Without a window or its address the answer stays 0, refused. The return value reports the
    // call, not the decision.
    if (!w || op_get_url(w, url, int(sizeof url)) != 0) return 0;
    if (DavedBrowserPluginInterface_IsTrustedAddress(url) || daved_hbbtv_is_signalled_page(w, url) == 1) *allowed = 1;
    trace_output(&s_tracer, *allowed ? 4 : 3, 1, 0,
                 trace_string("%s for %s: %s\n", mimeType ? mimeType : "?", origin ? origin : "?", *allowed ? "allowed" : "refused"));
    return 0;
}
}
