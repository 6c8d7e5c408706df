/*
 * Opens stream objects through the engine and lends out one event publisher for their events. An
 * open creates a request, the engine's call-back fills in its service and event details, and the
 * client is then told and can read them from the request. The events' association tag can be
 * passed to getEventPublisher, which sets it on the single processor shared by all callers. The
 * engine must be given through initialise before a stream can be opened.
 */
#include "slx/dsmcc/StreamInterface.h"

#include "dsmcc_src/BIOP_StreamEventMessage.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "utilities/QuoltTracer.h"

#include <new>

static QuoltTracer s_tracer("dsmcc/stream", false);

namespace dsmcc {

StreamRequest::StreamRequest(StreamInterface& streamInterface, QuoltDsmcc& engine, AnyStreamClient& client)
    : m_interface(streamInterface), m_engine(engine), m_client(client) {}

StreamRequest::~StreamRequest() { m_engine.fileClose(m_handle.load()); }

unsigned StreamRequest::start(const quolt::String& path, const StreamRequestParameters& parameters) {
    m_path = path;
    uintptr_t handle = 0;
    unsigned result = m_engine.fileOpen(path, &handle, true, &StreamRequest::streamReadyCallback, this,
                                        convertToCachePriority(parameters.cacheMode, parameters.cachePriority), false,
                                        true);
    // While the handle is still 0, streamReady accepts whichever handle it is given and stores it,
    // so a call-back that runs before this line is not lost.
    if (result == 0) m_handle.store(handle);
    return result;
}

// The static entry the engine can call; userData is the request that start passed as this.
bool StreamRequest::streamReadyCallback(const char* path, ::FileRequest* handle, const void* data, void* userData) {
    if (!userData) return false;
    static_cast<StreamRequest*>(userData)->streamReady(path, handle, data);
    return true;
}

// Runs with the engine's main mutex held: the object kind is read from the engine's request
// directly.
bool StreamRequest::streamReady(const char*, ::FileRequest* handle, const void* data) {
    uintptr_t mine = m_handle.load();
    uintptr_t theirs = reinterpret_cast<uintptr_t>(handle);
    // A call for another handle changes nothing and does not reach the client.
    if (mine != 0 && mine != theirs) return false;
    m_handle.store(theirs);
    int type = handle ? handle->GetObjectType() : ::FileRequest::OBJECT_UNKNOWN;
    // The data is only tested for null. An object that loads but is neither a stream nor a stream
    // event, such as a plain file, ends as kFailed.
    bool ready = data != nullptr && (type == ::FileRequest::OBJECT_STREAM || type == ::FileRequest::OBJECT_STREAM_EVENT);
    {
        std::lock_guard<std::mutex> lock(m_detailsMutex);
        m_hasService = handle != nullptr;
        if (handle) m_service = handle->getDvbService();
        const BIOP_StreamEventMessage* object = handle ? handle->GetStreamEvent() : nullptr;
        m_hasEvents = object != nullptr;
        // Cleared first, so that a repeated call or an object without events leaves no old
        // entries. 0x2000 is the processor's value for no tag.
        m_events.clear();
        m_eventTag = 0x2000;
        if (object) {
            object->getEvents(m_events);
            m_eventTag = object->GetEventUseAssocTag();
        }
    }
    // The status is set and the details mutex released before the client is called. The client may
    // read dvbService and streamEvents from inside that call, and both take the same non-recursive
    // mutex.
    m_status.store(ready ? kReady : kFailed);
    m_client.streamRequestCompleted(*this);
    return true;
}

AnyStreamInterface& StreamRequest::streamInterface() const { return m_interface; }

// Both answer from what streamReady read: the client asks from its completion call-back, which
// runs under the engine's main mutex.
bool StreamRequest::dvbService(DIRU_DVBService& service) const {
    std::lock_guard<std::mutex> lock(m_detailsMutex);
    // Without a service all four fields are set to -1, so the caller's structure never keeps old
    // values.
    service = m_hasService ? m_service : DIRU_DVBService{int(0xFFFFFFFF), int(0xFFFFFFFF), int(0xFFFFFFFF), int(0xFFFFFFFF)};
    return m_hasService;
}

// Hands out copies. False means the object carried no events, with the tag at 0x2000 and the list
// empty.
bool StreamRequest::streamEvents(unsigned& eventAssociationTag, VectorOfStreamEvent& events) const {
    std::lock_guard<std::mutex> lock(m_detailsMutex);
    eventAssociationTag = m_eventTag;
    events = m_events;
    return m_hasEvents;
}

// Requests hold references to this interface and to the engine, so they are closed while both can
// still be used.
StreamInterface::~StreamInterface() { closeAllRequests(); }

bool StreamInterface::initialise(QuoltDsmcc& engine) {
    m_engine = &engine;
    return m_processor.initialise();
}

bool StreamInterface::setTransportStream(DsmccTransportStream* stream) {
    if (m_processor.setTransportStream(stream)) {
        m_stream = stream;
        return true;
    }
    // The processor has dropped its stream too when it answers false, so both agree that there is
    // none.
    m_stream = nullptr;
    return false;
}

AnyStreamRequest* StreamInterface::streamOpen(const quolt::String& path, AnyStreamClient& client,
                                              const StreamRequestParameters* parameters) {
    if (!m_engine) return nullptr;
    // Null parameters mean the defaults.
    const StreamRequestParameters chosen = parameters ? *parameters : StreamRequestParameters();
    return m_requests.open(
        path, s_tracer, [&] { return new (std::nothrow) StreamRequest(*this, *m_engine, client); },
        [&](StreamRequest& request) { return request.start(path, chosen); });
}

// Closing null counts as success.
bool StreamInterface::streamClose(AnyStreamRequest* request) { return !request || m_requests.close(request); }

void StreamInterface::closeAllRequests() { m_requests.closeAll(); }

// There is one processor, so one component at a time: while tag 0x10 has listeners, asking for
// 0x11 gives null and asking for 0x10 gives the same publisher again. The interface owns the
// result, so callers must not delete it or use it after the interface is gone.
AnyStreamEventPublisher* StreamInterface::getEventPublisher(unsigned componentTag) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_processor.setComponentTag(componentTag) ? &m_processor : nullptr;
}

}  // namespace dsmcc
