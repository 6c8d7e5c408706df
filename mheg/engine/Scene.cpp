/*
 * Moves the running application from one scene to the next in two halves. The first Transition
 * builds an empty scene, opens its file with that scene as the client and parks it as the
 * application's pending scene. The second, called with the file's handle, decodes the bytes,
 * retires the previous scene, then prepares and activates the new one. Between the two, the
 * pending scene pointer is the link. ParseScene and ProcessASN1Context fill a scene from its
 * decoded record, whose ASN.1 context the scene then owns until it is deleted.
 */
#include "mheg/engine/Scene.h"

#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/diru/DiruVideo.h"
#include "mheg/asn1/MhegAsn1Decoders.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Audio.h"
#include "mheg/engine/EventData.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/Video.h"
#include "mheg/host/AnyMhegFilesystem.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <string>

static QuoltTracer s_tracer("mheg_scene", false);

Scene::Scene(const char* name) : Group(kScene, name) {}

Scene::~Scene() {
    // The start-up, close-down and item records are used as pointers into this context's memory,
    // so it is released with the scene and not straight after decoding.
    if (m_context != nullptr) deleteAsnContext(m_context);
}

Scene* Scene::CurrentScene() { return static_cast<Scene*>(Group::currentScene()); }

// The decoded record is allocated inside the context, so deleting the context frees both. When
// decoding fails that happens here; otherwise ownership passes to ProcessASN1Context, which stores
// the context first, so a false result from there leaves it to the destructor.
bool Scene::ParseScene(const unsigned char* data, unsigned size) {
    ASN1CTXT* context = CreateAsnContext(kSceneFileTag, data, int(size));
    if (context == nullptr) return false;
    SceneClass* decoded = static_cast<SceneClass*>(xu_malloc(context, sizeof(SceneClass)));
    int status = decoded != nullptr ? asn1D_SceneClass(context, decoded, ASN1EXPL, 0) : -1;
    if (status != 0) {
        DIRU_ReportError(3, 2);
        deleteAsnContext(context);
        return false;
    }
    return ProcessASN1Context(decoded, context);
}

bool Scene::ProcessASN1Context(SceneClass* decoded, ASN1CTXT* context) {
    m_context = context;
    m_decoded = decoded;
    m_inputRegister = decoded->input_event_register;
    m_width = decoded->scene_coordinate_system.x_scene;
    m_height = decoded->scene_coordinate_system.y_scene;
    m_movingCursor = decoded->moving_cursor != 0;
    if (decoded->m & SceneClass::m_aspect_ratio) {
        const AspectRatio& ratio = decoded->aspect_ratio;
        // The pair is compared as written, not reduced: 4:3 gives 1, 16:9 gives 2, and any other
        // pair, 8:6 included, gives 0, the same as a scene that names no ratio.
        m_aspectRatio = ratio.width == 4 && ratio.height == 3 ? 1 : ratio.width == 16 && ratio.height == 9 ? 2 : 0;
    }
    setOriginalCachePriority(decoded->original_group_cache_priority);
    // A bit in m tells whether an optional field was present in the file. The action lists are
    // passed by address and stay inside the decoded record.
    if (decoded->m & SceneClass::m_on_start_up) setStartUpActions(&decoded->on_start_up);
    if (decoded->m & SceneClass::m_on_close_down) setCloseDownActions(&decoded->on_close_down);
    if (decoded->m & SceneClass::m_items) return createGroupItems(&decoded->items);
    return true;
}

// The group's answer is dropped: the keys are assigned and true is returned in either case.
bool Scene::prepare(PrepareReason reason) {
    Group::prepare(reason);
    if (getEngineState() == 2) mheg::rescaleVideo();
    assign_multi_keys(m_inputRegister);
    return true;
}

// Does nothing without a current scene. destroy deletes the object, so the pointer is not used
// after it. Register 3 is then put in force, so the keys no longer follow the register of the
// scene that has gone.
void Scene::DestroyCurrentScene() {
    Scene* scene = CurrentScene();
    if (scene == nullptr) return;
    scene->deactivateGroup(false);
    scene->destroy();
    assign_multi_keys(3);
    setCurrentScene(nullptr);
}

void Scene::reassignKeys() { assign_multi_keys(m_inputRegister); }

// The stored code is one above the answer, which leaves 0 free for a scene without a known ratio:
// 1 (4:3) answers 0, 2 (16:9) answers 1, and 0 asks the display.
int Scene::getAspectRatio() const {
    if (m_aspectRatio == 1) return 0;
    if (m_aspectRatio == 2) return 1;
    return DIRU_GetDisplayAspectRatio();
}

// The old register stays in force unless the scene is available and the value converts. The new
// one takes effect at once, without waiting for another prepare.
bool Scene::SetInputRegister(const GenericInteger& value) {
    if (!isAvailable()) return false;
    int inputRegister = 0;
    if (!cvtInteger(this, inputRegister, value)) return false;
    m_inputRegister = inputRegister;
    assign_multi_keys(inputRegister);
    return true;
}

// True means requested, not shown. Each refusal comes before the application's items or pending
// scene are touched, so the current scene simply carries on.
bool Scene::Transition(Group* callingGroup, TransitionTo& action) {
    Scene* current = CurrentScene();
    // A transition to the scene already showing is refused before any name is resolved.
    if (current != nullptr && callingGroup != nullptr && callingGroup->findObject(&action.target) == current) return false;
    Application* application = Application::CurrentApplication();
    if (application == nullptr || callingGroup == nullptr) return false;
    std::string name;
    // Groups are looked up by name, so a target whose name is already in use is refused here,
    // before a scene is built for it.
    if (!callingGroup->getGroupName(&action.target, name) || Group::findGroup(name.c_str()) != nullptr) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("TransitionTo %s: no such scene to load\n", name.empty() ? "-" : name.c_str()));
        return false;
    }
    Scene* scene = new (mheg_alloc) Scene(name.c_str());
    if (scene == nullptr) return false;
    FileReference reference = mheg::filename_resolver.resolve(name.c_str());
    // Without a slot or a valid reference no filesystem is asked; the handle then stays null and
    // takes the same path as a failed open.
    AnyMhegFilesystem* filesystem = scene->hasSlot() && reference.isValid() ? mheg::filesystem_owner.getFilesystem(reference) : nullptr;
    void* handle = nullptr;
    if (filesystem != nullptr) handle = filesystem->fileOpen(reference, true, scene, -1, AnyMhegFilesystemClient::SceneObject, true, true);
    if (handle == nullptr) {
        // Nothing of the application changed: its items stay as they were.
        trace_output(&s_tracer, 3, 1, 0, trace_string("TransitionTo %s: not requested\n", name.c_str()));
        sendEngineEventToAsyncQueue(2);
        scene->deactivateGroup(false);
        scene->destroy();
        return false;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("TransitionTo %s: requested\n", name.c_str()));
    // The scene file is requested: only now do the application's non-shared items go.
    application->setPendingScene(scene);
    application->deactivateGroup(true);
    application->setAppStatus(Application::kTransition);
    // The later fileClose takes no arguments, so the scene has to remember its filesystem and
    // handle here.
    scene->setFile(filesystem, handle);
    ignorExistingKeyboardInputs();
    return true;
}

bool Scene::TransitionByName(const std::string& name) {
    Application* application = Application::CurrentApplication();
    if (application == nullptr || name.empty()) return false;
    // Builds on the stack the reference a decoded action would carry. It points at the bytes of
    // name with an explicit length and is good for this call only. Object number 0 names the group
    // itself, not an ingredient in it.
    ExternalReference external{};
    external.group_identifier.numocts = ASN1UINT(name.size());
    external.group_identifier.data = reinterpret_cast<const uint8_t*>(name.data());
    external.object_number = 0;
    ObjectReference reference{};
    reference.t = ObjectReference::T_external_reference;
    reference.u.external_reference = &external;
    TransitionTo action{};
    action.target.t = GenericObjectReference::T_direct_reference;
    action.target.u.direct_reference = &reference;
    Group* calling = CurrentScene() != nullptr ? static_cast<Group*>(CurrentScene()) : application;
    return Transition(calling, action);
}

bool Scene::Transition(AnyMhegFilesystem& filesystem, void* handle) {
    Application* application = Application::CurrentApplication();
    Scene* scene = application != nullptr ? application->pendingScene() : nullptr;
    if (scene == nullptr) return false;
    const unsigned char* data = filesystem.fileRead(handle);
    unsigned size = filesystem.fileSize(handle);
    Scene* previous = CurrentScene();
    // Taken off the application before decoding, so a scene that fails and is destroyed is not
    // left behind as pending.
    application->setPendingScene(nullptr);
    // The new scene is already current while it decodes. On failure the previous one is put back
    // before the new one is destroyed.
    setCurrentScene(scene);
    if (data == nullptr || !scene->ParseScene(data, size)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("TransitionTo %s: does not decode (%u bytes)\n", nameOf(scene), size));
        setCurrentScene(previous);
        scene->deactivateGroup(false);
        scene->destroy();
        return false;
    }
    // The priority is part of the scene's own record, so it is known only once decoding has
    // succeeded.
    filesystem.fileUpdateCachePriority(handle, scene->originalCachePriority());
    // The previous scene is taken down before the new one is prepared, so its items stop before
    // the new ones start.
    if (previous != nullptr) {
        previous->deactivateGroup(false);
        previous->destroy();
        // The previous scene's destruction clears the current scene when it was current.
        setCurrentScene(scene);
    }
    scene->prepare(reasonUnspecified);
    scene->activate(false);
    // A scene that presents no video or audio of its own leaves none of the service's showing.
    if (getEngineState() == 2) {
        Video::hideDefault();
        Audio::hideDefault();
    }
    scene->fileClose();
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("TransitionTo %s: done (%u bytes, %d objects, register %d)\n", nameOf(scene), size, scene->itemCount(),
                              scene->m_inputRegister));
    return true;
}

// An asynchronous event outlives this call, so its data is allocated on the heap and belongs to
// the queue once accepted; until then each failure frees it here. A synchronous event is issued
// within the call, so its data sits on the stack and just the copied bytes need freeing.
bool Scene::sendEvent(SendEvent* action) {
    if (action == nullptr || this != CurrentScene()) return false;
    Root* source = findObject(&action->emulated_event_source);
    int type = int(action->emulated_event_type);
    if (source == nullptr || !source->IsEventValid(type)) return false;
    bool async = isAsyncEvent(type);
    EngineEventData local;
    EngineEventData* data = nullptr;
    if (action->m & SendEvent::m_emulated_event_data) {
        const EmulatedEventData& emulated = action->emulated_event_data;
        // The data must be of the kind the event type carries. An action without data skips this
        // check and passes null on.
        if (int(emulated.t) != EventDataType(type)) return false;
        data = async ? new (mheg_alloc) EngineEventData : &local;
        if (data == nullptr) return false;
        bool converted = false;
        switch (emulated.t) {
            case EmulatedEventData::T_new_generic_integer:
                data->type = EngineEventData::INTEGER;
                converted = emulated.u.new_generic_integer != nullptr && cvtInteger(this, data->value, *emulated.u.new_generic_integer);
                break;
            case EmulatedEventData::T_new_generic_boolean: {
                bool value = false;
                data->type = EngineEventData::BOOLEAN;
                converted = emulated.u.new_generic_boolean != nullptr && cvtBoolean(this, value, *emulated.u.new_generic_boolean);
                data->value = value ? 1 : 0;
                break;
            }
            case EmulatedEventData::T_new_generic_octet_string: {
                const ASN1DynOctStr* octets = nullptr;
                data->type = EngineEventData::OCTET_STRING;
                converted = emulated.u.new_generic_octet_string != nullptr && extractGenericString(this, octets, *emulated.u.new_generic_octet_string);
                // The octets belong to the string they were extracted from, so the event gets its
                // own copy. A string of 0 octets allocates nothing and still counts as converted.
                if (converted && octets->numocts > 0) {
                    data->bytes = new (mheg_alloc) unsigned char[octets->numocts];
                    converted = data->bytes != nullptr;
                    if (converted) std::memcpy(data->bytes, octets->data, octets->numocts);
                    data->length = octets->numocts;
                }
                break;
            }
            default: break;
        }
        if (!converted) {
            if (async) freeEventData(data);
            else delete[] local.bytes;
            return false;
        }
    }
    if (async) {
        if (data == nullptr) return sendDataToEngineEventQueue(source->engineRef(), type, nullptr, 5);
        if (sendDataToEngineEventQueue(source->engineRef(), type, data, 5)) return true;
        freeEventData(data);
        return false;
    }
    // Whether a link fired is not passed on: the action succeeds once the event has been issued.
    source->issueSyncEvent(type, data);
    delete[] local.bytes;
    return true;
}
