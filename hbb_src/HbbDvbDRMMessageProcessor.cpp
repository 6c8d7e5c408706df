// See HbbDvbDRMMessageProcessor.h.
#include "hbb_src/HbbDvbDRMMessageProcessor.h"

#include "hbb_src/HbbDvb.h"
#include "utilities/FunctionCommand.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>
#include <cstring>

namespace {

QuoltTracer s_tracer("hbb/hbbdvbdrmmessageprocessor", false);

}  // namespace

HbbDvbDRMMessageProcessor* HbbDvbDRMMessageProcessor::getInstance() {
    static std::mutex made;
    static HbbDvbDRMMessageProcessor* instance = nullptr;
    std::lock_guard<std::mutex> lock(made);
    if (!instance) {
        HbbDvbDRMMessageProcessor* p = new HbbDvbDRMMessageProcessor;
        if (p->initialise())
            instance = p;
        else
            delete p;
    }
    return instance;
}

bool HbbDvbDRMMessageProcessor::initialise() {
    return m_thread.initialise("HbbDvbDRMMessageProcessorTask", ZIDAD_TaskPriority(1), 0x40000, QUEUE_LENGTH);
}

HbbDvbDRMMessageProcessor::DrmSystemType HbbDvbDRMMessageProcessor::systemType(const char* id) {
    if (id && std::strcmp(id, "urn:dvb:casystemid:6211") == 0) return DRM_SYSTEM_6211;
    if (id && std::strcmp(id, "urn:dvb:casystemid:6304") == 0) return DRM_SYSTEM_6304;
    return DRM_SYSTEM_UNKNOWN;
}

int HbbDvbDRMMessageProcessor::resultCode(DrmSystemType system, const char* type) {
    const std::string t = type ? type : "";
    switch (system) {
        case DRM_SYSTEM_6211: return t == "hdplusCA_SC" ? RESULT_CANNOT_PROCESS : RESULT_UNKNOWN_MIME_TYPE;
        case DRM_SYSTEM_6304:
            return t == "application/vnd.oipf.cspg-hexbinary" ? RESULT_CANNOT_PROCESS : RESULT_UNKNOWN_MIME_TYPE;
        default: return RESULT_UNKNOWN_DRM_SYSTEM;
    }
}

unsigned HbbDvbDRMMessageProcessor::sendMessage(void* context, const char* messageType, const char* message,
                                                DrmSystemType system) {
    const std::string type = messageType ? messageType : "";
    const std::string body = message ? message : "";
    (void)body;  // classified by its type only
    // Ids in queue order: taken and queued under one lock (the queue waits for room, the thread
    // does not need this lock to empty it).
    std::lock_guard<std::mutex> lock(m_mutex);
    const unsigned id = m_messageCount + 1;
    if (!m_thread.enqueueCommand(new FunctionCommand([this, context, id, type, system]() { answer(context, id, type, system); }))) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("DRM message of type %s not queued: refused\n", type.c_str()));
        return 0;
    }
    m_messageCount = id;
    return id;
}

void HbbDvbDRMMessageProcessor::answer(void* context, unsigned id, const std::string& type, DrmSystemType system) {
    const int code = resultCode(system, type.c_str());
    HBB_DrmResultCallback callback = m_callback.load();
    if (!callback) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("DRM message %u answered %d with no call-back: dropped\n", id, code));
    } else {
        char* text = static_cast<char*>(std::calloc(200, 1));
        if (text) {
            std::strcpy(text, "DEFAULT MESSAGE");
            callback(context, id, text, code);
            std::free(text);
        }
    }
    m_answered.fetch_add(1);
}

bool HBB_DVB_RegisterDRMCallback(HBB_DrmResultCallback callback) {
    HbbDvbDRMMessageProcessor* processor = HbbDvbDRMMessageProcessor::getInstance();
    if (!processor) return false;
    processor->registerCallback(callback);
    return true;
}

unsigned HBB_DVB_SendDRMMessage(void* context, const char* messageType, const char* message, const char* drmSystemId) {
    HbbDvbDRMMessageProcessor* processor = HbbDvbDRMMessageProcessor::getInstance();
    return processor ? processor->sendMessage(context, messageType, message, HbbDvbDRMMessageProcessor::systemType(drmSystemId))
                     : 0;
}
