// dsmcc::StreamInterface: the engine's stream interface for clients, its requests
// (dsmcc::StreamRequest: pending (4), then ready (1) for a stream or stream event object, else
// failed (2)), and the one event processor of the service's transport stream. The mutex guards
// the request list (at most kMaxRequests open) and the processor's component tag.
#ifndef SLX_DSMCC_STREAMINTERFACE_H
#define SLX_DSMCC_STREAMINTERFACE_H

#include "dsmcc_src/FileRequest.h"
#include "slx/dsmcc/OpenRequestList.h"
#include "slx/dsmcc/AnyStreamInterface.h"
#include "slx/dsmcc/StreamEventProcessor.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class DsmccTransportStream;
class QuoltDsmcc;

namespace dsmcc {

class StreamInterface;

class StreamRequest : public AnyStreamRequest {
public:
    StreamRequest(StreamInterface& streamInterface, QuoltDsmcc& engine, AnyStreamClient& client);
    ~StreamRequest() override;

    unsigned start(const quolt::String& path, const StreamRequestParameters& parameters);
    static bool streamReadyCallback(const char* path, ::FileRequest* handle, const void* data, void* userData);
    bool streamReady(const char* path, ::FileRequest* handle, const void* data);

    AnyStreamInterface& streamInterface() const override;
    const quolt::String& fullPath() const override { return m_path; }
    int status() const override { return m_status.load(); }
    bool dvbService(DIRU_DVBService& service) const override;
    bool streamEvents(unsigned& eventAssociationTag, VectorOfStreamEvent& events) const override;

private:
    StreamRequest(const StreamRequest&) = delete;
    StreamRequest& operator=(const StreamRequest&) = delete;

    StreamInterface& m_interface;
    QuoltDsmcc& m_engine;
    AnyStreamClient& m_client;
    quolt::String m_path;
    std::atomic<int> m_status{kPending};
    std::atomic<uintptr_t> m_handle{0};
    // What the object told when it was ready, read then (under the engine's main mutex, which
    // the client's call-back runs under too and must not take again): its service, the tag of
    // its events' stream and its events.
    mutable std::mutex m_detailsMutex;
    bool m_hasService = false;
    DIRU_DVBService m_service{-1, -1, -1, -1};
    bool m_hasEvents = false;
    unsigned m_eventTag = 0x2000;
    VectorOfStreamEvent m_events;
};

class StreamInterface : public AnyStreamInterface {
public:
    enum { kMaxRequests = OpenRequestList<StreamRequest>::kMaxRequests };

    StreamInterface() {}
    ~StreamInterface() override;
    bool initialise(QuoltDsmcc& engine);
    // The processor takes the stream; false (and the stream forgotten) when it cannot.
    bool setTransportStream(DsmccTransportStream* stream);
    void onServiceChanging() { m_processor.clearPid(); }
    void closeAllRequests();
    StreamEventProcessor& processor() { return m_processor; }

    AnyStreamRequest* streamOpen(const quolt::String& path, AnyStreamClient& client,
                                 const StreamRequestParameters* parameters = nullptr) override;
    bool streamClose(AnyStreamRequest* request) override;
    AnyStreamEventPublisher* getEventPublisher(unsigned componentTag) override;
    bool releaseEventPublisher(AnyStreamEventPublisher* publisher) override { return publisher == &m_processor; }

private:
    StreamInterface(const StreamInterface&) = delete;
    StreamInterface& operator=(const StreamInterface&) = delete;

    QuoltDsmcc* m_engine = nullptr;
    DsmccTransportStream* m_stream = nullptr;  // the engine thread's, under the engine's main mutex
    StreamEventProcessor m_processor;
    std::mutex m_mutex;  // guards the processor's component tag
    OpenRequestList<StreamRequest> m_requests;
};

}  // namespace dsmcc

#endif
