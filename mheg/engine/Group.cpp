/*
 * Keeps the table of named groups with the current application and scene, finds objects through
 * it, and runs a group's items and timers. A group takes a slot when it is constructed, and its
 * object registry is usable only while it has one. Items are made from the decoded definition,
 * then prepared and activated in list order, and deactivated and destroyed in reverse. References
 * lead first to a group, by name or number, and then to an object in its registry. Timers live in
 * a table shared by the groups, and their call-back only posts an event to the engine queue.
 */
#include "mheg/engine/Group.h"

#include "ivra/diru/DiruServiceInformation.h"
#include "mheg/asn1/MhegAsn1Decoders.h"
#include "mheg/engine/ActionDispatch.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Ingredient.h"
#include "mheg/engine/Bitmap.h"
#include "mheg/engine/Font.h"
#include "mheg/engine/EntryField.h"
#include "mheg/engine/HyperText.h"
#include "mheg/engine/LineArt.h"
#include "mheg/engine/Link.h"
#include "mheg/engine/Slider.h"
#include "mheg/engine/Stream.h"
#include "mheg/engine/Text.h"
#include "mheg/engine/TokenGroup.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/engine/Program.h"
#include "mheg/engine/Variables.h"
#include "mheg/host/AnyMhegFilesystem.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <cstring>
#include <vector>

static QuoltTracer s_tracer("mheg_group", false);

namespace {

// A null name marks a free slot. The name is the slot's own copy, deleted by the group's
// destructor.
struct Slot {
    char* name;
    Group* group;
};

Slot s_slots[Group::kSlots] = {};
Group* s_application = nullptr;
Group* s_scene = nullptr;

// One entry of the group timer table. The timer thread reads the owner's engine reference and the
// id, and writes the state; the engine thread assigns and frees entries.
struct GroupTimer {
    // The timer service's handle, 0 when the entry has none.
    unsigned handle = 0;
    // Null marks a free entry; timerSet searches on this, not on the handle.
    Group* group = nullptr;
    // The engine reference the event is sent to, 0 once the entry is given up.
    std::atomic<unsigned> owner{0};
    std::atomic<int> id{0};
    // 0 is idle or stopped, 1 started, 2 fired.
    std::atomic<int> state{0};
};

GroupTimer s_timers[Group::kTimers];

void groupTimerCallback(void* userData) {
    GroupTimer* entry = static_cast<GroupTimer*>(userData);
    // Read once, so the test and the send use the same value. A call-back that arrives after the
    // entry was given up finds 0 and posts nothing.
    unsigned owner = entry->owner.load();
    if (owner == 0) return;
    entry->state.store(2);
    sendToEngineEventQueue(owner, MHEG_EVENT_TIMER_FIRED, entry->id.load());
}

// Launch, Quit, Spawn and TransitionTo never run from a start-up or close-down list.
bool runsAtOnce(const ElementaryAction& action) {
    return action.t != ElementaryAction::T_launch && action.t != ElementaryAction::T_quit && action.t != ElementaryAction::T_spawn &&
           action.t != ElementaryAction::T_transition_to;
}

}  // namespace

Group::Group(unsigned char classCode, const char* name)
    : Root(classCode), m_number(nextMhegGroupNumber()), m_activationTime(ZIDAD_Time()) {
    // A constructor cannot report failure, so a null name, a full table or a failed copy leaves
    // the group without a slot. The methods that need the name or the registry test hasSlot() for
    // this reason.
    int slot = freeNameSlot();
    if (name == nullptr || slot >= kSlots) return;
    char* copy = mhegCopyString(name);
    if (copy == nullptr) return;
    s_slots[slot] = Slot{copy, this};
    m_slot = slot;
    llhinit(&m_registry);
    // The group is entered as object 0 of its own registry, the number that stands for the group
    // itself.
    llhinsert(&m_registry, 0, this);
}

Group::~Group() {
    Program::callingGroupEnds(this);
    // The current pointers are cleared before the slot goes, so currentGroup() cannot return a
    // group whose name is already deleted.
    if (s_application == this) setCurrentApplication(nullptr);
    if (s_scene == this) setCurrentScene(nullptr);
    fileClose();
    if (!hasSlot()) return;
    llterminate(&m_registry);
    delete[] s_slots[m_slot].name;
    s_slots[m_slot] = Slot{nullptr, nullptr};
}

const char* Group::getName() const { return hasSlot() ? s_slots[m_slot].name : nullptr; }

const char* Group::nameOf(const Group* group) {
    const char* name = group != nullptr ? group->getName() : nullptr;
    return name != nullptr ? name : "-";
}

// Takes out only entry 0, the group itself. findObject(0) still answers, because it does not
// consult the registry for that number.
void Group::RemoveFromRegistry() {
    if (hasSlot()) llhremove(&m_registry, 0);
}

bool Group::IsEventValid(EventType_Root event) const {
    if (Root::IsEventValid(event)) return true;
    if (GetType() == kApplication) return event == MHEG_EVENT_TIMER_FIRED || event == MHEG_EVENT_ENGINE_EVENT;
    if (GetType() == kScene) return event == MHEG_EVENT_USER_INPUT || event == MHEG_EVENT_TIMER_FIRED;
    return false;
}

Root* Group::findObject(int number) {
    if (number == 0) return this;
    if (!hasSlot()) return nullptr;
    RegistryEntry* entry = llhlookup(&m_registry, number);
    return entry != nullptr ? entry->object : nullptr;
}

// An empty identifier means this group. Any other is resolved to a full name and compared with the
// groups that hold slots; nothing is loaded here, so a group not in the table gives null.
Group* Group::groupOfIdentifier(const ASN1DynOctStr& identifier) {
    if (identifier.numocts == 0 || identifier.data == nullptr) return this;
    std::string text(reinterpret_cast<const char*>(identifier.data), identifier.numocts);
    FileReference resolved = mheg::filename_resolver.resolve(text.c_str());
    return resolved.isValid() ? findGroup(resolved.charArray()) : nullptr;
}

Root* Group::findObject(const ObjectReference* reference) {
    if (reference == nullptr) return nullptr;
    if (reference->t == ObjectReference::T_internal_reference) return findObject(reference->u.internal_reference);
    if (reference->t != ObjectReference::T_external_reference || reference->u.external_reference == nullptr) return nullptr;
    const ExternalReference& external = *reference->u.external_reference;
    Group* group = groupOfIdentifier(external.group_identifier);
    return group != nullptr ? group->findObject(external.object_number) : nullptr;
}

// Gives null unless the reference leads to an object reference variable that is running, so
// callers need only one test before they read what it holds.
const AnyMhegObjectRefHolder* Group::runningObjectRefVariable(const ObjectReference* reference) {
    Root* variable = findObject(reference);
    if (variable == nullptr || variable->GetType() != kObjectRefVariable || !variable->isRunning()) return nullptr;
    return dynamic_cast<const AnyMhegObjectRefHolder*>(variable);
}

// An indirect reference is followed one step: a variable that holds group "/a" and number 7 leads
// to findGroup("/a") and then to object 7 there. The held name is used as it stands, without the
// resolver.
Root* Group::findObject(const GenericObjectReference* reference) {
    if (reference == nullptr) return nullptr;
    if (reference->t == GenericObjectReference::T_direct_reference) return findObject(reference->u.direct_reference);
    if (reference->t != GenericObjectReference::T_indirect_reference) return nullptr;
    const AnyMhegObjectRefHolder* variable = runningObjectRefVariable(reference->u.indirect_reference);
    if (variable == nullptr) return nullptr;
    Group* group = findGroup(variable->heldGroupName().c_str());
    return group != nullptr ? group->findObject(variable->heldObjectNumber()) : nullptr;
}

// Unlike findObject, this does not follow an indirect reference: it returns the variable itself,
// not the object the variable points to.
Root* Group::findObjectVariable(const GenericObjectReference* reference) {
    if (reference == nullptr) return nullptr;
    // Both alternatives carry an ObjectReference.
    return findObject(reference->t == GenericObjectReference::T_direct_reference ? reference->u.direct_reference
                                                                                  : reference->u.indirect_reference);
}

// Only reads the number and does not check that such an object exists. 0 stands for no usable
// reference, but is also the number of a group itself.
int Group::objectNumberFromReference(const ObjectReference* reference) {
    if (reference == nullptr) return 0;
    if (reference->t == ObjectReference::T_internal_reference) return reference->u.internal_reference;
    if (reference->t == ObjectReference::T_external_reference && reference->u.external_reference != nullptr)
        return reference->u.external_reference->object_number;
    return 0;
}

int Group::objectNumberFromReference(const GenericObjectReference* reference) {
    if (reference == nullptr) return 0;
    if (reference->t == GenericObjectReference::T_direct_reference) return objectNumberFromReference(reference->u.direct_reference);
    if (reference->t != GenericObjectReference::T_indirect_reference) return 0;
    const AnyMhegObjectRefHolder* variable = runningObjectRefVariable(reference->u.indirect_reference);
    return variable != nullptr ? variable->heldObjectNumber() : 0;
}

// The name is cleared first, so it is empty whenever the result is false. An internal reference
// succeeds even in a group without a slot, and then gives an empty name.
bool Group::getGroupName(const GenericObjectReference* reference, std::string& name) {
    name.clear();
    if (reference == nullptr) return false;
    if (reference->t == GenericObjectReference::T_indirect_reference) {
        const AnyMhegObjectRefHolder* variable = runningObjectRefVariable(reference->u.indirect_reference);
        if (variable == nullptr) return false;
        name = variable->heldGroupName();
        return true;
    }
    if (reference->t != GenericObjectReference::T_direct_reference || reference->u.direct_reference == nullptr) return false;
    const ObjectReference& direct = *reference->u.direct_reference;
    if (direct.t == ObjectReference::T_internal_reference) {
        const char* own = getName();
        name = own != nullptr ? own : "";
        return true;
    }
    if (direct.t != ObjectReference::T_external_reference || direct.u.external_reference == nullptr) return false;
    const ASN1DynOctStr& identifier = direct.u.external_reference->group_identifier;
    if (identifier.numocts == 0 || identifier.data == nullptr) return false;
    std::string text(reinterpret_cast<const char*>(identifier.data), identifier.numocts);
    FileReference resolved = mheg::filename_resolver.resolve(text.c_str());
    if (!resolved.isValid()) return false;
    name = resolved.asString();
    return true;
}

// For an external reference the number is set even if its group is not found. With a null or
// unknown reference it is left as the caller had it.
Group* Group::findGroupId(const ObjectReference* reference, int& number) {
    if (reference == nullptr) return nullptr;
    if (reference->t == ObjectReference::T_internal_reference) {
        number = reference->u.internal_reference;
        return this;
    }
    if (reference->t != ObjectReference::T_external_reference || reference->u.external_reference == nullptr) return nullptr;
    number = reference->u.external_reference->object_number;
    return groupOfIdentifier(reference->u.external_reference->group_identifier);
}

// The number must be positive, since 0 is the group, and must not be in use. The create methods of
// the ingredients rely on this to refuse duplicates.
bool Group::validateNewIngredient(const ObjectReference* reference) {
    return objectNumberFromReference(reference) > 0 && findObject(reference) == nullptr;
}

// The low 16 bits of an engine reference carry the object part; when they are 0 the group itself
// is meant.
Root* Group::retrieveObject(unsigned engineRef) {
    if ((engineRef & 0xFFFF) == 0) return this;
    if (!hasSlot()) return nullptr;
    RegistryEntry* entry = mhegEngineRefEntry(&m_registry, engineRef);
    return entry != nullptr ? entry->object : nullptr;
}

Group* Group::findGroup(const char* name) {
    if (name == nullptr) return nullptr;
    for (const Slot& slot : s_slots) {
        if (slot.name != nullptr && std::strcmp(slot.name, name) == 0) return slot.group;
    }
    return nullptr;
}

Group* Group::findGroup(int groupNumber) {
    for (const Slot& slot : s_slots) {
        if (slot.name != nullptr && int(slot.group->groupNumber()) == groupNumber) return slot.group;
    }
    return nullptr;
}

// The group part is the number given at construction, not the slot index, so a slot used again by
// another group does not answer to the old reference.
Group* Group::retrieveGroup(unsigned engineRef) { return findGroup(int(mhegEngineRefGroup(engineRef))); }

Root* Group::retrieveAnyObject(unsigned engineRef) {
    Group* group = retrieveGroup(engineRef);
    return group != nullptr ? group->retrieveObject(engineRef) : nullptr;
}

// The scene takes precedence; the application is current only while there is no scene.
Group* Group::currentGroup() { return s_scene != nullptr ? s_scene : s_application; }
Group* Group::currentApplication() { return s_application; }
Group* Group::currentScene() { return s_scene; }

// The presentation record is kept in step with the pointer: a flag, and the name or null. The
// first argument of setName is false for the application and true for the scene.
void Group::setCurrentApplication(Group* application) {
    s_application = application;
    mheg::presentation().application.store(application != nullptr);
    mheg::presentation().setName(false, application != nullptr ? application->getName() : nullptr);
}

void Group::setCurrentScene(Group* scene) {
    s_scene = scene;
    mheg::presentation().scene.store(scene != nullptr);
    mheg::presentation().setName(true, scene != nullptr ? scene->getName() : nullptr);
}

// Returns kSlots when the table is full, which the constructor tests for.
int Group::freeNameSlot() {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (s_slots[slot].name == nullptr) return slot;
    }
    return kSlots;
}

// ---- items ----

Ingredient* Group::itemAt(int index) {
    // Moves the list's own read position, so a walk that uses this shares that position with other
    // readers of the list.
    if (index < 0 || index >= m_items.Size() || !m_items.SetGetPoint(index)) return nullptr;
    return static_cast<Ingredient*>(m_items.Get());
}

namespace {
// A copy of the item pointers in list order. Actions and item methods can add to or remove from
// the list during a walk, which would shift the indexes. The copy does not own the items.
std::vector<Ingredient*> snapshot(Group& group) {
    std::vector<Ingredient*> items;
    items.reserve(size_t(group.itemCount()));
    for (int i = 0; i < group.itemCount(); ++i) items.push_back(group.itemAt(i));
    return items;
}
}  // namespace

void Group::appendItem(Ingredient* item) {
    // Removing first keeps an item from being listed twice; one already present moves to the end.
    m_items.Remove(item);
    m_items.Append(item);
}

void Group::removeIngredient(Root* item) { m_items.Remove(item); }

// Stops at the first item that fails, and the items made before it stay in the list. An absent
// list counts as success.
bool Group::createGroupItems(Asn1List<GroupItem>* items) {
    bool result = true;
    if (items == nullptr) return true;
    for (ASN1UINT i = 0; i < items->n; ++i) {
        result = createItem(&items->elem[i]);
        if (!result) break;
    }
    return result;
}

bool Group::createItem(GroupItem* item) {
    if (item == nullptr) return true;
    Ingredient* made = nullptr;
    switch (item->t) {
        case GroupItem::T_resident_program: made = Program::create(kProgram, item->u.resident_program, this); break;
        case GroupItem::T_boolean_variable:
        case GroupItem::T_integer_variable:
        case GroupItem::T_octet_string_variable:
        case GroupItem::T_object_reference_variable:
        case GroupItem::T_content_reference_variable:
            // The five variable kinds share this call, and the tag passed with the definition
            // tells them apart.
            made = Variable::create(int(item->t), item->u.boolean_variable, this);
            break;
        case GroupItem::T_link: made = Link::create(item->u.link, this); break;
        case GroupItem::T_font: made = Font::create(item->u.font, this); break;
        case GroupItem::T_text: made = Text::create(item->u.text, this); break;
        case GroupItem::T_rectangle: made = Rectangle::create(item->u.rectangle, this); break;
        case GroupItem::T_bitmap: made = Bitmap::create(item->u.bitmap, this); break;
        case GroupItem::T_slider: made = Slider::create(item->u.slider, this); break;
        case GroupItem::T_hypertext: made = HyperText::create(item->u.hypertext, this); break;
        case GroupItem::T_entry_field: made = EntryField::create(item->u.entry_field, this); break;
        case GroupItem::T_token_group: made = TokenGroup::create(item->u.token_group, this); break;
        case GroupItem::T_list_group: made = ListGroup::create(item->u.list_group, this); break;
        case GroupItem::T_dynamic_line_art: made = DynamicLineArt::create(item->u.dynamic_line_art, this); break;
        case GroupItem::T_stream: made = Stream::create(kStream, item->u.stream, this); break;
        case GroupItem::T_hotspot:
        case GroupItem::T_switch_button:
        // No object is made for these kinds, and true lets the rest of the list go on.
        case GroupItem::T_push_button: return true;
        default: return true;
    }
    // An item refused for its own reasons, such as a number already taken, is skipped and the list
    // goes on. Only running out of memory makes this false and ends the creation of the group's
    // items.
    if (made == nullptr) return !isEngineOutOfMemory();
    made->setItemKind(int(item->t));
    made->setDefinition(item->u.record);
    appendItem(made);
    return true;
}

// A null or empty buffer is reported in the same way as a context that could not be made.
ASN1CTXT* Group::CreateAsnContext(unsigned short tag, const unsigned char* data, int size) {
    ASN1CTXT* context = data != nullptr && size > 0 ? createAsnContext(tag, data, size) : nullptr;
    if (context == nullptr) DIRU_ReportError(3, 0);
    return context;
}

// Accepts 0 to 255 on an available group; in every other case the old priority stays.
bool Group::setCachePriority(GenericInteger value) {
    int priority = 0;
    if (!cvtInteger(callingGroup(), priority, value) || priority < 0 || priority > 255 || !isAvailable()) return false;
    m_cachePriority = priority;
    return true;
}

// ---- lifecycle ----

bool Group::prepare(PrepareReason reason) {
    // Programs are left out here and in activate even when marked initially active. The group's
    // own Root::prepare comes last, after its items.
    for (Ingredient* item : snapshot(*this)) {
        if (item != nullptr && item->GetType() != kProgram && item->initiallyActive()) item->prepare(reason);
    }
    return Root::prepare(reason);
}

// Actions that may not run here are passed over, not put off until later. The rest run in order
// with this group as the caller.
void Group::runActionsNow(ActionClass* actions) {
    if (actions == nullptr) return;
    for (ASN1UINT i = 0; i < actions->n; ++i) {
        if (runsAtOnce(actions->elem[i])) RunAction(&actions->elem[i], this);
    }
}

bool Group::activate(bool restart) {
    if (isRunning()) return false;
    if (!isAvailable()) prepare(reasonUnspecified);
    // The start-up actions run before the items are activated and before the group counts as
    // running. The item list is copied only afterwards, so it includes what these actions added.
    runActionsNow(m_startUp);
    for (Ingredient* item : snapshot(*this)) {
        if (item != nullptr && item->GetType() != kProgram && item->initiallyActive()) item->activate(restart);
    }
    setRunning(true);
    if (restart) {
        if (Application* application = Application::CurrentApplication()) application->runRestartActions(this);
    }
    // Set before the event goes out, so an absolute timer set in response to it counts from this
    // activation.
    m_activationTime = ZIDAD_Time();
    issueSyncEvent(MHEG_EVENT_IS_RUNNING, nullptr);
    return true;
}

// A transition only stops the running items that are not shared, and leaves the group itself
// running without its close-down actions. With items A, B (shared) and C, it deactivates C, then
// A. Otherwise everything running is stopped, shared or not, and the group with it.
bool Group::deactivateGroup(bool transition) {
    std::vector<Ingredient*> items = snapshot(*this);
    if (transition) {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (*it != nullptr && (*it)->isRunning() && !(*it)->isShared()) (*it)->deactivate();
        }
        return true;
    }
    // Set before the close-down actions, so whatever they call can tell that the group is ending.
    m_closingDown = true;
    runActionsNow(m_closeDown);
    // Copied again, because the close-down actions may have changed the list.
    items = snapshot(*this);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (*it != nullptr && (*it)->isRunning()) (*it)->deactivate();
    }
    return Root::deactivate();
}

bool Group::destroy() {
    // Calls this group made that still wait for their completion write nowhere now.
    Program::callingGroupEnds(this);
    // The timers go before the items, so no new timer event is posted for this group while its
    // items are destroyed.
    destroyGroupTimers();
    if (Application* application = Application::CurrentApplication()) application->scrubGroupLinks(int(m_number));
    std::vector<Ingredient*> items = snapshot(*this);
    // Emptied before the items are destroyed, so an item that removes itself from the group meets
    // an empty list; the loop works on the copy.
    m_items.Clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (*it != nullptr) (*it)->destroy();
    }
    // These are only let go, not deleted here, and runActionsNow accepts null.
    m_startUp = nullptr;
    m_closeDown = nullptr;
    return Root::destroy();
}

void Group::removeAllRemainingGroups() {
    // Taken by reference, so each slot is read as it stands: a group's destructor empties its own
    // slot, and one already emptied is passed over.
    for (Slot& slot : s_slots) {
        if (slot.group != nullptr) delete slot.group;
    }
}

// ---- timers ----

void Group::initialiseGroupTimers() {
    // Returns the table to its starting state, destroying timers left from earlier use first.
    for (GroupTimer& entry : s_timers) {
        if (entry.handle != 0) QuoltTimerDestroy(entry.handle);
        entry.handle = 0;
        entry.group = nullptr;
        entry.owner.store(0);
        entry.id.store(0);
        entry.state.store(0);
    }
}

unsigned Group::TimeElapsed() const { return unsigned(ZIDAD_Time() - m_activationTime); }

bool Group::setTimer(SetTimer* action) {
    // False only when this group is neither the current scene nor the current application. Values
    // that cannot be converted leave the timers alone and still return true.
    if (this != currentScene() && this != currentApplication()) return false;
    if (action == nullptr) return true;
    Group* group = callingGroup();
    int id = 0;
    if (action->m & SetTimer::m_new_timer) {
        int value = 0;
        if (!cvtInteger(group, id, action->timer_id) || !cvtInteger(group, value, action->new_timer.timer_value)) return true;
        bool absolute = false;
        if (action->new_timer.m & NewTimer::m_absolute_time) {
            // If the flag cannot be read, the time is taken as relative.
            if (!cvtBoolean(group, absolute, action->new_timer.absolute_time)) absolute = false;
        }
        // A negative value stops the timer, as does an action without a new timer; 0 is a valid
        // time.
        if (value < 0) stopTimer(id);
        else timerSet(id, static_cast<unsigned long>(value), absolute);
        return true;
    }
    if (cvtInteger(group, id, action->timer_id)) stopTimer(id);
    return true;
}

// A timer is known by its group and id, so setting the same id again restarts its entry. A new id
// takes the first free entry, and nothing happens when the table is full or the timer cannot be
// created.
void Group::timerSet(int id, unsigned long time, bool absolute) {
    GroupTimer* entry = nullptr;
    for (int i = 0; i < m_timerHighWater; ++i) {
        if (s_timers[i].group == this && s_timers[i].id.load() == id) {
            entry = &s_timers[i];
            break;
        }
    }
    if (entry == nullptr) {
        int free = 0;
        while (free < kTimers && s_timers[free].group != nullptr) ++free;
        if (free == kTimers) return;
        // One past the highest entry taken: using entry 4 raises it to 5. The searches here, in
        // stopTimer and in destroyGroupTimers go no further.
        if (free + 1 > m_timerHighWater) m_timerHighWater = free + 1;
        GroupTimer& candidate = s_timers[free];
        if (candidate.handle != 0) QuoltTimerDestroy(candidate.handle);
        candidate.handle = 0;
        if (!QuoltTimerCreate(groupTimerCallback, &candidate, &candidate.handle, 0)) return;
        // The id is stored before the owner. The call-back reads the owner first, so once it sees
        // one the id is in place.
        candidate.id.store(id);
        candidate.group = this;
        candidate.owner.store(engineRef());
        candidate.state.store(0);
        entry = &candidate;
    }
    // An absolute time counts from the group's activation: 5000 with 3000 elapsed starts the timer
    // for 2000, while 2000 would already be past and starts nothing.
    if (absolute) {
        unsigned elapsed = TimeElapsed();
        if (time < elapsed) return;
        time -= elapsed;
    }
    // Stored before the start, since a short timer may fire at once and store 2, which a later
    // store of 1 would overwrite.
    entry->state.store(1);
    if (!QuoltTimerStart(entry->handle, unsigned(time))) entry->state.store(0);
}

// The entry and its handle are kept, so setting the same id again needs no new timer. An unknown
// id does nothing.
void Group::stopTimer(int id) {
    for (int i = 0; i < m_timerHighWater; ++i) {
        if (s_timers[i].group == this && s_timers[i].id.load() == id) {
            QuoltTimerStop(s_timers[i].handle);
            s_timers[i].state.store(0);
        }
    }
}

void Group::destroyGroupTimers() {
    for (int i = 0; i < m_timerHighWater; ++i) {
        GroupTimer& entry = s_timers[i];
        if (entry.group != this) continue;
        // Cleared before the timer is destroyed, so a call-back that begins meanwhile finds no
        // owner and drops out.
        entry.owner.store(0);
        QuoltTimerDestroy(entry.handle);
        entry.handle = 0;
        entry.group = nullptr;
        entry.state.store(0);
    }
}

// ---- the group file ----

bool Group::fileRequestCompleted(AnyMhegFilesystem& filesystem, void* handle, Response response) {
    // Passes the result on under the engine reference instead of a pointer, since the group may be
    // gone when it is handled; retrieveGroup then gives null.
    return MHEG_PostFileAvailability(engineRef(), filesystem, handle, response, true);
}

// Both pointers are cleared, so a second call, such as the destructor's, closes nothing twice.
void Group::fileClose() {
    if (m_file != nullptr && m_fileHandle != nullptr) m_file->fileClose(m_fileHandle);
    m_file = nullptr;
    m_fileHandle = nullptr;
}
