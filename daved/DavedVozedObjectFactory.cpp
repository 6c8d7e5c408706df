// See DavedVozedObjectFactory.h.
#include "daved/DavedVozedObjectFactory.h"

#include "daved/DavedVozedVideoBroadcastBackend.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <atomic>

namespace {

QuoltTracer s_tracer("vozed_factory", false);
std::atomic<DavedVozedObjectFactory*> s_instance{nullptr};

}  // namespace

void setDavedVozedObjectFactoryInstance(DavedVozedObjectFactory* factory) { s_instance.store(factory); }

DavedVozedObjectFactory* davedVozedObjectFactoryInstance() { return s_instance.load(); }

extern "C" void init_daved_vozed_factory() {}

namespace VozedFactory {

VozedBackend* requestBackend(VozedBackend::VozedBackendType type, VozedClient* client) {
    DavedVozedObjectFactory* factory = s_instance.load();
    return factory ? factory->createVozedBackend(type, client) : nullptr;
}

void releaseBackend(VozedBackend* backend) {
    DavedVozedObjectFactory* factory = s_instance.load();
    if (factory) factory->discardVozedBackend(backend);
}

}  // namespace VozedFactory

DavedVozedObjectFactory::DavedVozedObjectFactory(AnyCommandThread& commandThread) : m_commandThread(commandThread) {}

DavedVozedObjectFactory::~DavedVozedObjectFactory() {
    if (s_instance.load() == this) s_instance.store(nullptr);
}

VozedBackend* DavedVozedObjectFactory::createVozedBackend(VozedBackend::VozedBackendType type, VozedClient* client) {
    switch (type) {
        case VozedBackend::VIDEO_BROADCAST: return new DavedVozedVideoBroadcastBackend(client);
        case VozedBackend::MEDIA_ELEMENT:
        case VozedBackend::AV_CONTROL:
            trace_output(&s_tracer, 3, 1, 0, trace_string("media back end of type %d: not offered\n", int(type)));
            return nullptr;
        default: return nullptr;
    }
}

void DavedVozedObjectFactory::discardVozedBackend(VozedBackend* backend) { delete backend; }

bool DavedVozedObjectFactory::createOipfVideoBroadcastObject(VideoBroadcastObject** out, AnyVbObjectEventGenerator* generator) {
    if (!out) return false;
    VideoBroadcastObject* object = new VideoBroadcastObject(m_commandThread, *this);
    {
        // Listed before it registers: its reports may queue commands at once.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_videoBroadcastObjects.push_back(object);
    }
    if (!object->initialise(generator)) {
        discardOipfVideoBroadcastObject(object);
        return false;
    }
    *out = object;
    return true;
}

void DavedVozedObjectFactory::discardOipfVideoBroadcastObject(VideoBroadcastObject* object) {
    if (!object) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find(m_videoBroadcastObjects.begin(), m_videoBroadcastObjects.end(), object);
        if (it != m_videoBroadcastObjects.end()) m_videoBroadcastObjects.erase(it);
    }
    delete object;
}

bool DavedVozedObjectFactory::isInstanceValid(const VideoBroadcastObject* object) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_videoBroadcastObjects.begin(), m_videoBroadcastObjects.end(), object) != m_videoBroadcastObjects.end();
}

size_t DavedVozedObjectFactory::videoBroadcastObjectCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_videoBroadcastObjects.size();
}
