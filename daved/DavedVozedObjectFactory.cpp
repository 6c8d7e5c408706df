// See DavedVozedObjectFactory.h.
#include "daved/DavedVozedObjectFactory.h"

#include "daved/DavedVozedMediaBackend.h"
#include "daved/DavedVozedVideoBroadcastBackend.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <atomic>

namespace {

// Makes and deletes the media back ends and the HbbTV objects they drive, reached through one
// global instance pointer. An engine request goes through VozedFactory to createVozedBackend; the
// back end then asks the factory for its object in initBackend and returns it in its destructor.
// Both object lists share m_mutex, which isInstanceValid also takes, while m_currentMediaBackend
// has no lock and belongs to the engine thread. The two kinds of object end differently: A/V
// control objects on the player thread, broadcast objects on the caller's.
QuoltTracer s_tracer("vozed_factory", false);
std::atomic<DavedVozedObjectFactory*> s_instance{nullptr};

// Deletes an A/V control object on the player thread (after the work queued there for it); a
// command deleted unrun deletes it too.
class DeleteAVObjectCommand : public AnyCommand {
public:
    explicit DeleteAVObjectCommand(AVControlObject* object) : m_object(object) {}
    ~DeleteAVObjectCommand() override { delete m_object; }
    void execute() override {
        delete m_object;
        // Nulled so that the destructor, which also deletes, finds nothing left after a run.
        m_object = nullptr;
    }

private:
    AVControlObject* m_object;
};

}  // namespace

// Stores the pointer without taking ownership; the factory's destructor clears it again.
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

DavedVozedObjectFactory::DavedVozedObjectFactory(AnyCommandThread& commandThread) : m_commandThread(commandThread) {
    // A thread that fails to start is traced and construction goes on. The destructor therefore
    // checks isStarted before it ends the thread.
    if (!m_playerThread.initialise("DavedOOIFObjectFactoryPlayerCommand", 3, 0x8000, 256))
        trace_output(&s_tracer, 1, 1, 0, trace_string("the player command thread did not start\n"));
}

DavedVozedObjectFactory::~DavedVozedObjectFactory() {
    // Cleared just when it still points here, so destroying an older factory does not unregister a
    // newer one.
    if (s_instance.load() == this) s_instance.store(nullptr);
    // The objects still queued for deletion go first.
    if (m_playerThread.isStarted() && !m_playerThread.isTerminated()) m_playerThread.terminateAndWaitForExit();
}

VozedBackend* DavedVozedObjectFactory::createVozedBackend(VozedBackend::VozedBackendType type, VozedClient* client) {
    switch (type) {
        case VozedBackend::VIDEO_BROADCAST: return new DavedVozedVideoBroadcastBackend(client);
        case VozedBackend::MEDIA_ELEMENT:
        case VozedBackend::AV_CONTROL:
            // The one before is stopped when the new one is made, not when it first plays.
            if (m_currentMediaBackend) m_currentMediaBackend->forceStop();
            m_currentMediaBackend = new DavedVozedMediaBackend(type, client);
            return m_currentMediaBackend;
        default: return nullptr;
    }
}

void DavedVozedObjectFactory::takePlayer(DavedVozedMediaBackend* backend) {
    // The back end that already holds the player is left alone, as stopping it would end its own
    // play.
    if (!backend || backend == m_currentMediaBackend) return;
    if (m_currentMediaBackend) m_currentMediaBackend->forceStop();
    m_currentMediaBackend = backend;
}

void DavedVozedObjectFactory::discardVozedBackend(VozedBackend* backend) {
    // Cleared before the delete, so the pointer does not refer to a back end that is being
    // destroyed. The delete comes back into this factory through the back end's destructor.
    if (backend && backend == m_currentMediaBackend) m_currentMediaBackend = nullptr;
    delete backend;
}

bool DavedVozedObjectFactory::createOipfVideoOnDemandObject(AVControlObject** out, AnyAVControlObjectEventGenerator* generator) {
    if (!out) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    AVControlObject* object = new AVControlObject(m_commandThread, m_playerThread, *this);
    // Success is exactly 1. An object that fails was not listed yet and has been given no player
    // work here, so it is deleted directly.
    if (object->initialise(generator) != 1) {
        delete object;
        return false;
    }
    m_avControlObjects.push_back(object);
    *out = object;
    return true;
}

void DavedVozedObjectFactory::discardOipfVideoOnDemandObject(AVControlObject* object) {
    if (!object) return;
    {
        // The lock ends with this block, before the command is queued. A refused command deletes
        // the object on this thread, and m_mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find(m_avControlObjects.begin(), m_avControlObjects.end(), object);
        if (it != m_avControlObjects.end()) m_avControlObjects.erase(it);
    }
    // Refused, the command is deleted at once, and the object with it.
    m_playerThread.enqueueCommand(new DeleteAVObjectCommand(object));
}

bool DavedVozedObjectFactory::isInstanceValid(const AVControlObject* object) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Compares addresses and does not follow the pointer, so a delayed command may ask about an
    // object that has been deleted.
    return std::find(m_avControlObjects.begin(), m_avControlObjects.end(), object) != m_avControlObjects.end();
}

size_t DavedVozedObjectFactory::avControlObjectCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_avControlObjects.size();
}

bool DavedVozedObjectFactory::createOipfVideoBroadcastObject(VideoBroadcastObject** out, AnyVbObjectEventGenerator* generator) {
    if (!out) return false;
    VideoBroadcastObject* object = new VideoBroadcastObject(m_commandThread, *this);
    {
        // Listed before it registers: its reports may queue commands at once.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_videoBroadcastObjects.push_back(object);
    }
    if (!object->initialise(generator)) {
        // The object is already listed at this point, so it must go through discard to leave the
        // list as well as be deleted.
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
    // Deleted on the calling thread, after the lock is released and once it is off the list.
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
