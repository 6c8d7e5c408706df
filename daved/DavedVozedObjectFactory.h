// The program's side of the engine's media back ends: VozedFactory::requestBackend and
// releaseBackend (Vozed.h) answer through the one factory the message processor makes at the
// browser's start. It makes the back ends (type 2 the video/broadcast back end; types 0 and 1 the
// media back end of broadband media, of which one plays at a time: making one force-stops the
// one before, and one that plays again force-stops the one that took the player over), makes and
// tracks the HbbTV objects behind them and tells those objects' delayed commands whether their
// object still exists. A/V control objects are deleted on the factory's player command thread
// ("DavedOOIFObjectFactoryPlayerCommand"), after the work queued there for them.
#ifndef DAVED_DAVEDVOZEDOBJECTFACTORY_H
#define DAVED_DAVEDVOZEDOBJECTFACTORY_H

#include "hbb_src/AVControlObject.h"
#include "hbb_src/VideoBroadcastObject.h"
#include "platform/browser/media/Vozed.h"
#include "utilities/CommandThread.h"

#include <mutex>
#include <vector>

class AnyCommandThread;

class DavedVozedMediaBackend;

class DavedVozedObjectFactory : public AnyAVControlObjectInstanceChecker, public AnyVideoBroadcastObjectInstanceChecker {
public:
    explicit DavedVozedObjectFactory(AnyCommandThread& commandThread);
    ~DavedVozedObjectFactory() override;

    VozedBackend* createVozedBackend(VozedBackend::VozedBackendType type, VozedClient* client);
    void discardVozedBackend(VozedBackend* backend);

    bool createOipfVideoOnDemandObject(AVControlObject** out, AnyAVControlObjectEventGenerator* generator);
    // Unlisted at once, deleted later on the player command thread.
    void discardOipfVideoOnDemandObject(AVControlObject* object);
    void markAVControlObjectAsUsed(AVControlObject*) {}
    bool isInstanceValid(const AVControlObject* object) override;
    size_t avControlObjectCount();
    DavedVozedMediaBackend* currentMediaBackend() const { return m_currentMediaBackend; }
    // A media back end about to play becomes the current one; the one current before is
    // force-stopped first (engine thread).
    void takePlayer(DavedVozedMediaBackend* backend);
    // A media back end that goes is no longer the current one.
    void forgetPlayer(const DavedVozedMediaBackend* backend) {
        if (backend == m_currentMediaBackend) m_currentMediaBackend = nullptr;
    }

    bool createOipfVideoBroadcastObject(VideoBroadcastObject** out, AnyVbObjectEventGenerator* generator);
    void discardOipfVideoBroadcastObject(VideoBroadcastObject* object);
    bool isInstanceValid(const VideoBroadcastObject* object) override;
    size_t videoBroadcastObjectCount();

private:
    AnyCommandThread& m_commandThread;
    std::mutex m_mutex;  // the object lists: the instance checks come from commands
    std::vector<AVControlObject*> m_avControlObjects;
    std::vector<VideoBroadcastObject*> m_videoBroadcastObjects;
    DavedVozedMediaBackend* m_currentMediaBackend = nullptr;  // engine thread
    CommandThread m_playerThread;
};

// The instance VozedFactory answers through (null: no back ends).
void setDavedVozedObjectFactoryInstance(DavedVozedObjectFactory* factory);
DavedVozedObjectFactory* davedVozedObjectFactoryInstance();
// Keeps the factory's functions in the program (the core's start-up calls it).
extern "C" void init_daved_vozed_factory();

#endif
