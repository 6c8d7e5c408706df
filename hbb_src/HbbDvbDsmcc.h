// The handles of the HBB_DVB DSM-CC family (HbbDvb.h): a file or stream object of the current
// carousel opened asynchronously through the DSM-CC engine, and a subscription to a named stream
// event. Completions and event deliveries run on the engine's threads (the opening thread for a
// file already cached); a call-back must not close its own handle from inside the completion.
#ifndef HBB_SRC_HBBDVBDSMCC_H
#define HBB_SRC_HBBDVBDSMCC_H

#include "hbb_src/HbbDvbTypes.h"
#include "slx/dsmcc/AnyStreamInterface.h"
#include "slx/dsmcc/StreamEventDispatcher.h"
#include "utilities/QuoltString.h"

#include <vector>

class HBB_DVB_DsmccFileHandle : public dsmcc::AnyFileClient {
public:
    HBB_DVB_DsmccFileHandle(HBB_DsmccFileCallback callback, void* userData) : m_callback(callback), m_userData(userData) {}
    void fileRequestCompleted(dsmcc::AnyFileRequest& request) override;

    dsmcc::AnyFileRequest* m_request = nullptr;
    HBB_DsmccFileCallback m_callback;
    void* m_userData;
};

class HBB_DVB_DsmccStreamHandle : public dsmcc::AnyStreamClient {
public:
    HBB_DVB_DsmccStreamHandle(HBB_DsmccStreamCallback callback, void* userData) : m_callback(callback), m_userData(userData) {}
    void streamRequestCompleted(const dsmcc::AnyStreamRequest& request) override;

    dsmcc::AnyStreamRequest* m_request = nullptr;
    HBB_DsmccStreamCallback m_callback;
    void* m_userData;
    unsigned m_componentTag = 0;
    dsmcc::VectorOfStreamEvent m_events;
    // The array handed to the caller: one record per event, names pointing into m_events.
    std::vector<HBB_DVB_DsmccStreamEvent> m_eventArray;
};

class HBB_DVB_DsmccStreamEventSubscription : public dsmcc::AnyStreamEventSubscriber {
public:
    HBB_DVB_DsmccStreamEventSubscription() {}
    ~HBB_DVB_DsmccStreamEventSubscription() override;
    // True when subscribed (again: no change); false for a null call-back or a refused dispatcher.
    bool initialise(const char* eventName, HBB_StreamEventCallback callback, void* userData);
    // Filters the dispatcher on the event and attaches it to the component's publisher.
    bool enable(dsmcc::AnyStreamInterface& streams, unsigned componentTag, const char* name, unsigned eventId);
    const quolt::String& eventName() const { return m_eventName; }
    void notify(const dsmcc::StreamEvent& event, const char* data, unsigned length) override;

private:
    HBB_DVB_DsmccStreamEventSubscription(const HBB_DVB_DsmccStreamEventSubscription&) = delete;
    HBB_DVB_DsmccStreamEventSubscription& operator=(const HBB_DVB_DsmccStreamEventSubscription&) = delete;

    quolt::String m_eventName;
    HBB_StreamEventCallback m_callback = nullptr;
    void* m_userData = nullptr;
    dsmcc::StreamEventDispatcher m_dispatcher;
    dsmcc::AnyStreamEventSubscription* m_subscription = nullptr;
};

#endif
