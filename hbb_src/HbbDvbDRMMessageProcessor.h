// The answers to the DRM messages that an HbbTV page sends through its DRM agent object: each
// message gets an id at once (1, 2, ... for the whole program) and is answered later, on the
// processor's own thread "HbbDvbDRMMessageProcessorTask", in sending order, through the one result
// call-back registered (HBB_DVB_RegisterDRMCallback): the result text "DEFAULT MESSAGE" and a code
// decided from the DRM system and the message type (2 cannot process the request, 3 an unknown
// message type for the system, 5 an unknown DRM system). No message reaches a conditional access
// module: the processor only classifies. Without a call-back a result is dropped (traced).
#ifndef HBB_SRC_HBBDVBDRMMESSAGEPROCESSOR_H
#define HBB_SRC_HBBDVBDRMMESSAGEPROCESSOR_H

#include "utilities/CommandThread.h"

#include <atomic>
#include <mutex>
#include <string>

typedef void (*HBB_DrmResultCallback)(void* context, unsigned int messageId, char* resultText, int resultCode);

class HbbDvbDRMMessageProcessor {
public:
    enum DrmSystemType { DRM_SYSTEM_UNKNOWN = 0, DRM_SYSTEM_6211 = 10, DRM_SYSTEM_6304 = 11 };
    enum { RESULT_CANNOT_PROCESS = 2, RESULT_UNKNOWN_MIME_TYPE = 3, RESULT_UNKNOWN_DRM_SYSTEM = 5 };
    enum { QUEUE_LENGTH = 50 };

    // The program's processor, made and started on first use (null when it cannot start).
    static HbbDvbDRMMessageProcessor* getInstance();
    // A processor of its own (the tests'); it answers nothing before initialise.
    HbbDvbDRMMessageProcessor() {}
    // Starts the thread; false when it cannot start.
    bool initialise();
    static DrmSystemType systemType(const char* drmSystemId);
    static int resultCode(DrmSystemType system, const char* messageType);

    void registerCallback(HBB_DrmResultCallback callback) { m_callback.store(callback); }
    // Queues the message (waiting for room while 50 wait) and gives its id; 0 when it was not
    // queued (the thread not started or ended), and the message takes no id then.
    unsigned sendMessage(void* context, const char* messageType, const char* message, DrmSystemType system);
    // The messages answered so far (for the tests).
    unsigned answered() const { return m_answered.load(); }

private:
    void answer(void* context, unsigned id, const std::string& type, DrmSystemType system);

    std::atomic<HBB_DrmResultCallback> m_callback{nullptr};
    CommandThread m_thread;
    std::mutex m_mutex;  // the message counter and the queue's order
    unsigned m_messageCount = 0;
    std::atomic<unsigned> m_answered{0};
};

#endif
