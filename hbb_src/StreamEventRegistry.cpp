// See StreamEventRegistry.h.
#include "hbb_src/StreamEventRegistry.h"

#include "hbb/dvburl/DvbUrl.h"
#include "hbb_src/HbbDvb.h"
#include "hbb_src/VideoBroadcastObject.h"
#include "utilities/AnyCommand.h"
#include "utilities/AnyCommandThread.h"
#include "utilities/FunctionCommand.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace hbb {

namespace {

QuoltTracer s_tracer("hbb_src/StreamEvents", false);

// Work queued for the registry's command thread; dropped when the registry has gone meanwhile.
class RegistryCommand : public AnyCommand {
public:
    // Only a weak pointer is kept from the shared one passed in, so a command waiting in the queue
    // does not prolong the life of the registry's marker.
    RegistryCommand(const std::shared_ptr<StreamEventRegistry*>& registry, std::function<void(StreamEventRegistry&)> work)
        : m_registry(registry), m_work(std::move(work)) {}
    void execute() override {
        std::shared_ptr<StreamEventRegistry*> registry = m_registry.lock();
        // Both tests are needed: lock() fails once the marker itself is gone, and a null inside it
        // means the registry's destructor has already begun.
        if (registry && *registry) m_work(**registry);
    }

private:
    std::weak_ptr<StreamEventRegistry*> m_registry;
    std::function<void(StreamEventRegistry&)> m_work;
};

// Writes two upper-case digits per byte, high half first: the bytes 0x4A 0x0F become "4A0F". A
// length of zero gives an empty text and never reads the payload.
std::string hexText(const unsigned char* payload, unsigned length) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size_t(length) * 2);
    for (unsigned i = 0; i < length; ++i) {
        text += digits[payload[i] >> 4];
        text += digits[payload[i] & 0xF];
    }
    return text;
}

}  // namespace

// Subscription.

StreamEventSubscription::StreamEventSubscription(const std::string& url, const std::string& eventName, void* listener,
                                                 AnyVbObjectEventGenerator* generator, AnyCommandThread& commandThread)
    : m_url(url), m_eventName(eventName), m_listener(listener), m_generator(generator), m_commandThread(commandThread) {}

// Runs after stop() or after a failed initialise(). Both leave m_handle null, so the unsubscribe
// call here is then given null. Deleting the reader closes its stream if that is still open.
StreamEventSubscription::~StreamEventSubscription() {
    delete m_reader;
    HBB_DVB_DsmccStreamEventUnsubscribe(m_handle);
}

// The event name is subscribed before the reader starts, because the reader's report leads to
// start(), which needs m_handle to set the source. On failure both steps are undone and add()
// deletes the object.
bool StreamEventSubscription::initialise(StreamEventRegistry& registry) {
    m_handle = HBB_DVB_DsmccStreamEventSubscribe(m_eventName.c_str(), streamEventCallbackStatic, this);
    if (m_handle) {
        m_reader = new StreamEventReader(registry, *this, m_commandThread);
        if (m_reader->start()) return true;
    }
    // Reached when either step failed; m_reader is still null if the subscribe call gave no
    // handle, and deleting null does nothing.
    delete m_reader;
    m_reader = nullptr;
    HBB_DVB_DsmccStreamEventUnsubscribe(m_handle);
    m_handle = nullptr;
    return false;
}

bool StreamEventSubscription::start(unsigned componentTag, unsigned eventCount, const HBB_DVB_DsmccStreamEvent* events) {
    const bool done = m_handle && HBB_DVB_DsmccStreamEventSetSource(m_handle, componentTag, eventCount, events);
    // The event list was obtained from the open stream object, so that object is closed only after
    // the source has been set. From here on events arrive through m_handle and the reader is idle.
    if (m_reader) m_reader->stop();
    // The listener hears of the failure here, which is why StreamEventRegistry::start() then
    // removes the subscription without a second error.
    if (!done) onError();
    return done;
}

// The reader is stopped but not deleted, since this call can come from inside the reader's own
// dsmccStreamAvailable(). A second call is harmless for the reader, whose handle is already null.
void StreamEventSubscription::stop() {
    if (m_reader) m_reader->stop();
    HBB_DVB_DsmccStreamEventUnsubscribe(m_handle);
    m_handle = nullptr;
    m_generator = nullptr;  // nothing more reaches the listener
}

void StreamEventSubscription::readerAvailable(HBB_DVB_DsmccStreamHandle* handle, bool available) {
    if (m_reader) m_reader->dsmccStreamAvailable(handle, available);
}

// Delivers the payload twice, as hex digits and as raw bytes: the two bytes of "hi" arrive as
// "6869" and "hi". Event commands still queued when stop() runs end at the generator test.
void StreamEventSubscription::onEvent(const unsigned char* payload, unsigned length) {
    if (!m_generator) return;
    m_generator->generateStreamEvent(m_listener, m_url, m_eventName, hexText(payload, length),
                                     std::string(reinterpret_cast<const char*>(payload), length),
                                     AnyVbObjectEventGenerator::STREAM_EVENT_EVENT);
}

void StreamEventSubscription::onError() {
    if (!m_generator) return;
    m_generator->generateStreamEvent(m_listener, m_url, m_eventName, "", "", AnyVbObjectEventGenerator::STREAM_EVENT_ERROR);
}

void StreamEventSubscription::streamEventCallbackStatic(void* subscription, const char*, const unsigned char* payload,
                                                        unsigned length) {
    StreamEventSubscription* s = static_cast<StreamEventSubscription*>(subscription);
    if (!s) return;
    // The payload is copied because the command runs later on another thread, when the caller's
    // buffer may be gone. A null payload gives an empty copy whatever the length says.
    std::vector<unsigned char> copy(payload, payload + (payload ? length : 0));
    // The subscription is deleted only by a command queued behind this one (see destroy()).
    s->m_commandThread.enqueueCommand(new FunctionCommand([s, copy]() { s->onEvent(copy.data(), unsigned(copy.size())); }));
}

// Registry.

StreamEventRegistry::StreamEventRegistry(AnyCommandThread& commandThread)
    : m_commandThread(commandThread), m_alive(std::make_shared<StreamEventRegistry*>(this)) {}

// The marker is cleared first so that registry commands run from then on do nothing. Listeners get
// no error for subscriptions ended this way. Their deletion is queued, so the command thread has
// to outlive the registry.
StreamEventRegistry::~StreamEventRegistry() {
    *m_alive = nullptr;
    std::vector<StreamEventSubscription*> all;
    // With the list emptied before the loop, contains() already answers false for every
    // subscription being destroyed.
    all.swap(m_subscriptions);
    for (StreamEventSubscription* s : all) destroy(s, false);
}

// Has to come before add(), which returns null without a generator. Each subscription takes its
// own copy of the pointer when it is made, so a later call affects new subscriptions only.
bool StreamEventRegistry::initialise(AnyVbObjectEventGenerator* generator) {
    m_generator = generator;
    return true;
}

// The registry owns the result; the pointer may be used until the subscription is removed. Null
// means no generator, or that the subscribe, mount or open step was refused.
StreamEventSubscription* StreamEventRegistry::add(const std::string& url, const std::string& eventName, void* listener) {
    if (!m_generator) return nullptr;
    StreamEventSubscription* s = new StreamEventSubscription(url, eventName, listener, m_generator, m_commandThread);
    m_subscriptions.push_back(s);  // listed before the reader starts: its report may come at once
    if (!s->initialise(*this)) {
        m_subscriptions.erase(std::find(m_subscriptions.begin(), m_subscriptions.end(), s));
        delete s;
        trace_output(&s_tracer, 3, 1, 0, trace_string("stream event %s of %s refused\n", eventName.c_str(), url.c_str()));
        return nullptr;
    }
    return s;
}

// All three parts must match, the listener by its address, so two listeners for the same event
// have separate subscriptions.
StreamEventSubscription* StreamEventRegistry::find(const std::string& url, const std::string& eventName, void* listener) const {
    for (StreamEventSubscription* s : m_subscriptions)
        if (s->url() == url && s->eventName() == eventName && s->listener() == listener) return s;
    return nullptr;
}

// Compares addresses without following them, so a queued command may ask about a subscription that
// has been deleted meanwhile.
bool StreamEventRegistry::contains(const StreamEventSubscription* subscription) const {
    return std::find(m_subscriptions.begin(), m_subscriptions.end(), subscription) != m_subscriptions.end();
}

bool StreamEventRegistry::remove(const std::string& url, const std::string& eventName, void* listener, bool error) {
    // When nothing matches, find() gives null and the other remove() answers false.
    return remove(find(url, eventName, listener), error);
}

bool StreamEventRegistry::remove(StreamEventSubscription* subscription, bool error) {
    auto it = std::find(m_subscriptions.begin(), m_subscriptions.end(), subscription);
    if (!subscription || it == m_subscriptions.end()) return false;
    // Taken off the list before it is destroyed, so that a report still queued for it finds it
    // unlisted and a second remove() returns false without touching it.
    m_subscriptions.erase(it);
    return destroy(subscription, error);
}

bool StreamEventRegistry::destroy(StreamEventSubscription* subscription, bool error) {
    if (!subscription) return true;
    // The error goes out before stop(), which clears the generator; the other way round the
    // listener would never hear of it.
    if (error) subscription->onError();
    subscription->stop();
    // Deleted behind the commands already queued for it.
    return m_commandThread.enqueueCommand(new FunctionCommand([subscription]() { delete subscription; }));
}

bool StreamEventRegistry::start(StreamEventSubscription* subscription, unsigned componentTag, unsigned eventCount,
                                const HBB_DVB_DsmccStreamEvent* events) {
    // The pointer is checked against the list before it is followed.
    if (!contains(subscription)) return false;
    if (subscription->start(componentTag, eventCount, events)) return true;
    // After a false result the caller must not use the subscription again: its deletion is already
    // queued.
    remove(subscription, false);
    return false;
}

// Reader.

StreamEventReader::StreamEventReader(StreamEventRegistry& registry, StreamEventSubscription& subscription,
                                     AnyCommandThread& commandThread)
    : m_registry(registry), m_subscription(subscription), m_commandThread(commandThread) {}

StreamEventReader::~StreamEventReader() { stop(); }

// Gives the object's path through the second argument and mounts a carousel only where the address
// calls for one. True without a mount is possible for an address without a service triplet or with
// a component marked as current.
bool StreamEventReader::selectCarousel(const char* text, std::string& path) {
    DvbUrl url;
    DvbUrlParser parser;
    if (!parser.parse(url, text) || !url.isValid()) return false;
    path = url.dvbAbsPath().charArray() ? url.dvbAbsPath().charArray() : "";
    // A negative service id means the address carries no triplet. It is then accepted as it
    // stands, unless it names its service by text.
    if (url.serviceId() < 0) return url.textualServiceIdentifier().length() == 0;
    HBB_DVB_Channel current = {};
    if (!HBB_DVB_GetChannelInfoByID(HBB_DVB_GetCurrentChannel(), &current)) return false;
    // All three ids must agree: with 1/2/3 presented, an address for 1/2/4 is refused even though
    // network and transport stream match.
    if (url.originalNetworkId() != current.originalNetworkId || url.transportStreamId() != current.transportStreamId ||
        url.serviceId() != current.serviceId) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%s names another service than the one presented: refused\n", text));
        return false;
    }
    // Kind and value tell the mount call what was named: 0 and -1 for nothing in particular, 1
    // with a carousel id, 2 with a component tag. Carousel id 5 gives 1 and 5; component tag 11
    // gives 2 and 11.
    int kind = 0, value = -1;
    // A carousel id in the address takes precedence; the components are then not looked at.
    if (url.carouselId() >= 0) {
        kind = 1;
        value = url.carouselId();
    } else {
        for (unsigned i = 0; i < url.numComponents(); ++i) {
            const DvbUrlServiceComponent c = url.component(i);
            // Components of other types are skipped, and the first data or tag-only one decides
            // the outcome.
            if (c.type() != DvbUrlServiceComponent::kData && c.type() != DvbUrlServiceComponent::kTagOnly) continue;
            // The current component needs no new mount.
            if (c.id() == DvbUrlServiceComponent::kCurrent) return true;
            if (c.id() == DvbUrlServiceComponent::kComponentTag) {
                kind = 2;
                value = c.componentTag();
            } else if (c.id() != DvbUrlServiceComponent::kDefault) {
                // A default component falls through and keeps kind 0; an id of any other form is
                // refused.
                return false;
            }
            break;
        }
    }
    // Only a result of exactly 1 counts as mounted.
    return HBB_DVB_DsmccMountCarousel(current.originalNetworkId, current.transportStreamId, current.serviceId, kind, value) == 1;
}

bool StreamEventReader::start() {
    std::string path;
    if (!selectCarousel(m_subscription.url().c_str(), path)) return false;
    HBB_DVB_DsmccStreamHandle* handle = HBB_DVB_DsmccStreamOpen(path.c_str(), dsmccStreamAvailableCallbackStatic, this);
    HBB_DVB_DsmccStreamHandle* none = nullptr;
    // Stores the handle only if the call-back has not done so already during the open.
    if (handle) m_handle.compare_exchange_strong(none, handle);
    return m_handle != nullptr;
}

void StreamEventReader::stop() {
    // The exchange hands the handle to one caller only, so it is closed once even if stop() runs
    // again from the destructor.
    HBB_DVB_DsmccStreamHandle* handle = m_handle.exchange(nullptr);
    if (handle) HBB_DVB_DsmccStreamClose(handle);
}

void StreamEventReader::dsmccStreamAvailableCallbackStatic(void* reader, HBB_DVB_DsmccStreamHandle* handle, bool available) {
    StreamEventReader* r = static_cast<StreamEventReader*>(reader);
    if (!r) return;
    // The report may come inside the open, before the open has given the handle back.
    HBB_DVB_DsmccStreamHandle* none = nullptr;
    r->m_handle.compare_exchange_strong(none, handle);
    StreamEventSubscription* subscription = &r->m_subscription;
    // Only the subscription's address and the report travel with the command; the reader is
    // reached through the subscription once that is known to be listed.
    r->m_commandThread.enqueueCommand(new RegistryCommand(r->m_registry.alive(), [subscription, handle, available](StreamEventRegistry& registry) {
        // A listed subscription still has the reader that asked.
        if (registry.contains(subscription)) subscription->readerAvailable(handle, available);
    }));
}

void StreamEventReader::dsmccStreamAvailable(HBB_DVB_DsmccStreamHandle* handle, bool available) {
    // A report that is negative, or that concerns a handle since closed or replaced, ends the
    // subscription without an error to the listener. The reader is deleted along with it by a
    // later command.
    if (!m_handle || handle != m_handle || !available) {
        m_registry.remove(&m_subscription, false);
        return;
    }
    // Tag, count and event list are read while the stream is still open, because the call they are
    // passed to closes it.
    m_registry.start(&m_subscription, unsigned(HBB_DVB_DsmccStreamGetComponentTag(handle)),
                     HBB_DVB_DsmccStreamGetEventCount(handle), HBB_DVB_DsmccStreamGetEvents(handle));
}

}  // namespace hbb
