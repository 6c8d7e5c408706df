#include "mheg/engine/Group.h"

#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegMessageTypes.h"

#include <cstring>

namespace {

struct Slot {
    char* name;
    Group* group;
};

Slot s_slots[Group::kSlots] = {};
Group* s_application = nullptr;
Group* s_scene = nullptr;

}  // namespace

Group::Group(unsigned char classCode, const char* name) : Root(classCode), m_number(nextMhegGroupNumber()) {
    int slot = freeNameSlot();
    if (name == nullptr || slot >= kSlots) return;
    char* copy = mhegCopyString(name);
    if (copy == nullptr) return;
    s_slots[slot] = Slot{copy, this};
    m_slot = slot;
    llhinit(&m_registry);
    llhinsert(&m_registry, 0, this);
}

Group::~Group() {
    if (s_application == this) setCurrentApplication(nullptr);
    if (s_scene == this) setCurrentScene(nullptr);
    if (!hasSlot()) return;
    llterminate(&m_registry);
    delete[] s_slots[m_slot].name;
    s_slots[m_slot] = Slot{nullptr, nullptr};
}

const char* Group::getName() const { return hasSlot() ? s_slots[m_slot].name : nullptr; }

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

const AnyMhegObjectRefHolder* Group::runningObjectRefVariable(const ObjectReference* reference) {
    Root* variable = findObject(reference);
    if (variable == nullptr || variable->GetType() != kObjectRefVariable || !variable->isRunning()) return nullptr;
    return dynamic_cast<const AnyMhegObjectRefHolder*>(variable);
}

Root* Group::findObject(const GenericObjectReference* reference) {
    if (reference == nullptr) return nullptr;
    if (reference->t == GenericObjectReference::T_direct_reference) return findObject(reference->u.direct_reference);
    if (reference->t != GenericObjectReference::T_indirect_reference) return nullptr;
    const AnyMhegObjectRefHolder* variable = runningObjectRefVariable(reference->u.indirect_reference);
    if (variable == nullptr) return nullptr;
    Group* group = findGroup(variable->heldGroupName().c_str());
    return group != nullptr ? group->findObject(variable->heldObjectNumber()) : nullptr;
}

Root* Group::findObjectVariable(const GenericObjectReference* reference) {
    if (reference == nullptr) return nullptr;
    // Both alternatives carry an ObjectReference.
    return findObject(reference->t == GenericObjectReference::T_direct_reference ? reference->u.direct_reference
                                                                                  : reference->u.indirect_reference);
}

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

bool Group::validateNewIngredient(const ObjectReference* reference) {
    return objectNumberFromReference(reference) > 0 && findObject(reference) == nullptr;
}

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

Group* Group::retrieveGroup(unsigned engineRef) { return findGroup(int(mhegEngineRefGroup(engineRef))); }

Group* Group::currentGroup() { return s_scene != nullptr ? s_scene : s_application; }
Group* Group::currentApplication() { return s_application; }
Group* Group::currentScene() { return s_scene; }

void Group::setCurrentApplication(Group* application) {
    s_application = application;
    mheg::presentation().application.store(application != nullptr);
}

void Group::setCurrentScene(Group* scene) {
    s_scene = scene;
    mheg::presentation().scene.store(scene != nullptr);
}

int Group::freeNameSlot() {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (s_slots[slot].name == nullptr) return slot;
    }
    return kSlots;
}
