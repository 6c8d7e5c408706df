#include "mheg/engine/MhegEventLoop.h"

#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/diru/DiruVideo.h"
#include "mheg/engine/ActionDispatch.h"
#include "mheg/engine/Audio.h"
#include "mheg/engine/AnyMhegProviders.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Bitmap.h"
#include "mheg/engine/EngineIdentity.h"
#include "mheg/engine/EntryField.h"
#include "mheg/engine/EventData.h"
#include "mheg/engine/Ingredient.h"
#include "mheg/engine/Interactible.h"
#include "mheg/engine/Link.h"
#include "mheg/engine/Program.h"
#include "mheg/engine/Scene.h"
#include "mheg/engine/Stream.h"
#include "mheg/engine/Video.h"
#include "mheg/engine/KeypressProcessor.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MediaPlayerCallback.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/host/AnyMhegFilesystem.h"
#include "mheg/host/MhegCarouselInterface.h"
#include "mheg/host/MhegApplicationStack.h"
#include "mheg/host/HybridMhegFilesystem.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "mheg/host/MhegSynchronousFileOpener.h"
#include "slx/dsmcc/AnyStreamInterface.h"
#include "utilities/AnyCommand.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"

#include <string>

static QuoltTracer s_tracer("mheg_event", false);

void keepOrDelete(ActionQueue* queue, bool keep);

namespace {

bool s_forcedRedraw = false;
bool s_running = false;
bool s_wait = false;
bool s_restart = false;
// An auto-boot whose application has not started (yet): when the loop becomes idle with it still
// set, the boot application did not start (it does not decode, or its file never came), and the
// next search waits a while, or a broken boot application would be fetched again at once, for
// ever.
bool s_bootNotStarted = false;
constexpr unsigned kSearchAfterFailedBootMs = 2000;
// The loop launched an application (the auto-boot's, or a spawned application's caller) whose file
// has not come yet: until it does, the idle loop serves the other messages as they come, instead
// of emptying the queues, which would drop the file's completion and leave the application's
// group behind, so that no later launch of the name could start.
bool s_launchPending = false;
// An auto-boot handed back while no service may run MHEG is searched for again after this.
constexpr unsigned kSearchAfterHandedBackMs = 1000;

void freeBootPath(uintptr_t word) { delete[] reinterpret_cast<char*>(word); }

MhegCarouselInterface* carousel() {
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    return profile != nullptr ? profile->getMhegCarouselInterface() : nullptr;
}

void searchForBootApplication(const char* path) {
    if (MhegCarouselInterface* interface = carousel()) interface->searchForMhegBootApp(path);
}

// A boot search put off for a while: a timer's message brings it back to the loop, which serves
// every other message meanwhile (keys, resident programs' results, the host's commands). Engine
// thread only.
struct DeferredSearch {
    unsigned timer = 0;
    bool pending = false;
    bool handedBack = false;  // an auto-boot handed back: searched for with its path when due
    char* path = nullptr;
};
DeferredSearch s_deferred;
// A message the loop served searched itself: the loop's own search after it would only repeat it.
bool s_searched = false;

void deferredSearchDue(void*) {
    ZIDAD_Message message = {{MSG_DEFERRED_BOOT_SEARCH, 0, 0}};
    PassMsgToAsyncEventQueue(&message);
}

// The search put off is due: an auto-boot handed back is searched for here; otherwise the loop's
// own search follows once no application runs. A message of a deferral done already does nothing.
void runDeferredSearch() {
    if (!s_deferred.pending) return;
    s_deferred.pending = false;
    char* path = s_deferred.path;
    s_deferred.path = nullptr;
    if (s_deferred.handedBack) {
        searchForBootApplication(path);
        s_searched = true;
    }
    delete[] path;
}

// Puts the next search off for ms, taking the path (may be null); a later deferral replaces an
// earlier one. A timer that cannot be armed makes the search due at once.
void deferSearch(bool handedBack, char* path, unsigned ms) {
    delete[] s_deferred.path;
    s_deferred.path = path;
    s_deferred.handedBack = handedBack;
    s_deferred.pending = true;
    bool armed = s_deferred.timer != 0 ? QuoltTimerStart(s_deferred.timer, ms)
                                       : QuoltTimerCreateStarted(deferredSearchDue, nullptr, &s_deferred.timer, QUOLT_TIMER_KEPT, ms);
    if (!armed) runDeferredSearch();
}

void endDeferredSearch() {
    if (s_deferred.timer != 0) QuoltTimerDestroy(s_deferred.timer);
    delete[] s_deferred.path;
    s_deferred = DeferredSearch();
}

// The stream the completion names takes it when the request is still its own; the request is
// only compared until then (a stream closes its requests itself).
void streamObjectCompleted(bool available, const dsmcc::AnyStreamRequest* request, unsigned target) {
    Stream* stream = Stream::retrieve(target & 0x7FFFFFFFu);
    if (stream == nullptr) return;
    if (available) stream->DsmccStreamObjectAvailable(request);
    else stream->DsmccStreamObjectUnavailable(request);
    ScreenUpdate();
}

// A stream event the link received: only that link fires, once.
void streamEventArrived(const char* name, unsigned linkRef) {
    Root* object = Group::retrieveAnyObject(linkRef & 0x7FFFFFFFu);
    if (object == nullptr || object->GetType() != Root::kLink || name == nullptr) return;
    ActionQueue* queue = static_cast<Link*>(object)->ProcessStreamEventMessage(name);
    if (queue == nullptr) return;
    if (Application::CurrentApplication() != nullptr) keepOrDelete(queue, runActionQueue(queue));
    else delete queue;
}

void freeTargetedPayload(ZIDAD_Message& message) {
    if (message.word[2] != 0 && message.word[1] != 0) freeEventData(reinterpret_cast<EngineEventData*>(message.word[1]));
}

// Discards every message of a queue by the discarding rules; the pass stops at a message whose
// rule says so.
// A discard takes what was queued when it began (the depth counts a send in progress too): what
// posters send meanwhile is left for later, so posters that never pause cannot hold it, and with
// it the engine's stop, off.
void discardQueue(ZIDAD_MessageQueue* queue) {
    if (queue == nullptr) return;
    unsigned queued = queue == mheg::transitionQueue() ? mheg::transitionDepth() : mheg::asyncDepth();
    ZIDAD_Message message;
    for (; queued > 0 && mheg::takeFrom(queue, message, 0); --queued) {
        if (!discardMessage(message, false)) return;
    }
}

void discardOverflow() {
    ZIDAD_Message message;
    for (unsigned listed = mheg::overflowDepth(); listed > 0 && mheg::takeOverflowHead(message); --listed) discardMessage(message, true);
}

void emptyQueues() {
    ZIDAD_MutexLock(mheg::keyMutex());
    mheg::keysQueued() = 0;
    mheg::keysToIgnore() = 0;
    discardQueue(mheg::asyncQueue());
    ZIDAD_MutexUnlock(mheg::keyMutex());
    discardOverflow();
    discardQueue(mheg::transitionQueue());
}

void availabilityNotice(uintptr_t notice) {
    bool& forced = mheg::availabilityForced();
    bool& signalled = mheg::availabilitySignalled();
    switch (notice) {
        case 2: forced = true; DIRU_NotifyMHEGServiceAvailable(1); break;
        case 3: forced = false; DIRU_NotifyMHEGServiceAvailable(signalled ? 1 : 0); break;
        case 1: signalled = false; DIRU_NotifyMHEGServiceAvailable(forced ? 1 : 0); break;
        default: signalled = true; DIRU_NotifyMHEGServiceAvailable(1); break;
    }
}

void keyPath(int key) {
    ZIDAD_MutexLock(mheg::keyMutex());
    if (mheg::keysQueued() > 0) --mheg::keysQueued();
    bool drop = mheg::keysToIgnore() > 0;
    if (drop) --mheg::keysToIgnore();
    ZIDAD_MutexUnlock(mheg::keyMutex());
    Scene* scene = Scene::CurrentScene();
    if (drop || scene == nullptr) return;
    EngineEventData data;
    data.type = EngineEventData::INTEGER;
    data.value = key;
    processEngineEvent(MHEG_EVENT_USER_INPUT, scene->engineRef(), &data);
}

void engineEventPath(int value) {
    ZIDAD_MutexLock(mheg::keyMutex());
    bool ignoring = mheg::keysToIgnore() != 0;
    ZIDAD_MutexUnlock(mheg::keyMutex());
    if (ignoring && KeypressProcessor::isEngineEventAKey(value)) return;
    Application* application = Application::CurrentApplication();
    if (application == nullptr) return;
    EngineEventData data;
    data.type = EngineEventData::INTEGER;
    data.value = value;
    processEngineEvent(MHEG_EVENT_ENGINE_EVENT, application->engineRef(), &data);
}

// The application's pending actions once it waits no more (a program that ended, a transition
// that completed): run until the application waits again.
void resumeIfIdle() {
    Application* application = Application::CurrentApplication();
    if (application != nullptr && application->appStatus() == 0 && application->hasPendingActions()) resumePendingActions(application);
}

void fileAvailable(ZIDAD_Message& message, bool available) {
    MhegFileCompletion* record = reinterpret_cast<MhegFileCompletion*>(message.word[1]);
    if (record == nullptr || record->filesystem == nullptr || record->handle == nullptr) {
        delete record;
        return;
    }
    unsigned target = unsigned(message.word[2]) & 0x7FFFFFFFu;
    Group* group = Group::retrieveGroup(target);
    Root* object = group != nullptr ? group->retrieveObject(target) : nullptr;
    if (object == nullptr) {
        delete record;
        return;
    }
    Application* current = Application::CurrentApplication();
    switch (object->GetSubclassType()) {
        case Root::kApplication: {
            Application* application = static_cast<Application*>(object);
            s_launchPending = false;
            if (available) {
                if (!application->startApplication(*record->filesystem, record->handle)) {
                    if (Application* still = Application::CurrentApplication()) resumePendingActions(still);
                } else if (Application* started = Application::CurrentApplication()) {
                    s_bootNotStarted = false;
                    if (started->hasPendingActions()) resumePendingActions(started);
                }
            } else {
                trace_output(&s_tracer, 3, 1, 0,
                             trace_string("%s: application unavailable (response %d)%s\n", Group::nameOf(application), int(record->response),
                                          current != nullptr && current != application ? ": engine event 2" : ""));
                application->destroy();
                if (current != nullptr && current != application) {
                    current->unsetAppStatus(Application::kLaunching);
                    resumePendingActions(current);
                    sendICEventToAsyncQueue(record->response);
                    sendEngineEventToAsyncQueue(2);
                } else if (AnyMHEGProfile* profile = MHEGProfileManager::getProfile()) {
                    profile->notifyAppExit();
                }
            }
            break;
        }
        case Root::kScene:
            if (current == nullptr) break;
            if (available) {
                if (Scene::Transition(*record->filesystem, record->handle)) current->scrubStartedLinks();
            } else if (Scene* pending = current->pendingScene()) {
                trace_output(&s_tracer, 3, 1, 0,
                             trace_string("%s: scene unavailable (response %d): engine event 2\n", Group::nameOf(pending), int(record->response)));
                current->setPendingScene(nullptr);
                pending->deactivateGroup(false);
                pending->destroy();
            }
            current->unsetAppStatus(Application::kTransition);
            resumePendingActions(current);
            if (!available) {
                sendICEventToAsyncQueue(record->response);
                sendEngineEventToAsyncQueue(2);
            }
            ScreenUpdate();
            break;
        default: {
            if (current == nullptr) break;
            bool waiting = (current->appStatus() & Application::kWaiting) != 0;
            Ingredient* ingredient = static_cast<Ingredient*>(object);
            if (available) {
                if (ingredient->setFileAvailability(record->filesystem, record->handle, true) && ingredient->retrieveContentData()) {
                    ingredient->ProcessDataUpdate(Root::reasonUnspecified, true);
                }
                ScreenUpdate();
            } else {
                trace_output(&s_tracer, 3, 1, 0,
                             trace_string("%s %d: content unavailable (response %d): engine event 3\n", Group::nameOf(group),
                                          ingredient->objectNumber(), int(record->response)));
                ingredient->setFileAvailability(record->filesystem, record->handle, false);
                sendICEventToAsyncQueue(record->response);
                sendEngineEventToAsyncQueue(3);
            }
            if (waiting && Application::CurrentApplication() != nullptr) resumePendingActions(Application::CurrentApplication());
            break;
        }
    }
    delete record;
}

void residentProgramDone(AnyCommand* command) {
    ResidentProgramCommand* program = dynamic_cast<ResidentProgramCommand*>(command);
    Application* application = Application::CurrentApplication();
    bool waited = application != nullptr && (application->appStatus() & Application::kWaiting) != 0;
    if (program != nullptr) program->updateResults();
    delete command;
    if (waited && Application::CurrentApplication() == application) resumePendingActions(application);
}

void dispatch(ZIDAD_Message& message) {
    uint32_t code = mhegMessageCode(message.word[0]);
    switch (code) {
        case MSG_APP_UPDATE: return;
        case MSG_APP_RESUME: {
            bool wasApplication = mheg::presentation().application.load();
            if (handleResume()) {
                forceScreenUpdate();
                if (wasApplication) ScreenUpdate();
                // Without a scene there is no screen update: the application's presented video
                // and audio (made active while the engine did not run) start now.
                if (Application::CurrentApplication() != nullptr && Scene::CurrentScene() == nullptr) {
                    if (Video::activeVideo() != nullptr) Video::update();
                    if (Audio::activeAudio() != nullptr) Audio::update();
                    Video::publishWindows();
                }
            }
            return;
        }
        case MSG_APP_SUSPEND: handleSuspend(); return;
        case MSG_ENTRYFIELD_CURSOR_TIMEOUT:
            // The field named when the timer fired, only while it is still the active one (it may
            // have gone since).
            if (EntryField* field = EntryField::active()) {
                if (reinterpret_cast<EntryField*>(message.word[1]) == field) field->handleCursorTimeout();
            }
            ScreenUpdate();
            return;
        case MSG_RESIDENT_PROGRAM_DONE: residentProgramDone(reinterpret_cast<AnyCommand*>(message.word[1])); return;
        case MSG_PERSISTENT_STORE_RESET:
            if (AnyMhegStorageProvider* provider = mheg::storage_owner.getProvider()) {
                if (AnyMhegStorage* storage = provider->getStorage("pst://")) storage->reset();
            }
            return;
        case MSG_DSMCC_FILE_AVAILABLE: fileAvailable(message, true); return;
        case MSG_DSMCC_FILE_UNAVAILABLE: fileAvailable(message, false); return;
        case MSG_DSMCC_AUTO_BOOT_APP: handleAutoBoot(reinterpret_cast<char*>(message.word[1])); return;
        case MSG_DSMCC_GOT_DATA_SERVICE: {
            // A new data service: no spawned application's caller is still to come back.
            m5Clear();
            AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
            if (profile != nullptr && profile->isNonDestructiveTuningSupported()) {
                Stream::resetCurrentService();
                if (mheg::autoboot_publisher != nullptr) mheg::autoboot_publisher->onGotDataService();
                // The running streams of the current group follow the new service.
                if (Group* group = Group::currentGroup()) {
                    for (int i = 0; i < group->itemCount(); ++i) {
                        Ingredient* item = group->itemAt(i);
                        if (item != nullptr && item->GetType() == Root::kStream && item->isRunning()) item->processDataServiceUpdate();
                    }
                }
            }
            return;
        }
        case MSG_DSMCC_APP_END: handleApplicationEnd(unsigned(message.word[1]), true); return;
        case MSG_DSMCC_STREAM_EVENT_ARRIVED:
            streamEventArrived(reinterpret_cast<char*>(message.word[1]), unsigned(message.word[2]));
            freeBootPath(message.word[1]);
            return;
        case MSG_DSMCC_STREAM_OBJECT_AVAILABLE:
        case MSG_DSMCC_STREAM_OBJECT_UNAVAILABLE:
            streamObjectCompleted(code == MSG_DSMCC_STREAM_OBJECT_AVAILABLE, reinterpret_cast<const dsmcc::AnyStreamRequest*>(message.word[1]),
                                  unsigned(message.word[2]));
            return;
        case MSG_AV_AUDIO_SAMPLE_STOP:
            Audio::handleSampleStopped(unsigned(message.word[1]), message.word[2] != 0);
            ScreenUpdate();
            return;
        case MSG_AV_MEDIAPLAYER_STATUS:
            MediaPlayerCallback::handleStatusMessage(reinterpret_cast<MediaPlayerCallback*>(message.word[1]), int(message.word[2]));
            ScreenUpdate();
            return;
        case MSG_ENGINE_QUIT:
            if (s_running) {
                endCurrentApplication(false);
                ZIDAD_SemaphoreSignal(mheg::quitSemaphore());
                s_running = false;
            }
            return;
        case MSG_SELECT_PROFILE_PREP: prepareProfileSelection(int(message.word[1])); return;
        case MSG_SELECT_NEW_PROFILE: selectProfile(int(message.word[1])); return;
        case MSG_AVAILABILITY_NOTICE: availabilityNotice(message.word[1]); return;
        case MSG_EXECUTE_COMMAND: MhegCommandThreadAdapter::executeCommand(reinterpret_cast<AnyCommand*>(message.word[1])); return;
        case MSG_DEFERRED_BOOT_SEARCH: runDeferredSearch(); return;
        default: break;
    }
    if (message.word[2] != 0) {
        // A StreamEvent with a target from SendEvent carries plain event data and goes the way of
        // every other event.
        unsigned target = unsigned(message.word[2]) & 0x7FFFFFFFu;
        if (Group::retrieveGroup(target) != nullptr) {
            processEngineEvent(int(code), target, reinterpret_cast<EngineEventData*>(message.word[1]));
        }
        freeTargetedPayload(message);
        return;
    }
    int value = int(message.word[1]);
    if (code == MHEG_EVENT_USER_INPUT) keyPath(value);
    else if (code == MHEG_EVENT_ENGINE_EVENT) engineEventPath(value);
}

// Out of memory: messages are dropped up to an engine quit or application end; each dropped one
// goes through the discarding rules, so payloads are freed and waiting callers released.
bool dropUntilQuitOrEnd(ZIDAD_Message& message) {
    for (;;) {
        uint32_t code = mhegMessageCode(message.word[0]);
        if (code == MSG_ENGINE_QUIT || code == MSG_DSMCC_APP_END) {
            resetEngineOutOfMemory();
            return true;
        }
        discardMessage(message, false);
        if (!waitForMessage(message, nullptr)) return false;
    }
}

}  // namespace

void MhegPresentationState::setName(bool scene, const char* name) {
    std::lock_guard<std::mutex> lock(m_namesLock);
    (scene ? m_scene : m_application) = name != nullptr ? name : "none";
}

std::string MhegPresentationState::name(bool scene) const {
    std::lock_guard<std::mutex> lock(m_namesLock);
    return scene ? m_scene : m_application;
}

namespace mheg {
MhegPresentationState& presentation() {
    static MhegPresentationState state;
    return state;
}
}  // namespace mheg

void forceScreenUpdate() { s_forcedRedraw = true; }

void ScreenUpdate() {
    MhegPresentationState& state = mheg::presentation();
    if (Application* application = Application::CurrentApplication()) {
        if (application->screenLockCount() != 0 || !state.scene.load() || getEngineState() != 2) return;
        if (hal::AnyRenderer* renderer = mheg::displayResources().getMhegRenderer()) renderer->render(s_forcedRedraw);
        if (s_forcedRedraw) {
            if (Scene* scene = Scene::CurrentScene()) scene->reassignKeys();
            // The active video and the running I-frame are started and shown again; with neither,
            // the host's video and I-frame are hidden and the windows placed anew.
            const bool video = Video::update();
            if (!Bitmap::update() && !video && Application::areDecodersAvailable()) {
                DIRU_VideoHide();
                DIRU_IFrameHide();
                mheg::rescaleVideo();
            }
            Audio::update();
            if (Stream* stream = Video::activeStream()) stream->updateEvents();
            else if (Stream* sound = Audio::activeStream()) sound->updateEvents();
        } else {
            // A moved or rescaled video or I-frame is placed again.
            if (!Video::updatePosition()) Bitmap::updatePosition();
        }
        Video::publishWindows();
        application->updateSubtitles(s_forcedRedraw);
        assign_multi_keys();
        s_forcedRedraw = false;
        return;
    }
    // No application: what it left is cleared.
    if (getEngineState() == 2) {
        if (hal::AnyRenderer* renderer = mheg::displayResources().getMhegRenderer()) renderer->render(s_forcedRedraw);
        s_forcedRedraw = false;
    }
}

namespace {
std::atomic<ZIDAD_Time_t (*)()> s_actionRunClock{nullptr};

ZIDAD_Time_t actionRunNow() {
    ZIDAD_Time_t (*clock)() = s_actionRunClock.load();
    return clock != nullptr ? clock() : ZIDAD_Time();
}
}  // namespace

void mheg::setActionRunClock(ZIDAD_Time_t (*clock)()) { s_actionRunClock.store(clock); }

bool runActionQueue(ActionQueue* queue) {
    ZIDAD_Time_t lastUpdate = actionRunNow();
    unsigned run = 0;
    Application* application = Application::CurrentApplication();
    if (application == nullptr || queue == nullptr) return false;
    if (application->appStatus() != 0) {
        ScreenUpdate();
        return true;
    }
    for (;;) {
        int groupNumber = 0;
        ElementaryAction* action = queue->Pop(groupNumber);
        if (action == nullptr) {
            ScreenUpdate();
            return true;
        }
        Group* group = Group::findGroup(groupNumber);
        if (group != nullptr && !RunAction(action, group)) {
            ScreenUpdate();
            return false;
        }
        application = Application::CurrentApplication();
        if (application == nullptr) {
            ScreenUpdate();
            return false;
        }
        // The effects of the synchronous events the action caused run before its siblings.
        if (ActionQueue* pending = application->takePendingActions()) {
            if (pending->HasActions()) {
                if (!queue->Prepend(pending)) ScreenUpdate();
            } else {
                delete pending;
            }
        }
        unsigned status = application->appStatus();
        if (status & Application::kWaiting) {
            ScreenUpdate();
            return true;
        }
        // A chain of synchronous events that never ends (a link whose actions raise its own event
        // again) would hold the engine thread for ever: after so many actions the rest waits as
        // pending actions, the engine takes its next message (a quit, a key, an application's
        // end) and then goes on with them, woken by a message of its own when none is waiting.
        if (++run >= mheg::kMaximumActionsPerPass && queue->HasActions()) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("%u actions in one pass: the rest after the next message\n", run));
            ZIDAD_Message update = {{MSG_APP_UPDATE, 0, 0}};
            PassMsgToAsyncEventQueue(&update, 0);
            ScreenUpdate();
            return true;
        }
        const ZIDAD_Time_t now = actionRunNow();
        if (ZIDAD_TimeSubtract(now, lastUpdate) >= mheg::kActionRunUpdateMs) {
            lastUpdate = now;
            ScreenUpdate();
        }
        if (status != 0) {
            ScreenUpdate();
            return true;
        }
    }
}

// What remains of a run: the current application's pending actions (joined to any queued there
// meanwhile), or deleted.
void keepOrDelete(ActionQueue* queue, bool keep) {
    Application* application = Application::CurrentApplication();
    if (keep && application != nullptr && queue->HasActions()) {
        ActionQueue* later = application->takePendingActions();
        application->queuePendingActions(queue);
        if (later != nullptr) application->queuePendingActions(later);
        return;
    }
    delete queue;
}

void resumePendingActions(Application* application) {
    if (application == nullptr) return;
    ActionQueue* queue = application->takePendingActions();
    if (queue == nullptr) return;
    keepOrDelete(queue, runActionQueue(queue));
}

void processEngineEvent(int type, unsigned source, EngineEventData* data) {
    if (type < 1 || type > 33) return;
    if (type == MHEG_EVENT_USER_INPUT && Interactible::Interacting() && data != nullptr) {
        Interactible::ProcessUserInput(unsigned(data->value));
        ScreenUpdate();
        return;
    }
    ActionQueue* queue = get_elementary_actions(type, data, source);
    if (queue != nullptr) {
        if (Application::CurrentApplication() != nullptr) keepOrDelete(queue, runActionQueue(queue));
        else delete queue;
        return;
    }
    if (type == MHEG_EVENT_USER_INPUT && getEngineState() == 2 && data != nullptr) {
        trace_output(&s_tracer, 4, 1, 0, trace_string("key %d: no link takes it\n", data->value));
        vdetect(static_cast<unsigned char>(data->value));
    }
}

void endCurrentApplication(bool redraw) {
    if (Application* application = Application::CurrentApplication()) {
        application->quit(false);
        if (AnyMHEGProfile* profile = MHEGProfileManager::getProfile()) profile->notifyAppExit();
    }
    if (redraw) {
        forceScreenUpdate();
        ScreenUpdate();
    }
    Group::removeAllRemainingGroups();
    // An application whose file was on its way went with the groups: no file comes for it now.
    s_launchPending = false;
    m5Clear();
}

void handleApplicationEnd(unsigned flags, bool fromLoop) {
    if (fromLoop) endCurrentApplication(true);
    s_wait = (flags & 1) != 0;
    s_restart = (flags & 2) != 0;
    if (!s_wait) return;
    discardQueue(mheg::transitionQueue());
    discardQueue(mheg::asyncQueue());
    discardOverflow();
    ZIDAD_SemaphoreSignal(mheg::applicationEndSemaphore());
}

void handleAutoBoot(char* path) {
    int index = -1;
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    if (MhegServiceInformation::getDefaultServiceIndex(index) && profile != nullptr && profile->mhegAllowedOnService(index)) {
        if (path == nullptr) return;
        if (!mheg::presentation().application.load()) {
            trace_output(&s_tracer, 3, 1, 0,
                         trace_string("auto-boot %s on default service index %d\n",
                                      mheg::filename_resolver.resolve(path).charArray(), index));
            Audio::clearSampleCallbacks();
            Stream::resetCurrentService();
            if (profile->isInteractionChannelExtensionSupported() && mheg::autoboot_publisher != nullptr) {
                mheg::autoboot_publisher->onAutoBoot();
            }
            s_bootNotStarted = true;
            s_launchPending = Launch(path, false);
        }
        delete[] path;
        return;
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("auto-boot %s: no default service for MHEG, handed back\n", path ? path : "-"));
    deferSearch(true, path, kSearchAfterHandedBackMs);
}

bool handleResume() {
    bool wasNotRunning = getEngineState() != 2;
    if (wasNotRunning) {
        if (mheg::savedInputRegister() == -1) {
            mheg::setSavedInputRegister(get_multi_keys());
        } else {
            assign_multi_keys(mheg::savedInputRegister());
            assign_multi_keys();
        }
        setEngineState(2);
        // Suspended, the host may have presented something else.
        Stream::presentationChanged();
    }
    // The application's suspended mark goes here too, before the loop decides what to serve next:
    // left to the host, which clears it only after the hand-shake, the loop could go on serving
    // the transition queue alone and leave the asynchronous messages waiting.
    mheg::presentation().status.fetch_and(~(1u << 16));
    ZIDAD_SemaphoreSignal(mheg::engineSemaphore());
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    if (profile != nullptr && profile->desktopColourPermitted()) {
        if (Application* application = Application::CurrentApplication()) {
            unsigned char colour[4];
            application->getDesktopColour(colour);
            application->setDesktopColourBytes(colour);
        }
    }
    return wasNotRunning;
}

void handleSuspend() {
    if (getEngineState() == 2) {
        setEngineState(1);
        // The host has the screen now: its own subtitles come back while the engine waits.
        Application::switchSubtitles(true, false);
        mheg::setSavedInputRegister(get_multi_keys());
        assign_multi_keys(3);
        assign_multi_keys();
        // The host takes the sound over, so the clip playing now never reports its end: it is
        // counted as ended, else a later clip's end would be taken for this one's.
        if (Audio* audio = Audio::activeAudio()) audio->audioSampleStopped();
    }
    ZIDAD_SemaphoreSignal(mheg::engineSemaphore());
}

void prepareProfileSelection(int profile) {
    if (MhegCarouselInterface* interface = carousel()) interface->resetForProfileChange();
    ZIDAD_Message message = {{MSG_SELECT_NEW_PROFILE, uintptr_t(profile), 0}};
    while (!PassMsgToTransitionQueue(&message, 0)) discardQueue(mheg::transitionQueue());
}

bool discardMessage(ZIDAD_Message& message, bool fromOverflowList) {
    switch (mhegMessageCode(message.word[0])) {
        case MSG_APP_UPDATE:
        case MSG_ENTRYFIELD_CURSOR_TIMEOUT:
        case MSG_DSMCC_GOT_DATA_SERVICE: return true;
        case MSG_APP_RESUME: handleResume(); return true;
        case MSG_APP_SUSPEND: handleSuspend(); return true;
        case MSG_RESIDENT_PROGRAM_DONE: delete reinterpret_cast<AnyCommand*>(message.word[1]); return true;
        case MSG_DSMCC_FILE_AVAILABLE:
        case MSG_DSMCC_FILE_UNAVAILABLE: delete reinterpret_cast<MhegFileCompletion*>(message.word[1]); return true;
        case MSG_DSMCC_AUTO_BOOT_APP:
            if (fromOverflowList) {
                freeBootPath(message.word[1]);
                return true;
            }
            handleAutoBoot(reinterpret_cast<char*>(message.word[1]));
            return false;
        case MSG_DSMCC_STREAM_EVENT_ARRIVED: freeBootPath(message.word[1]); return true;
        // The stream that opened the request closes it (its request may have gone already).
        case MSG_DSMCC_STREAM_OBJECT_AVAILABLE:
        case MSG_DSMCC_STREAM_OBJECT_UNAVAILABLE: return true;
        // As in dispatch, without the screen update.
        case MSG_AV_AUDIO_SAMPLE_STOP: Audio::handleSampleStopped(unsigned(message.word[1]), message.word[2] != 0); return true;
        case MSG_AV_MEDIAPLAYER_STATUS:
            MediaPlayerCallback::handleStatusMessage(reinterpret_cast<MediaPlayerCallback*>(message.word[1]), int(message.word[2]));
            return true;
        case MSG_DSMCC_APP_END: handleApplicationEnd(unsigned(message.word[1]), false); return true;
        case MSG_SELECT_PROFILE_PREP: prepareProfileSelection(int(message.word[1])); return true;
        case MSG_SELECT_NEW_PROFILE: selectProfile(int(message.word[1])); return true;
        case MSG_EXECUTE_COMMAND: MhegCommandThreadAdapter::executeCommand(reinterpret_cast<AnyCommand*>(message.word[1])); return true;
        case MSG_DEFERRED_BOOT_SEARCH: runDeferredSearch(); return true;
        case MSG_ENGINE_QUIT:
            // A quit met while discarding still ends the loop and releases the stopping caller.
            if (s_running) {
                ZIDAD_SemaphoreSignal(mheg::quitSemaphore());
                s_running = false;
            }
            return true;
        default: freeTargetedPayload(message); return true;
    }
}

void discardEngineQueues() { emptyQueues(); }

void event_processing_loop() {
    // What the host presents is not known yet: the first idle step gives the service's default.
    Stream::presentationChanged();
    s_bootNotStarted = false;
    s_launchPending = false;
    endDeferredSearch();
    for (;;) {
        s_searched = false;
        s_running = true;
        s_wait = false;
        s_restart = false;
        if (isEngineOutOfMemory()) DIRU_ReportError(7, 0);
        ZIDAD_Message message;
        if (!waitForMessage(message, nullptr)) continue;
        if (isEngineOutOfMemory() && !dropUntilQuitOrEnd(message)) continue;
        dispatch(message);
        resumeIfIdle();
        for (;;) {
            MhegPresentationState& state = mheg::presentation();
            if (isEngineOutOfMemory()) {
                endCurrentApplication(true);
                break;
            }
            if (!s_running) break;
            if (!state.application.load()) {
                uint32_t code = mhegMessageCode(message.word[0]);
                if (code != MSG_APP_RESUME && code != MSG_DSMCC_AUTO_BOOT_APP && !s_launchPending) break;
                if (!waitForMessage(message, nullptr)) break;
            } else if (state.status.load() == 0) {
                if (!waitForMessage(message, nullptr)) break;
            } else if (!waitForMessage(message, mheg::transitionQueue())) {
                break;
            }
            dispatch(message);
            resumeIfIdle();
        }
        emptyQueues();
        if (!s_running) {
            endDeferredSearch();
            vremove();
            return;
        }
        // A spawned application's caller comes back.
        if (!m5StackEmpty()) {
            quolt::String path;
            HybridMappingTable table("DSM://");
            bool launched = false;
            if (m5Pop(path, table)) {
                if (HybridMhegFilesystem* hybrid = hybridFilesystemOf(mheg::filesystem_owner.getProvider())) {
                    hybrid->replaceMap(table);
                }
                launched = Launch(path.charArray(), true);
                s_launchPending = launched;
            }
            if (!m5StackEmpty() || launched) continue;
        }
        assign_multi_keys(3);
        assign_multi_keys();
        // No application: the service's own video and audio again.
        Stream::restoreDefault();
        Video::publishWindows();
        if (Application::appKilledByQuitElementaryAction) {
            Application::appKilledByQuitElementaryAction = false;
            if (AnyMHEGProfile* profile = MHEGProfileManager::getProfile()) profile->notifyAppExit();
        }
        if (isEngineOutOfMemory()) continue;
        if (s_wait && !s_restart) continue;
        // An auto-boot met while the queues were emptied launched its application: its file comes.
        if (s_launchPending) continue;
        // Only a running engine looks for its next application: suspended (or not yet resumed)
        // the host holds the display and keys, and each search makes the DSM-CC engine fetch the
        // service's PMT again, which the service's other clients then process too.
        if (getEngineState() != 2) continue;
        if (s_bootNotStarted) {
            s_bootNotStarted = false;
            trace_output(&s_tracer, 3, 1, 0, trace_string("the boot application did not start: the next search in %u ms\n", kSearchAfterFailedBootMs));
            deferSearch(false, nullptr, kSearchAfterFailedBootMs);
            continue;
        }
        // A search put off comes with its timer's message, not with whatever message came before.
        if (s_deferred.pending || s_searched) continue;
        searchForBootApplication(nullptr);
    }
}

void assign_multi_keys(int inputRegister) {
    if (KeypressProcessor* keys = KeypressProcessor::getInstance()) keys->setRequestedInputRegister(inputRegister);
}

void assign_multi_keys() {
    if (KeypressProcessor* keys = KeypressProcessor::getInstance()) keys->setInputRegister();
}

int get_multi_keys() {
    KeypressProcessor* keys = KeypressProcessor::getInstance();
    return keys != nullptr ? keys->getInputRegister() : 3;
}
