// The carousel's stream event objects in memory for the engine's tests: a DSM-CC stream interface
// whose opens of a listed object complete at once (as a cached object does), each with the
// object's service, event list and event association tag, and whose event publishers are ones the
// test fires events through, as the stream event sections of the broadcast would.
#ifndef TESTS_MHEG_ENGINE_MEMORYSTREAMINTERFACE_H
#define TESTS_MHEG_ENGINE_MEMORYSTREAMINTERFACE_H

#include "slx/dsmcc/StreamInterface.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class MemoryStreamInterface : public dsmcc::StreamInterface {
public:
    struct Object {
        DIRU_DVBService service{-1, -1, -1, -1};
        unsigned eventTag = 0;
        dsmcc::VectorOfStreamEvent events;
    };

    // The publisher of one component: its listeners hear what the test fires.
    class Publisher : public dsmcc::AnyStreamEventPublisher {
    public:
        bool registerListener(dsmcc::AnyStreamEventListener& listener) override {
            std::lock_guard<std::mutex> lock(m_lock);
            if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end()) m_listeners.push_back(&listener);
            return true;
        }
        bool deregisterListener(dsmcc::AnyStreamEventListener& listener) override {
            std::lock_guard<std::mutex> lock(m_lock);
            auto at = std::find(m_listeners.begin(), m_listeners.end(), &listener);
            if (at == m_listeners.end()) return false;
            m_listeners.erase(at);
            return true;
        }
        // An event section (its id and version) arriving: under the publisher's lock, on the
        // caller's thread (the tests call it on the engine's, as the carousel engine does).
        void fire(unsigned eventId, unsigned version) {
            std::lock_guard<std::mutex> lock(m_lock);
            for (dsmcc::AnyStreamEventListener* listener : m_listeners) listener->notify(eventId, version, nullptr, 0);
        }
        size_t listeners() {
            std::lock_guard<std::mutex> lock(m_lock);
            return m_listeners.size();
        }

    private:
        std::mutex m_lock;
        std::vector<dsmcc::AnyStreamEventListener*> m_listeners;
    };

    dsmcc::AnyStreamRequest* streamOpen(const quolt::String& path, dsmcc::AnyStreamClient& client,
                                        const dsmcc::StreamRequestParameters*) override {
        Request* request;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_opened.push_back(path.charArray());
            auto object = objects.find(path.charArray());
            if (object == objects.end()) return nullptr;
            request = new Request(*this, path, object->second);
            ++m_open;
        }
        client.streamRequestCompleted(*request);
        return request;
    }
    bool streamClose(dsmcc::AnyStreamRequest* request) override {
        if (request == nullptr) return true;
        std::lock_guard<std::mutex> lock(m_lock);
        --m_open;
        delete static_cast<Request*>(request);
        return true;
    }
    dsmcc::AnyStreamEventPublisher* getEventPublisher(unsigned componentTag) override {
        std::lock_guard<std::mutex> lock(m_lock);
        return &m_publishers[componentTag];
    }
    bool releaseEventPublisher(dsmcc::AnyStreamEventPublisher*) override { return true; }

    Publisher& publisher(unsigned componentTag) {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_publishers[componentTag];
    }
    // The paths asked for, in order.
    std::vector<std::string> opened() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_opened;
    }
    // Requests opened and not yet closed.
    int open() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_open;
    }

    // By path as the engine asks for it ("/s/events"); filled before the engine opens any.
    std::map<std::string, Object> objects;

private:
    struct Request : dsmcc::AnyStreamRequest {
        Request(dsmcc::AnyStreamInterface& owner, const quolt::String& path, const Object& object) : owner(owner), path(path), object(object) {}
        dsmcc::AnyStreamInterface& streamInterface() const override { return owner; }
        const quolt::String& fullPath() const override { return path; }
        int status() const override { return kReady; }
        bool dvbService(DIRU_DVBService& service) const override {
            service = object.service;
            return true;
        }
        bool streamEvents(unsigned& eventAssociationTag, dsmcc::VectorOfStreamEvent& events) const override {
            if (object.events.empty()) return false;
            eventAssociationTag = object.eventTag;
            events = object.events;
            return true;
        }
        dsmcc::AnyStreamInterface& owner;
        quolt::String path;
        Object object;
    };

    std::mutex m_lock;
    std::map<unsigned, Publisher> m_publishers;
    std::vector<std::string> m_opened;
    int m_open = 0;
};

#endif
