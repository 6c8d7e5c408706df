// The DRM agent's natives: a page's DRM messages go to the HbbTV layer's DRM message processor,
// whose results come back on its thread to the engine's DRM listener; the DRM control
// information object gets placeholder texts.
#include "ooif/OoifNatives.h"

#include "hbb_src/HbbDvb.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

QuoltTracer s_tracer("native_drmagent", false);
std::atomic<OOIF_DrmListener> s_listener{nullptr};

}  // namespace

// The engine's DRM agent handle.
class DavedDrmAgentObject {
public:
    DavedDrmAgentObject(int value, const char* hostUri)
        : m_value(value), m_hostUri(strdup(hostUri ? hostUri : "HOST URI NULL")), m_callback(native_drm_agent_callback) {}
    virtual ~DavedDrmAgentObject() { std::free(m_hostUri); }
    const char* hostUri() const { return m_hostUri; }

    static void native_drm_agent_callback(int event, void* information, void* agent, void* word);

private:
    int32_t m_value;
    char* m_hostUri;
    void (*m_callback)(int, void*, void*, void*);
};

void DavedDrmAgentObject::native_drm_agent_callback(int event, void* information, void* agent, void* word) {
    OOIF_DrmListener listener = s_listener.load();
    if (listener) listener(event, information, agent, word);
}

extern "C" {

void native_VoDInit7() {}

// The result call-back registered with the HBB_DVB layer: on the DRM processor's thread.
void native_drm_agent_callback2(void* agent, unsigned int messageId, char* resultText, int resultCode) {
    OOIF_DrmListener listener = s_listener.load();
    if (!listener) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("DRM result %u with no listener: dropped\n", messageId));
        return;
    }
    char id[11];
    std::snprintf(id, sizeof id, "%u", messageId);
    OOIF_DrmMessageResult result = {id, resultText, double(resultCode)};
    listener(0, &result, agent, nullptr);
}

int native_DrmAgentSetListener(OOIF_DrmListener listener) {
    s_listener.store(listener);
    return 0;
}

int native_DrmAgentCreate(void** agent, int value, const char* hostUri) {
    if (!agent) return 4;
    DavedDrmAgentObject* object = new (std::nothrow) DavedDrmAgentObject(value, hostUri);
    if (!object) return 4;
    *agent = object;
    HBB_DVB_RegisterDRMCallback(native_drm_agent_callback2);
    return 0;
}

int native_DrmAgentSendDRMMessage(void* agent, const char* type, const char* message, const char* system, char** messageId) {
    if (messageId) *messageId = nullptr;
    // Id 0: no processor, or it did not take the message (no answer will come).
    const unsigned id = HBB_DVB_SendDRMMessage(agent, type, message, system);
    if (id == 0) return 4;
    if (messageId) {
        *messageId = static_cast<char*>(std::malloc(11));
        if (!*messageId) return 4;
        std::snprintf(*messageId, 11, "%u", id);
    }
    return 0;
}

int native_DrmAgentReleaseHandle(void* agent) {
    delete static_cast<DavedDrmAgentObject*>(agent);
    return 0;
}

int native_DrmAgentOnListenerAccessed(void*) { return 0; }

int native_DRMControlInfoInitialize(void*, OOIF_DrmControlInfo* info) {
    if (!info) return 4;
    info->drmType = strdup("Dummy DRM Type");
    info->contentId = strdup("Dummy DRM Content ID");
    info->rightsIssuerUri = strdup("dummy://rights-issuer");
    info->silentRightsUri = strdup("dummy://silent-rights");
    info->previewRightsUri = strdup("dummy://preview-rights");
    info->privateData = strdup("Dummy Private Data");
    info->doNotRecord = 0;
    info->doNotTimeShift = 0;
    return 0;
}

int native_DRMControlInfoReleaseHandle(void*) { return 0; }
}
