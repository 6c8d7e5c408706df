// The stream event subscriptions of one video/broadcast object: one subscription per (stream
// event object's dvb: address, event name, listener). Each registers its event name with the
// DSM-CC layer's stream events, mounts the current service's carousel, opens the stream event
// object and hands its component tag and event list over; events and errors reach the object's
// event generator as generateStreamEvent calls, always on the command thread. An address naming
// another service than the one presented is refused, as is a textual service identifier.
#ifndef HBB_SRC_STREAMEVENTREGISTRY_H
#define HBB_SRC_STREAMEVENTREGISTRY_H

#include "hbb_src/HbbDvbTypes.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class AnyCommandThread;
class AnyVbObjectEventGenerator;

namespace hbb {

class StreamEventRegistry;
class StreamEventReader;

class StreamEventSubscription {
public:
    StreamEventSubscription(const std::string& url, const std::string& eventName, void* listener,
                            AnyVbObjectEventGenerator* generator, AnyCommandThread& commandThread);
    ~StreamEventSubscription();
    bool initialise(StreamEventRegistry& registry);
    bool start(unsigned componentTag, unsigned eventCount, const HBB_DVB_DsmccStreamEvent* events);
    void stop();
    void onEvent(const unsigned char* payload, unsigned length);
    void onError();
    const std::string& url() const { return m_url; }
    const std::string& eventName() const { return m_eventName; }
    void* listener() const { return m_listener; }
    // The reader's DSM-CC report, on the command thread.
    void readerAvailable(HBB_DVB_DsmccStreamHandle* handle, bool available);
    // The DSM-CC layer's call-back (its thread): queues the event for the command thread.
    static void streamEventCallbackStatic(void* subscription, const char* eventName, const unsigned char* payload,
                                          unsigned length);

private:
    std::string m_url;
    std::string m_eventName;
    void* m_listener;
    AnyVbObjectEventGenerator* m_generator;
    AnyCommandThread& m_commandThread;
    StreamEventReader* m_reader = nullptr;
    HBB_DVB_DsmccStreamEventSubscription* m_handle = nullptr;
};

class StreamEventRegistry {
public:
    explicit StreamEventRegistry(AnyCommandThread& commandThread);
    ~StreamEventRegistry();
    bool initialise(AnyVbObjectEventGenerator* generator);
    StreamEventSubscription* add(const std::string& url, const std::string& eventName, void* listener);
    StreamEventSubscription* find(const std::string& url, const std::string& eventName, void* listener) const;
    bool remove(const std::string& url, const std::string& eventName, void* listener, bool error);
    bool remove(StreamEventSubscription* subscription, bool error);
    bool start(StreamEventSubscription* subscription, unsigned componentTag, unsigned eventCount,
               const HBB_DVB_DsmccStreamEvent* events);
    bool contains(const StreamEventSubscription* subscription) const;
    size_t size() const { return m_subscriptions.size(); }
    AnyCommandThread& commandThread() { return m_commandThread; }

private:
    bool destroy(StreamEventSubscription* subscription, bool error);

    AnyCommandThread& m_commandThread;
    AnyVbObjectEventGenerator* m_generator = nullptr;
    std::vector<StreamEventSubscription*> m_subscriptions;
    // Set while the registry lives: commands queued for it check it before they touch it.
    std::shared_ptr<StreamEventRegistry*> m_alive;

public:
    const std::shared_ptr<StreamEventRegistry*>& alive() const { return m_alive; }
};

// Mounts the carousel a stream event object's address names (of the service presented) and
// opens the object; tells the registry when the DSM-CC layer reports it.
class StreamEventReader {
public:
    StreamEventReader(StreamEventRegistry& registry, StreamEventSubscription& subscription, AnyCommandThread& commandThread);
    ~StreamEventReader();
    bool start();
    void stop();
    void dsmccStreamAvailable(HBB_DVB_DsmccStreamHandle* handle, bool available);
    static void dsmccStreamAvailableCallbackStatic(void* reader, HBB_DVB_DsmccStreamHandle* handle, bool available);
    // Whether the address's carousel can be used: refused for a textual service identifier and
    // for a triplet of another service than the one presented; mounted when it names one.
    static bool selectCarousel(const char* url, std::string& path);

private:
    StreamEventRegistry& m_registry;
    StreamEventSubscription& m_subscription;
    AnyCommandThread& m_commandThread;
    std::atomic<HBB_DVB_DsmccStreamHandle*> m_handle{nullptr};
};

}  // namespace hbb

#endif
