// The HBB_DVB DSM-CC family over the engine installed by hbb::InitialiseDsmccInterface and
// hbb::InitialiseStreamEventInterface.
#include "hbb_src/HbbDvbDsmcc.h"

#include "hbb_src/HbbDvb.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"

#include <cstring>
#include <new>

// Files.

void HBB_DVB_DsmccFileHandle::fileRequestCompleted(dsmcc::AnyFileRequest& request) {
    if (m_callback == nullptr) return;
    const unsigned char* data = nullptr;
    unsigned long size = 0;
    if (request.status() == dsmcc::AnyFileRequest::kReady && request.contents(data, size)) {
        m_callback(m_userData, this, data, static_cast<unsigned>(size));
    } else {
        m_callback(m_userData, this, nullptr, 0);
    }
}

int HBB_DVB_DsmccMountCarousel(int originalNetworkId, int transportStreamId, int serviceId, int selection, int value) {
    AnyHbbDsmccEngine* engine = hbb::dsmccEngine();
    if (engine == nullptr) return 0;
    const DIRU_DVBService service{-1, originalNetworkId, transportStreamId, serviceId};
    const int kind = selection == 1   ? DsmccCarouselSelectionOptions::kCarouselId
                     : selection == 2 ? DsmccCarouselSelectionOptions::kComponentTag
                                      : DsmccCarouselSelectionOptions::kAny;
    const DsmccCarouselSelectionOptions options(kind, value, true, false,
                                                DsmccCarouselSelectionOptions::kSpecificCarouselClient);
    return engine->mountNewCarousel(service, options) ? 1 : 0;
}

HBB_DVB_DsmccFileHandle* HBB_DVB_DsmccFileOpen(const char* path, HBB_DsmccFileCallback callback, void* userData) {
    AnyHbbDsmccEngine* engine = hbb::dsmccEngine();
    dsmcc::AnyFileInterface* files = engine ? engine->fileInterface() : nullptr;
    if (files == nullptr || path == nullptr) return nullptr;
    HBB_DVB_DsmccFileHandle* handle = new (std::nothrow) HBB_DVB_DsmccFileHandle(callback, userData);
    if (handle == nullptr) return nullptr;
    // A cached file completes inside fileOpen: the handle must know its request before then.
    dsmcc::AnyFileRequest* request = files->fileOpen(quolt::String(path), *handle, nullptr);
    if (request == nullptr) {
        delete handle;
        return nullptr;
    }
    handle->m_request = request;
    return handle;
}

void HBB_DVB_DsmccFileClose(HBB_DVB_DsmccFileHandle* handle) {
    if (handle == nullptr) return;
    AnyHbbDsmccEngine* engine = hbb::dsmccEngine();
    dsmcc::AnyFileInterface* files = engine ? engine->fileInterface() : nullptr;
    if (files != nullptr && handle->m_request != nullptr) files->fileClose(handle->m_request);
    delete handle;
}

// Streams.

void HBB_DVB_DsmccStreamHandle::streamRequestCompleted(const dsmcc::AnyStreamRequest& request) {
    if (m_callback == nullptr) return;
    bool success = false;
    if (request.status() == dsmcc::AnyStreamRequest::kReady && request.streamEvents(m_componentTag, m_events) &&
        !m_events.empty()) {
        std::vector<HBB_DVB_DsmccStreamEvent> array;
        array.reserve(m_events.size());
        for (const dsmcc::StreamEvent& event : m_events) array.push_back({event.eventId(), event.name().c_str()});
        m_eventArray.swap(array);
        success = true;
    }
    m_callback(m_userData, this, success);
}

HBB_DVB_DsmccStreamHandle* HBB_DVB_DsmccStreamOpen(const char* path, HBB_DsmccStreamCallback callback, void* userData) {
    AnyHbbDsmccEngine* engine = hbb::dsmccEngine();
    dsmcc::AnyStreamInterface* streams = engine ? engine->streamInterface() : nullptr;
    if (streams == nullptr || path == nullptr) return nullptr;
    HBB_DVB_DsmccStreamHandle* handle = new (std::nothrow) HBB_DVB_DsmccStreamHandle(callback, userData);
    if (handle == nullptr) return nullptr;
    dsmcc::AnyStreamRequest* request = streams->streamOpen(quolt::String(path), *handle, nullptr);
    if (request == nullptr) {
        delete handle;
        return nullptr;
    }
    handle->m_request = request;
    return handle;
}

int HBB_DVB_DsmccStreamClose(HBB_DVB_DsmccStreamHandle* handle) {
    if (handle == nullptr) return 0;
    AnyHbbDsmccEngine* engine = hbb::dsmccEngine();
    dsmcc::AnyStreamInterface* streams = engine ? engine->streamInterface() : nullptr;
    if (streams != nullptr && handle->m_request != nullptr) streams->streamClose(handle->m_request);
    delete handle;
    return 1;
}

int HBB_DVB_DsmccStreamGetComponentTag(HBB_DVB_DsmccStreamHandle* handle) {
    return handle ? static_cast<int>(handle->m_componentTag) : -1;
}

unsigned HBB_DVB_DsmccStreamGetEventCount(HBB_DVB_DsmccStreamHandle* handle) {
    return handle ? static_cast<unsigned>(handle->m_eventArray.size()) : 0;
}

HBB_DVB_DsmccStreamEvent* HBB_DVB_DsmccStreamGetEvents(HBB_DVB_DsmccStreamHandle* handle) {
    return handle && !handle->m_eventArray.empty() ? handle->m_eventArray.data() : nullptr;
}

// Stream-event subscriptions.

HBB_DVB_DsmccStreamEventSubscription::~HBB_DVB_DsmccStreamEventSubscription() {
    if (m_subscription != nullptr) m_dispatcher.unsubscribe(m_subscription);
}

bool HBB_DVB_DsmccStreamEventSubscription::initialise(const char* eventName, HBB_StreamEventCallback callback,
                                                      void* userData) {
    if (m_subscription != nullptr) return true;
    if (callback == nullptr || eventName == nullptr || !m_dispatcher.initialise()) return false;
    m_eventName = quolt::String(eventName);
    m_callback = callback;
    m_userData = userData;
    m_subscription = m_dispatcher.subscribe(std::string(eventName), *this, true);
    return m_subscription != nullptr;
}

bool HBB_DVB_DsmccStreamEventSubscription::enable(dsmcc::AnyStreamInterface& streams, unsigned componentTag,
                                                  const char* name, unsigned eventId) {
    m_dispatcher.removeAllEventFilters();
    if (!m_dispatcher.addEventFilter(dsmcc::StreamEvent(std::string(name), eventId))) return false;
    dsmcc::AnyStreamEventPublisher* publisher = streams.getEventPublisher(componentTag);
    return publisher != nullptr && m_dispatcher.setPublisher(publisher, true);
}

void HBB_DVB_DsmccStreamEventSubscription::notify(const dsmcc::StreamEvent& event, const char* data, unsigned length) {
    if (m_callback != nullptr) {
        m_callback(m_userData, event.name().c_str(), reinterpret_cast<const unsigned char*>(data), length);
    }
}

HBB_DVB_DsmccStreamEventSubscription* HBB_DVB_DsmccStreamEventSubscribe(const char* eventName,
                                                                        HBB_StreamEventCallback callback,
                                                                        void* userData) {
    if (hbb::streamEventEngine() == nullptr) return nullptr;
    HBB_DVB_DsmccStreamEventSubscription* subscription = new (std::nothrow) HBB_DVB_DsmccStreamEventSubscription;
    if (subscription == nullptr) return nullptr;
    if (!subscription->initialise(eventName, callback, userData)) {
        delete subscription;
        return nullptr;
    }
    return subscription;
}

bool HBB_DVB_DsmccStreamEventSetSource(HBB_DVB_DsmccStreamEventSubscription* subscription, unsigned componentTag,
                                       unsigned count, const HBB_DVB_DsmccStreamEvent* events) {
    AnyHbbDsmccEngine* engine = hbb::streamEventEngine();
    dsmcc::AnyStreamInterface* streams = engine ? engine->streamInterface() : nullptr;
    if (subscription == nullptr || streams == nullptr || events == nullptr) return false;
    bool result = false;
    for (unsigned i = 0; i < count; ++i) {
        const char* name = events[i].eventName;
        if (name == nullptr || !(subscription->eventName() == name)) continue;
        result = subscription->enable(*streams, componentTag, name, events[i].eventId);
        if (!result) break;
    }
    return result;
}

int HBB_DVB_DsmccStreamEventUnsubscribe(HBB_DVB_DsmccStreamEventSubscription* subscription) {
    if (subscription == nullptr) return 0;
    delete subscription;
    return 1;
}
