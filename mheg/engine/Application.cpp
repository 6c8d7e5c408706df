/*
 * Requests, decodes, starts and ends MHEG applications, and carries out the persistence, engine
 * support, screen lock and desktop colour actions. A request creates an Application and opens its
 * file with that object as the client; startApplication later decodes the content, closes the
 * running application and makes the new one current. The status bits live in a shared presentation
 * word while an application is current and in its own member otherwise. The start-up, close-down,
 * spawn-close-down and restart actions point into the decoded records, so the decoding context has
 * to outlive their use.
 */
#include "mheg/engine/Application.h"

#include "ivra/diru/DiruApplications.h"
#include "ivra/diru/DiruOsd.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/diru/DiruVideo.h"
#include "mheg/asn1/MhegAsn1Decoders.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/EngineIdentity.h"
#include "mheg/engine/MHEGDisplayResources.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/Scene.h"
#include "mheg/engine/Variables.h"
#include "mheg/engine/Video.h"
#include "mheg/host/AnyMhegFilesystem.h"
#include "mheg/host/AnyMhegStorage.h"
#include "mheg/host/HybridMhegFilesystem.h"
#include "mheg/host/MhegApplicationStack.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "utilities/QuoltTracer.h"

#include <string>
#include <vector>

static QuoltTracer s_tracer("mheg_application", false);

bool Application::appKilledByQuitElementaryAction = false;

namespace {

// Cleared when an application is constructed or destroyed and set at the end of a successful
// start; areDecodersAvailable consults it just for profiles that must request decoders.
bool s_decodersAvailable = false;
// Remembers the last show or hide sent to the host, across applications, so that switchSubtitles
// can drop repeated requests.
bool s_subtitlesShowing = false;

// Opens the application's file; the application keeps the file system and handle.
bool openApplicationFile(Application& application, const FileReference& reference) {
    AnyMhegFilesystem* filesystem = mheg::filesystem_owner.getFilesystem(reference);
    if (filesystem == nullptr) return false;
    // The application is passed as the client of the open file, so it has to exist before the
    // request is made and must be destroyed if the request fails.
    void* handle = filesystem->fileOpen(reference, true, &application, -1, AnyMhegFilesystemClient::ApplicationObject, true, true);
    if (handle == nullptr) return false;
    application.setFile(filesystem, handle);
    return true;
}

// A new application of the name, its file open; false (nothing left behind) when it cannot be.
bool openApplication(const char* name, unsigned status, const FileReference& reference, const char* verb) {
    Application* application = new (mheg_alloc) Application(name, status);
    if (application == nullptr) return false;
    // The object may exist without having obtained a group slot, so that is checked before a file
    // is opened for it. Either failure ends in destroy, and the pointer is not used afterwards.
    if (!application->hasSlot() || !openApplicationFile(*application, reference)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s %s: not requested\n", verb, name));
        application->destroy();
        return false;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s %s: requested\n", verb, name));
    return true;
}

// The Launch and Spawn actions once the name is known.
bool requestApplication(const std::string& name, unsigned status) {
    // Relative names are refused here, so a caller with a name that may be relative has to resolve
    // it first. Both failure paths queue engine event 2, so the caller has nothing more to report.
    FileReference reference(name.c_str());
    if (!reference.isValid() || !reference.isAbsolute()) {
        sendEngineEventToAsyncQueue(2);
        return false;
    }
    if (!openApplication(name.c_str(), status, reference, status == Application::kSpawned ? "spawn" : "launch")) {
        sendEngineEventToAsyncQueue(2);
        return false;
    }
    // The bit goes on the application that is running now, not on the new one, which got its
    // status at construction. startApplication takes it off again if the new file does not decode.
    Application::setCurrentAppStatus(Application::kLaunching);
    return true;
}

// The name of the application a Launch or Spawn action targets: false when it names the
// running application or one already loaded, or names nothing.
bool targetApplicationName(GenericObjectReference* target, Group* group, std::string& name) {
    if (target == nullptr || group == nullptr) return false;
    Application* current = Application::CurrentApplication();
    // The target is looked up as an object first: a reference that leads to the running
    // application itself is refused before any name is formed. The last test then refuses a name
    // whose group is already loaded.
    if (current != nullptr && group->findObject(target) == current) return false;
    return group->getGroupName(target, name) && Group::findGroup(name.c_str()) == nullptr;
}

}  // namespace

// The member initialisers have run by now, so a profile that permits the desktop colour gets
// alpha, red, green and blue all 0 painted until the decoded file or an action sets another
// colour.
Application::Application(const char* name, unsigned status) : Group(kApplication, name), m_status(status) {
    s_decodersAvailable = false;
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    if (profile != nullptr && profile->desktopColourPermitted()) updateDesktopColour();
}

// A pending queue that nobody took is owned here and is deleted without being run.
Application::~Application() {
    delete m_pending;
    m_pending = nullptr;
    s_decodersAvailable = false;
}

Application* Application::CurrentApplication() { return static_cast<Application*>(Group::currentApplication()); }

bool Application::IsEventValid(EventType_Root event) const { return Group::IsEventValid(event); }

// The pointers into the decoded records are cleared before Group::destroy, and the context moves
// to a local variable so that it can be freed afterwards without reading a member. The context may
// be null when the application never got as far as ParseApp.
bool Application::destroy() {
    m_onSpawnCloseDown = nullptr;
    m_onRestart = nullptr;
    ASN1CTXT* context = m_context;
    m_context = nullptr;
    Group::destroy();
    // The decoded records go last: the items pointed into them.
    deleteAsnContext(context);
    return true;
}

// While the application is current the shared word is the truth, and m_status keeps the bits it
// was created with. Reading m_status directly therefore tells how the application was started, not
// what it is doing now.
unsigned Application::appStatus() const { return CurrentApplication() == this ? mheg::presentation().status.load() : m_status; }

// Changes to the shared word are atomic read-modify-write steps, so setting one bit cannot lose
// another that changes at the same moment. The member used before an application is current has no
// such protection.
void Application::setAppStatus(unsigned bits) {
    if (CurrentApplication() == this) mheg::presentation().status.fetch_or(bits);
    else m_status |= bits;
}

void Application::unsetAppStatus(unsigned bits) {
    if (CurrentApplication() == this) mheg::presentation().status.fetch_and(~bits);
    else m_status &= ~bits;
}

// Clears both places. Clearing the shared word alone would leave the creation bits in m_status,
// and the member would still say launched, spawned or restarted.
void Application::resetAppStatus() {
    if (CurrentApplication() == this) mheg::presentation().status.store(0);
    m_status = 0;
}

// Does nothing when no application is current, as when the host launches the first one.
void Application::setCurrentAppStatus(unsigned bits) {
    if (Application* application = CurrentApplication()) application->setAppStatus(bits);
}

void Application::unsetCurrentAppStatus(unsigned bits) {
    if (Application* application = CurrentApplication()) application->unsetAppStatus(bits);
}

// On the first call the queue itself becomes the pending queue and belongs to the application,
// which deletes it if it is never taken. Later calls pass on what Append returns. A null queue is
// refused without touching what is pending.
bool Application::queuePendingActions(ActionQueue* queue) {
    if (queue == nullptr) return false;
    if (m_pending == nullptr) {
        m_pending = queue;
        return true;
    }
    return m_pending->Append(queue);
}

// Ownership passes to the caller, and the member is cleared so that the destructor does not delete
// the same queue again. Returns null when nothing is pending.
ActionQueue* Application::takePendingActions() {
    ActionQueue* pending = m_pending;
    m_pending = nullptr;
    return pending;
}

// The queue removes the entries itself; a true result means that the whole queue is to go, and it
// is deleted and cleared here so that hasPendingActions stays correct.
void Application::scrubGroupLinks(int groupNumber) {
    if (m_pending != nullptr && m_pending->scrubGroupLinks(groupNumber)) {
        delete m_pending;
        m_pending = nullptr;
    }
}

// Follows the same rule as scrubGroupLinks: true from the queue has it deleted, and the next
// queuePendingActions then starts a new one.
void Application::scrubStartedLinks() {
    if (m_pending != nullptr && m_pending->scrubStartedLinks()) {
        delete m_pending;
        m_pending = nullptr;
    }
}

// The actions belong to this application's decoded records but run on behalf of the calling group.
// Without restart actions or a caller nothing happens.
void Application::runRestartActions(Group* caller) {
    if (m_onRestart == nullptr || caller == nullptr) return;
    caller->runActionsNow(m_onRestart);
}

// ---- starting ----

bool Launch(const char* name, bool restart) {
    // A null name is resolved as an empty one. Resolving comes before the duplicate check because
    // loaded groups are looked up by their resolved name.
    FileReference resolved = mheg::filename_resolver.resolve(name != nullptr ? name : "");
    if (!resolved.isValid() || Group::findGroup(resolved.charArray()) != nullptr) return false;
    // The status is one bit or the other: a restart carries kRestarted (8) without kLaunching (1),
    // so ParseApplication does not report it to the host as a launch.
    if (!openApplication(resolved.charArray(), restart ? Application::kRestarted : Application::kLaunching, resolved, "launch")) return false;
    // Moves the base for later name resolution as soon as the file is requested; ParseApplication
    // sets it again from the name of the opened file.
    mheg::filename_resolver.setAppContext(resolved);
    return true;
}

bool Application::launchAction(GenericObjectReference* target, Group* group) {
    std::string name;
    if (!targetApplicationName(target, group, name)) return false;
    return requestApplication(name, kLaunching);
}

bool Application::spawnAction(GenericObjectReference* target, Group* group) {
    // With the application stack full there is no room to remember the running application, so the
    // spawn becomes a plain launch and the caller is not returned to.
    if (m5StackFull()) return launchAction(target, group);
    std::string name;
    if (!targetApplicationName(target, group, name)) return false;
    // Resolved here because requestApplication accepts absolute names alone. A name that does not
    // resolve queues the same engine event 2 as a failed request.
    FileReference resolved = mheg::filename_resolver.resolve(name.c_str());
    if (!resolved.isValid()) {
        sendEngineEventToAsyncQueue(2);
        return false;
    }
    return requestApplication(resolved.asString(), kSpawned);
}

// Brings a requested application to life once its file content is there. On success the file is
// closed and the application runs; on failure the application destroys itself, so the caller must
// not use it after a false result.
bool Application::startApplication(AnyMhegFilesystem& filesystem, void* handle) {
    if (ParseApplication(filesystem, handle)) {
        prepare(reasonUnspecified);
        // Read from m_status, which still holds the creation bits, and before resetAppStatus sets
        // it to 0. The flag passes through activate to tell a restart from a first start.
        bool restart = (m_status & kRestarted) != 0;
        activate(restart);
        resetAppStatus();
        fileClose();
        s_decodersAvailable = true;
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s started: %d objects\n", nameOf(this), itemCount()));
        return true;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s not started: it does not decode\n", nameOf(this)));
    if (Application* current = CurrentApplication()) {
        // When decoding failed before the switch, the old application is still current and still
        // marked as loading another; clearing the bits lets it carry on. When the failure came
        // after the switch, this object is current itself and is simply destroyed.
        if (current != this) current->unsetAppStatus(kLaunching | kSpawned);
    }
    destroy();
    return false;
}

// Decodes first and closes the running application second, so a file that does not decode leaves
// the running one in place. Once the switch is made there is no way back: a false result from
// ParseApp comes when the previous application is already gone.
bool Application::ParseApplication(AnyMhegFilesystem& filesystem, void* handle) {
    const unsigned char* data = filesystem.fileRead(handle);
    unsigned size = filesystem.fileSize(handle);
    if (data == nullptr || size == 0) return false;
    ASN1CTXT* context = CreateAsnContext(kApplicationFileTag, data, int(size));
    if (context == nullptr) return false;
    ApplicationClass* decoded = static_cast<ApplicationClass*>(xu_malloc(context, sizeof(ApplicationClass)));
    int status = decoded != nullptr ? asn1D_ApplicationClass(context, decoded, ASN1EXPL, 0) : -1;
    // Tests a bit, so a status of 1 reports a launch while 2 (spawned) and 8 (restarted) do not.
    // It comes before the decode status is examined.
    if (m_status & kLaunching) DIRU_ApplicationLaunched();
    if (status != 0) {
        DIRU_ReportError(3, 1);
        // ParseApp has not run yet, so no member refers to the context and it has to be freed
        // here. After ParseApp it belongs to the application and destroy frees it.
        deleteAsnContext(context);
        return false;
    }
    if (Application* current = CurrentApplication()) {
        if (current != this) {
            // Must come before quit, which frees the records these actions are stored in and the
            // name that is pushed on the application stack.
            if (m_status == kSpawned) current->spawnCloseDownActions();
            current->quit(false);
            ScreenUpdate();
        }
    }
    Group::setCurrentApplication(this);
    // Stored after the old application has quit, because its quit still reads kTransition from the
    // same shared word. From here on appStatus reads the creation bits of the new application from
    // there.
    mheg::presentation().status.store(m_status);
    bool parsed = ParseApp(decoded, context);
    // Has to follow ParseApp, which is where the original cache priority is taken from the decoded
    // record. The handle is still open at this point; startApplication closes it later.
    filesystem.fileUpdateCachePriority(handle, originalCachePriority());
    mheg::filename_resolver.setAppContext(filesystem.fileName(handle));
    return parsed;
}

// Takes over the context and keeps pointers into the decoded record instead of copying the action
// lists. Optional parts are read just when their bit in the presence mask m is set, since the
// others hold nothing decoded.
bool Application::ParseApp(ApplicationClass* decoded, ASN1CTXT* context) {
    m_context = context;
    m_decoded = decoded;
    if (decoded->m & ApplicationClass::m_on_start_up) setStartUpActions(&decoded->on_start_up);
    if (decoded->m & ApplicationClass::m_on_close_down) setCloseDownActions(&decoded->on_close_down);
    setOriginalCachePriority(decoded->original_group_cache_priority);
    if (decoded->m & ApplicationClass::m_on_spawn_close_down) m_onSpawnCloseDown = &decoded->on_spawn_close_down;
    if (decoded->m & ApplicationClass::m_on_restart) m_onRestart = &decoded->on_restart;
    if (decoded->m & ApplicationClass::m_original_desktop_colour) {
        const Colour& colour = decoded->original_desktop_colour;
        unsigned char bytes[4];
        // Starts from the colour in force, so an absolute colour whose components cannot be read
        // leaves the desktop as it was.
        getDesktopColour(bytes);
        if (colour.t == Colour::T_absolute_colour) {
            unsigned char red, green, blue, alpha;
            if (GetColourComponents(colour.u.absolute_colour, red, green, blue, alpha)) {
                bytes[0] = alpha;
                bytes[1] = red;
                bytes[2] = green;
                bytes[3] = blue;
            }
        } else if (colour.t == Colour::T_colour_index) {
            // An index: red from bits 12 up, green from 8, blue from 4, alpha the complement of the low byte.
            int index = colour.u.colour_index;
            // The casts keep the low eight bits of each shift. Index 0x1234 gives red 0x01, green
            // 0x12 (0x12), blue 0x23 (from 0x123) and alpha 203 (255 - 0x34).
            bytes[1] = (unsigned char)(index >> 12);
            bytes[2] = (unsigned char)(index >> 8);
            bytes[3] = (unsigned char)(index >> 4);
            bytes[0] = (unsigned char)(255 - (index & 0xFF));
        }
        setDesktopColourBytes(bytes);
    }
    // Applied before the items are created, so that the hooks and character set of this
    // application are in place while its objects are being set up.
    if (decoded->m & ApplicationClass::m_default_attributes) applyDefaultAttributes(decoded->default_attributes);
    if (decoded->m & ApplicationClass::m_items) return createGroupItems(&decoded->items);
    return true;
}

// An attribute that is absent keeps its member default, for example 10 for the text hook and 4 for
// the bitmap hook. If a kind occurs twice, the later entry wins here.
void Application::applyDefaultAttributes(const ApplicationClass_default_attributes& attributes) {
    // The colours and font attributes are read by the visible classes; the hooks and the
    // character set are kept here.
    for (ASN1UINT i = 0; i < attributes.n; ++i) {
        const DefaultAttribute& attribute = attributes.elem[i];
        switch (attribute.t) {
            case DefaultAttribute::T_character_set: m_characterSet = attribute.u.character_set; break;
            case DefaultAttribute::T_text_content_hook: m_textContentHook = attribute.u.text_content_hook; break;
            case DefaultAttribute::T_interchanged_program_content_hook: m_programContentHook = attribute.u.interchanged_program_content_hook; break;
            case DefaultAttribute::T_stream_content_hook: m_streamContentHook = attribute.u.stream_content_hook; break;
            case DefaultAttribute::T_bitmap_content_hook: m_bitmapContentHook = attribute.u.bitmap_content_hook; break;
            case DefaultAttribute::T_line_art_content_hook: m_lineArtContentHook = attribute.u.line_art_content_hook; break;
            default: break;
        }
    }
}

// Searches in file order and returns the first entry of the kind. The result points into the
// decoded records, so it must not be kept beyond the life of the application.
const DefaultAttribute* Application::defaultAttribute(unsigned kind) const {
    if (m_decoded == nullptr || !(m_decoded->m & ApplicationClass::m_default_attributes)) return nullptr;
    const ApplicationClass_default_attributes& attributes = m_decoded->default_attributes;
    for (ASN1UINT i = 0; i < attributes.n; ++i) {
        if (attributes.elem[i].t == kind) return &attributes.elem[i];
    }
    return nullptr;
}

// Tears down from the inside out: a scene still being loaded, then the current scene, then the
// application itself. Both scenes go while the application is still there, and destroy comes last
// because nothing may use the object after it.
void Application::quit(bool byQuitAction) {
    appKilledByQuitElementaryAction = byQuitAction;
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s quits%s\n", nameOf(this), byQuitAction ? " (Quit)" : ""));
    // The status bit and the pointer both have to be set: a pending scene counts as one to be
    // discarded here just while a transition is loading. The member is cleared first, so nothing
    // called during the teardown finds a scene that is going away.
    if ((appStatus() & kTransition) && m_pendingScene != nullptr) {
        Scene* pending = m_pendingScene;
        m_pendingScene = nullptr;
        pending->deactivateGroup(false);
        pending->destroy();
    }
    Scene::DestroyCurrentScene();
    deactivateGroup(false);
    destroy();
}

void Application::spawnCloseDownActions() {
    runActionsNow(m_onSpawnCloseDown);
    HybridMhegFilesystem* hybrid = hybridFilesystemOf(mheg::filesystem_owner.getProvider());
    m5Push(quolt::String(nameOf(this)), hybrid != nullptr ? hybrid->map() : HybridMappingTable("DSM://"));
}

// ---- persistence ----

bool Application::persistentChecks(ObjectReference& result, const Asn1List<ObjectReference>& variables, const GenericOctetString& name,
                                   GenericObjectReference&, AnyMhegStorage*& storage, char*& fileName, unsigned& total, bool& refused) {
    // Separates two kinds of failure: refused means that the result variable does not exist, so
    // there is nowhere to write an outcome; a plain false means that persist still reports failure
    // through that variable.
    refused = false;
    Group* group = callingGroup() != nullptr ? callingGroup() : this;
    Root* resultObject = group->findObject(&result);
    if (resultObject == nullptr) {
        refused = true;
        return false;
    }
    if (resultObject->GetType() != kBooleanVariable || !resultObject->isRunning() || variables.n == 0 || CurrentApplication() != this ||
        !isRunning()) {
        return false;
    }
    // Sums the space needed by the variables as they are now, for reading as well as for writing.
    // The type test relies on the variable types being contiguous from kBooleanVariable to
    // kContentRefVariable, and it must precede the cast to Variable.
    total = 0;
    for (ASN1UINT i = 0; i < variables.n; ++i) {
        Root* object = group->findObject(&variables.elem[i]);
        if (object == nullptr || !object->isRunning() || object->GetType() < kBooleanVariable || object->GetType() > kContentRefVariable) return false;
        Variable* variable = static_cast<Variable*>(object);
        total += variable->valueSize() + variable->valueDataSize();
    }
    // The name is allocated by getGenericOctetString and handed out through fileName, even when it
    // turns out empty; persist releases it.
    if (!getGenericOctetString(group, &name, &fileName) || fileName[0] == 0) return false;
    AnyMhegStorageProvider* provider = mheg::storage_owner.getProvider();
    storage = provider != nullptr ? provider->getStorage(fileName) : nullptr;
    // A total equal to the maximum still fits: with a limit of 1024, a total of 1024 passes and
    // 1025 does not.
    return storage != nullptr && storage->maximumFileSize() >= total;
}

// Shared body of storing and reading; the two differ in how the file is opened and in the
// direction of the transfer. References are resolved in the calling group when there is one, the
// same choice persistentChecks makes, so both look at the same objects.
bool Application::persist(bool store, ObjectReference& result, const Asn1List<ObjectReference>& variables, const GenericOctetString& name,
                          GenericObjectReference& target) {
    AnyMhegStorage* storage = nullptr;
    char* fileName = nullptr;
    unsigned total = 0;
    bool refused = false;
    Group* group = callingGroup() != nullptr ? callingGroup() : this;
    bool ok = persistentChecks(result, variables, name, target, storage, fileName, total, refused);
    // Can return without releasing fileName, because a refusal happens before the name is
    // allocated.
    if (refused) return false;
    int service = -1;
    // Without a default service the file is still opened, with -1 as the service.
    if (ok && !MhegServiceInformation::getDefaultServiceIndex(service)) service = -1;
    if (ok) ok = store ? storage->openFileForWriting(service, fileName, total) : storage->openFileForReading(service, fileName);
    if (ok) {
        // Each variable read changes only when its parts read whole; the first that does not ends it.
        for (ASN1UINT i = 0; i < variables.n && ok; ++i) {
            Variable* variable = static_cast<Variable*>(group->findObject(&variables.elem[i]));
            ok = store ? variable->writeValue(*storage) : variable->readValue(*storage, storage->maximumFileSize());
        }
        // closeFile stands first so that && cannot skip it: an opened file is closed even after a
        // variable has failed, and a failing close turns success into failure.
        ok = storage->closeFile() && ok;
    }
    // Reached on success and on every failure apart from a refusal. The pointer may still be null,
    // which delete[] accepts.
    delete[] fileName;
    writeBooleanResult(group, result, ok, false);
    return ok;
}

bool Application::StorePersist(StorePersistent* action) {
    return action != nullptr && persist(true, action->store_succeeded, action->in_variables, action->out_file_name, action->target);
}

bool Application::ReadPersist(ReadPersistent* action) {
    return action != nullptr && persist(false, action->read_succeeded, action->out_variables, action->in_file_name, action->target);
}

// ---- engine support, screen lock, desktop colour ----

unsigned char Application::GetEngineSupportAnswer(char* feature) { return getEngineSupport(feature) ? 255 : 0; }

// The return value says whether an answer was written, not whether the feature is supported: an
// unsupported feature writes false and still returns true. The feature string is allocated here
// and freed on both ways out after that.
bool Application::GetEngineSupprt(GetEngineSupport* action) {
    if (action == nullptr) return false;
    Group* group = callingGroup() != nullptr ? callingGroup() : this;
    Root* answer = group->findObject(&action->answer);
    if (answer == nullptr || answer->GetType() != kBooleanVariable || !answer->isRunning() || CurrentApplication() != this || !isRunning()) return false;
    char* feature = nullptr;
    if (!getGenericOctetString(group, &action->feature, &feature)) return false;
    if (feature[0] == 0) {
        delete[] feature;
        return false;
    }
    unsigned char value = GetEngineSupportAnswer(feature);
    delete[] feature;
    writeBooleanResult(group, action->answer, value != 0, true);
    return true;
}

// Locks nest by counting. With two locks and two unlocks, the screen is updated at the first lock
// and at the second unlock, and not in between. The update comes before the count rises, while the
// screen still counts as unlocked.
bool Application::LockScreen(GenericObjectReference*, int) {
    if (CurrentApplication() != this || !isRunning()) return false;
    if (m_lockCount == 0) ScreenUpdate();
    ++m_lockCount;
    return true;
}

bool Application::UnlockScreen(GenericObjectReference*, int) {
    if (CurrentApplication() != this || !isRunning()) return false;
    // An unlock without a matching lock updates the screen and leaves the count at 0, so it can
    // never go negative and swallow a later lock.
    if (m_lockCount == 0) {
        ScreenUpdate();
    } else if (--m_lockCount == 0) {
        ScreenUpdate();
    }
    return true;
}

// Returns true on every path, including those that leave the colour alone: another engine state, a
// colour that is not a literal absolute one, or components that cannot be read.
bool Application::setDesktopColour(const NewColour& colour) {
    if (getEngineState() != 2) return true;
    if (colour.t != NewColour::T_new_absolute_colour || colour.u.new_absolute_colour == nullptr ||
        colour.u.new_absolute_colour->t != GenericOctetString::T_octetstring) {
        return true;
    }
    unsigned char red, green, blue, alpha;
    if (GetColourComponents(colour.u.new_absolute_colour->u.octetstring, red, green, blue, alpha)) {
        // GetColourComponents delivers alpha last, while the desktop bytes keep it first.
        unsigned char bytes[4] = {alpha, red, green, blue};
        setDesktopColourBytes(bytes);
    }
    return true;
}

// The bytes are stored in any engine state, but painting waits for state 2; a colour set earlier
// shows at the next updateDesktopColour.
void Application::setDesktopColourBytes(const unsigned char colour[4]) {
    for (int i = 0; i < 4; ++i) m_desktop[i] = colour[i];
    if (getEngineState() == 2) updateDesktopColour();
}

void Application::getDesktopColour(unsigned char colour[4]) const {
    for (int i = 0; i < 4; ++i) colour[i] = m_desktop[i];
}

// Alpha 0xFF, red 0x80, green 0x40 and blue 0x20 give 0xF842 in model 1, which keeps the top four
// bits of each byte, and 0xFF804020 in model 2.
unsigned Application::desktopColourValue() const {
    switch (DIRU_OsdGetColourModel(nullptr)) {
        case 1:
            return unsigned(m_desktop[0] >> 4) << 12 | unsigned(m_desktop[1] >> 4) << 8 | unsigned(m_desktop[2] >> 4) << 4 | unsigned(m_desktop[3] >> 4);
        case 2: return unsigned(m_desktop[0]) << 24 | unsigned(m_desktop[1]) << 16 | unsigned(m_desktop[2]) << 8 | m_desktop[3];
        default: return 0;
    }
}

void Application::updateDesktopColour() {
    MHEGDisplayResources& display = mheg::displayResources();
    hal::AnyRenderer* renderer = display.getMhegRenderer();
    if (renderer == nullptr) return;
    zaze::ColourData erase(desktopColourValue());
    // A palette display has no packed form of the colour: its nearest palette colour.
    const hal::AnyColourAPI* colours = display.getColourAPI();
    const int model = DIRU_OsdGetColourModel(nullptr);
    // desktopColourValue returned 0 for such a model, so the erase colour is replaced here;
    // without a colour API it stays 0.
    if (model != 1 && model != 2 && colours != nullptr)
        erase = colours->fromDirectColour(zaze::Colour(m_desktop[0], m_desktop[1], m_desktop[2], m_desktop[3]));
    renderer->setEraseColour(erase);
    unsigned width = 0, height = 0;
    DIRU_OsdGetResolution(width, height);
    // Setting the erase colour draws nothing by itself, so the full screen area is marked dirty to
    // have the new colour appear everywhere.
    renderer->makeDirty(URect(UPoint(0, 0), USize(int(width), int(height))));
}

bool Application::areDecodersAvailable() {
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    // Without a profile, or with one that need not request decoders, the answer is true whatever
    // the flag says.
    return profile != nullptr && profile->mustRequestDecoders() ? s_decodersAvailable : true;
}

// Calls the host just when the state changes, unless force is set, which resends the request even
// if the remembered state already matches.
void Application::switchSubtitles(bool show, bool force) {
    if (show) {
        if (s_subtitlesShowing && !force) return;
        DIRU_SubtitleShow();
        s_subtitlesShowing = true;
    } else {
        if (!s_subtitlesShowing && !force) return;
        DIRU_SubtitleHide();
        s_subtitlesShowing = false;
    }
}

bool Application::subtitlesShowing() { return s_subtitlesShowing; }

void Application::updateSubtitles(bool force) {
    Video* video = Video::activeVideo();
    // Three conditions are needed before the video's own state counts: subtitle mode on, an active
    // video, and that video full screen. If one is missing the subtitles are hidden.
    if (m_subtitleMode && video != nullptr && video->isFullScreen()) switchSubtitles(video->isShowing(), force);
    else switchSubtitles(false, force);
}
